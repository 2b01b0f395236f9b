#pragma once
// The engine log: three levels, thread-safe, written to stderr and to a stream of log messages that
// subscribers (the client's own log handler, tests) receive on the thread that logged.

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

// Stderr echo is on by default; tests that expect error lines turn it off to keep their output clean.
void SetEchoToStderr(bool on);
bool EchoToStderr();

}  // namespace Log
}  // namespace platform
