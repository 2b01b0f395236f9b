/*
 * Formats log messages into timed stderr lines and passes the raw text to subscribers on the
 * thread that logged. The level shortcuts all go through Write, which echoes first and then calls
 * handlers, so a message is on stderr even when a handler throws. Two mutexes keep the paths
 * apart: one guards stderr output, the other serialises changes to the subscriber list. Logging
 * takes neither mutex while handlers run, so a handler may log, subscribe or unsubscribe without
 * deadlock.
 */
#include "platform/Log.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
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
// Copy-on-write: a published list is never modified, only replaced by a changed copy, so Write can
// iterate its snapshot without a lock.
std::atomic<std::shared_ptr<const SubscriberList>> gSubscribers{std::make_shared<const SubscriberList>()};
std::atomic<int> gNextId{1};
std::atomic<bool> gEcho{true};
// Per thread, so a handler running on one thread does not suppress delivery of messages logged on
// another.
thread_local bool tInsideHandler = false;
const std::chrono::steady_clock::time_point gStart = std::chrono::steady_clock::now();

// The terminal colour of a tag's value: a few names and "#RRGGBB[AA]"; empty for anything else.
std::string TerminalColour(std::string_view value) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"red", "\033[31m"},   {"green", "\033[32m"}, {"yellow", "\033[33m"}, {"blue", "\033[34m"},
      {"magenta", "\033[35m"}, {"cyan", "\033[36m"}, {"white", "\033[37m"}, {"grey", "\033[90m"},
  };
  for (const auto& [name, code] : kNames)
    if (value == name) return std::string(code);
  // Seven characters guarantee three full digit pairs; anything after them, such as an alpha pair,
  // is ignored unchecked. "#FF8000" gives 255, 128, 0.
  if (value.size() >= 7 && value.front() == '#') {
    int rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
      unsigned v = 0;
      for (char c : value.substr(1 + 2 * i, 2)) {
        // Setting bit 0x20 folds A-F onto a-f; digits are tested on the unfolded character.
        const char lower = static_cast<char>(c | 0x20);
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
          digit = static_cast<unsigned>(c - '0');
        } else if (lower >= 'a' && lower <= 'f') {
          digit = static_cast<unsigned>(lower - 'a' + 10);
        } else {
          return {};
        }
        v = v * 16 + digit;
      }
      rgb[i] = static_cast<int>(v);
    }
    return "\033[38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]) + "m";
  }
  return {};
}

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

// Before each search, everything ahead of `at` has been copied, replaced or dropped.
// "<color=red>Hi</color>" becomes "Hi" between a red code and a reset on a terminal, and plain
// "Hi" elsewhere.
std::string EchoLine(LogType type, std::string_view message, double seconds, bool terminal) {
  char time[32];
  std::snprintf(time, sizeof time, "%8.3f ", seconds);
  std::string line = time;
  line += Prefix(type);
  constexpr std::string_view kOpen = "<color=";
  constexpr std::string_view kClose = "</color>";
  bool coloured = false;
  std::size_t at = 0;
  for (std::size_t tag = message.find('<'); tag != std::string_view::npos; tag = message.find('<', at)) {
    line.append(message.substr(at, tag - at));
    // Moving to the tag before looking for its '>' means an unclosed tag is printed literally by
    // the final append.
    at = tag;
    if (message.compare(tag, kOpen.size(), kOpen) == 0) {
      const std::size_t end = message.find('>', tag);
      if (end == std::string_view::npos) break;
      if (terminal) {
        const std::string code = TerminalColour(message.substr(tag + kOpen.size(), end - tag - kOpen.size()));
        line += code;
        coloured = coloured || !code.empty();
      }
      at = end + 1;
    } else if (message.compare(tag, kClose.size(), kClose) == 0) {
      if (coloured) line += "\033[0m";
      coloured = false;
      at = tag + kClose.size();
    } else {
      // Any other '<' is ordinary text; stepping one past it keeps the search advancing, so "a<b"
      // survives intact.
      line += '<';
      at = tag + 1;
    }
  }
  line.append(message.substr(at));
  if (coloured) line += "\033[0m";
  line += '\n';
  return line;
}

void Write(LogType type, std::string_view message) {
  if (gEcho.load(std::memory_order_relaxed)) {
    static const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gStart).count();
    const std::string line = EchoLine(type, message, seconds, terminal);
    std::lock_guard lock(gWriteMutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  if (tInsideHandler) return;
  // The loaded pointer keeps this list and its handlers alive during the loop. A handler removed
  // meanwhile can therefore still receive this message.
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
  // Held across copy and store; otherwise two concurrent changes could start from the same list
  // and one would be lost.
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
  // An unknown id matches nothing, so the list is republished with the same content.
  std::erase_if(*next, [id](const Subscriber& s) { return s.id == id; });
  gSubscribers.store(std::move(next));
}

void SetEchoToStderr(bool on) { gEcho.store(on); }
bool EchoToStderr() { return gEcho.load(); }

}  // namespace platform::Log
