#pragma once
// The client's logging facade over the engine log: three levels, each also kept in a short list of recent
// messages. Safe to call from any thread (the web socket's receive thread logs decode errors).

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Log.h"

namespace Engine {

enum class ErrorKind { None = 0, Debug = 1, Warning = 2, Error = 3, Fatal = 4 };

struct ErrorWithKind {
  Engine::ErrorKind ErrorKind = Engine::ErrorKind::None;
  std::string Message;
};

// The input of Logger::GetDump: a map whose values are texts, nested maps or lists, in the map's order.
// Leaves are texts: the caller writes a number or a flag the way it wants it shown.
struct DumpValue;
using DumpMap = std::vector<std::pair<std::string, DumpValue>>;
using DumpList = std::vector<DumpValue>;
struct DumpValue : std::variant<std::monostate, std::string, DumpMap, DumpList> {
  using variant::variant;
  DumpValue(const char* text) : variant(std::string(text)) {}
};

class Logger {
 public:
  static void LogError(std::string_view text);
  static void LogWarning(std::string_view text);
  static void Log(std::string_view text);
  static void e(std::string_view text) { LogError(text); }
  static void w(std::string_view text) { LogWarning(text); }
  static void d(std::string_view text) { Log(text); }

  // A separator line in the information log; not recorded.
  static void Line();
  // Checks nothing: callers may state a condition, and nothing is logged or raised for it.
  static void Assert(bool condition, std::string_view error) {}

  // Subscribe / unsubscribe HandleLog to the engine's stream of log messages (the persistent host does this
  // when it is enabled and disabled).
  static void RegisterCustomLogHandler();
  static void UnRegisterCustomLogHandler();
  static void HandleLog(std::string_view text, std::string_view stackTrace, platform::LogType type) {}

  // One line: "key=value. " per entry; nested maps dumped the same way, lists as "[a, b]". A null map
  // gives "null".
  static std::string GetDump(const DumpMap* map);

  // The recent messages, oldest first (at most 11).
  static std::vector<ErrorWithKind> Errors();
  static void ClearErrors();  // for tests

 private:
  static void AddError(std::string_view text, ErrorKind kind);
};

// The verbose-log switches of several subsystems; fixed for the life of the process.
struct Package {
  static constexpr bool LogSchemas = false;
  static constexpr bool LogResponsiveRequests = true;
  static constexpr bool LogResponsiveResponse = true;
  static constexpr bool LogGuiState = false;
  static constexpr bool LogBuildingEvents = false;
  static constexpr bool LogSync = true;
  static constexpr bool LogDeserialization = false;
  static constexpr bool LogGuiEntityErrors = false;
  static constexpr bool LogGuiEntityWarnings = false;
  static constexpr bool LogGuiEntityInfos = false;
  static constexpr bool DrawEntityGizmos = true;
  static constexpr bool LogTutorial = true;
  static constexpr bool LogModelEvent = true;
};

}  // namespace Engine
