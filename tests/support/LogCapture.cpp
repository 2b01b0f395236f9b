/*
 * Collects log lines through a subscription callback that appends to a list. One mutex guards the
 * list, and the readers answer copies, so a test can inspect them while other threads keep
 * logging.
 */
#include "tests/support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
  // The old echo setting is kept for the destructor, so a capture nested inside another leaves the
  // echo off when it ends.
  echoWas_ = platform::Log::EchoToStderr();
  platform::Log::SetEchoToStderr(false);
  id_ = platform::Log::Subscribe([this](std::string_view message, std::string_view, platform::LogType type) {
    std::lock_guard lock(mutex_);
    lines_.push_back({type, std::string(message)});
  });
}

LogCapture::~LogCapture() {
  // The callback holds this object's address, so the subscription must end before the members go.
  platform::Log::Unsubscribe(id_);
  platform::Log::SetEchoToStderr(echoWas_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Texts(platform::LogType type) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.type == type) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace testing_support
