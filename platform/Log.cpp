#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::Log {
namespace {

struct Subscriber {
  int id;
  LogMessageHandler handler;
};

using SubscriberList = std::vector<Subscriber>;

std::mutex gWriteMutex;  // keeps lines from different threads whole on stderr
std::mutex gSubscribeMutex;
std::atomic<std::shared_ptr<const SubscriberList>> gSubscribers{std::make_shared<const SubscriberList>()};
std::atomic<int> gNextId{1};
std::atomic<bool> gEcho{true};
thread_local bool tInsideHandler = false;

const char* Prefix(LogType type) {
  switch (type) {
    case LogType::Error: return "[error] ";
    case LogType::Assert: return "[assert] ";
    case LogType::Warning: return "[warning] ";
    case LogType::Log: return "[info] ";
    case LogType::Exception: return "[exception] ";
  }
  return "";
}

}  // namespace

void Write(LogType type, std::string_view message) {
  if (gEcho.load(std::memory_order_relaxed)) {
    std::lock_guard lock(gWriteMutex);
    std::fputs(Prefix(type), stderr);
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (tInsideHandler) return;
  auto subscribers = gSubscribers.load();
  if (subscribers->empty()) return;
  tInsideHandler = true;
  for (const auto& s : *subscribers) {
    try {
      s.handler(message, {}, type);
    } catch (...) {
      // A broken handler must not take the logging thread down with it.
    }
  }
  tInsideHandler = false;
}

void Info(std::string_view message) { Write(LogType::Log, message); }
void Warning(std::string_view message) { Write(LogType::Warning, message); }
void Error(std::string_view message) { Write(LogType::Error, message); }

int Subscribe(LogMessageHandler handler) {
  std::lock_guard lock(gSubscribeMutex);
  int id = gNextId++;
  auto next = std::make_shared<SubscriberList>(*gSubscribers.load());
  next->push_back({id, std::move(handler)});
  gSubscribers.store(std::move(next));
  return id;
}

void Unsubscribe(int id) {
  std::lock_guard lock(gSubscribeMutex);
  auto next = std::make_shared<SubscriberList>(*gSubscribers.load());
  std::erase_if(*next, [id](const Subscriber& s) { return s.id == id; });
  gSubscribers.store(std::move(next));
}

void SetEchoToStderr(bool on) { gEcho.store(on); }
bool EchoToStderr() { return gEcho.load(); }

}  // namespace platform::Log
