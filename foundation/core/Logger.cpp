/*
 * Each logging call first records its message in a bounded list and then passes it to the engine
 * log. The list and the handler subscription are separate shared states, each under its own mutex.
 * The dump helpers build their text in a string owned by the caller and touch neither.
 */
#include "foundation/core/Logger.h"

#include <mutex>

namespace Engine {
namespace {

std::mutex gErrorsMutex;
// Built on first use, so logging during static initialisation finds a ready list. Callers must
// hold gErrorsMutex while they use the reference.
std::vector<ErrorWithKind>& ErrorList() {
  static std::vector<ErrorWithKind> errors;
  return errors;
}

std::mutex gHandlerMutex;
// Zero stands for no subscription, which makes repeated register or unregister calls harmless.
int gHandlerId = 0;

void DumpInto(std::string& out, const DumpMap& map);

// A nested map is written out in full, but a nested list only as the word Array: a text, a list
// and a text give "[a, Array, b]".
void DumpListInto(std::string& out, const DumpList& list) {
  out += '[';
  bool first = true;
  for (const auto& item : list) {
    if (!first) out += ", ";
    first = false;
    if (const auto* m = std::get_if<DumpMap>(&item)) {
      DumpInto(out, *m);
    } else if (std::holds_alternative<DumpList>(item)) {
      out += "Array";
    } else if (const auto* s = std::get_if<std::string>(&item)) {
      out += *s;
    }
  }
  out += ']';
}

// Nested entries keep their own ending, so a=1 and b holding c=2 give "a=1. b=c=2. . ".
void DumpInto(std::string& out, const DumpMap& map) {
  for (const auto& [key, value] : map) {
    out += key;
    out += '=';
    if (const auto* m = std::get_if<DumpMap>(&value)) {
      DumpInto(out, *m);
    } else if (const auto* l = std::get_if<DumpList>(&value)) {
      DumpListInto(out, *l);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
      out += *s;
    }
    out += ". ";
  }
}

}  // namespace

// Trimming to ten comes before the append, which is why the list peaks at eleven.
void Logger::AddError(std::string_view text, ErrorKind kind) {
  std::lock_guard lock(gErrorsMutex);
  auto& errors = ErrorList();
  while (errors.size() > 10) errors.erase(errors.begin());
  // A message repeated at once is kept once, whatever its kind.
  if (!errors.empty() && errors.back().Message == text) return;
  errors.push_back({kind, std::string(text)});
}

void Logger::LogError(std::string_view text) {
  // The list's lock is released when AddError returns, so the engine log runs without it.
  AddError(text, ErrorKind::Error);
  platform::Log::Error(text);
}

void Logger::LogWarning(std::string_view text) {
  AddError(text, ErrorKind::Warning);
  platform::Log::Warning(text);
}

void Logger::Log(std::string_view text) {
  AddError(text, ErrorKind::Debug);
  platform::Log::Info(text);
}

void Logger::Line() { platform::Log::Info("-------------------------------------"); }

void Logger::RegisterCustomLogHandler() {
  std::lock_guard lock(gHandlerMutex);
  if (gHandlerId != 0) return;
  gHandlerId = platform::Log::Subscribe(&Logger::HandleLog);
}

void Logger::UnRegisterCustomLogHandler() {
  std::lock_guard lock(gHandlerMutex);
  if (gHandlerId == 0) return;
  platform::Log::Unsubscribe(gHandlerId);
  gHandlerId = 0;
}

std::string Logger::GetDump(const DumpMap* map) {
  if (map == nullptr) return "null";
  std::string out;
  DumpInto(out, *map);
  return out;
}

// The copy is made under the lock, so the caller can walk it while other threads log.
std::vector<ErrorWithKind> Logger::Errors() {
  std::lock_guard lock(gErrorsMutex);
  return ErrorList();
}

void Logger::ClearErrors() {
  std::lock_guard lock(gErrorsMutex);
  ErrorList().clear();
}

}  // namespace Engine
