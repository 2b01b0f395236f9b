#pragma once
// The engine log: three levels, thread-safe, written to stderr and to a stream of log messages that
// subscribers (the client's own log handler, tests) receive on the thread that logged.
//
// Each stderr line starts with the seconds since the process started, so a run can be timed from its log.
// Messages mark words with colour tags ("<color=red>LoginRequest</color>"): a terminal shows them as colours;
// elsewhere (a file, a pipe) they are left out. Subscribers get the message as it was logged.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

using LogMessageHandler = std::function<void(std::string_view message, std::string_view stackTrace, LogType type)>;

namespace Log {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogType type, std::string_view message);

// Subscribes to every message logged from now on; the id unsubscribes. A handler may log itself:
// the nested message reaches stderr but is not passed back to handlers (no endless recursion).
int Subscribe(LogMessageHandler handler);
void Unsubscribe(int id);

// The stderr line of a message: the seconds, the level and the text, its colour tags turned into terminal
// colours (terminal) or left out.
std::string EchoLine(LogType type, std::string_view message, double seconds, bool terminal);

// Stderr echo is on by default; tests that expect error lines turn it off to keep their output clean.
void SetEchoToStderr(bool on);
bool EchoToStderr();

}  // namespace Log
}  // namespace platform
