#pragma once
// The web socket to the lobby server, one for the life of the process (owned by The). It connects once the
// client has a session id, logs the socket in 5 s (real time) after each open, hands every pushed task tree
// to the task manager, and reconnects 1 s (real time) after every close, without limit.
//
// Threads: Login, CloseSocket, ClearSessionId, the routines and the destructor run on the main thread; the
// socket's open, close, error and message handlers run on the web-socket thread. Those handlers touch only
// the shared core (atomics), the logger, the event hub, the binary reader and TaskManager::Schedule, and
// move everything else to the main thread. Each socket is tagged with a generation: work a replaced socket
// still had under way is dropped. The destructor waits for a handler call under way, so none outlives it.
// The open and close handlers change the state last: once GetState reads Opened or Closed, that handler's
// relogin count, closed event and queued login wait or reconnect are already in place.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Routine.h"

namespace platform {
class WebSocket;
struct WebSocketMessage;
}  // namespace platform

class WebSocketManager {
 public:
  static constexpr std::string_view kTypeName = "WebSocketManager";
  enum class State : std::int32_t { Uninitialized = 0, Opened = 1, Closed = 2 };

  static constexpr double kLoginDelaySeconds = 5.0;
  static constexpr double kReconnectDelaySeconds = 1.0;

  WebSocketManager();
  ~WebSocketManager();
  WebSocketManager(const WebSocketManager&) = delete;
  WebSocketManager& operator=(const WebSocketManager&) = delete;

  // Connects for the id to The.config's web socket address, replacing (and closing, unheard) the socket
  // there was; nothing happens while the socket is open with the same id (two absent ids are equal).
  void Login(std::optional<std::string> newSessionId);
  // Starts closing the socket when there is one; its close is handled like any other (a reconnect follows).
  void CloseSocket();
  // Forgets the id the socket logs in with; later reconnects log in without one.
  void ClearSessionId();
  State GetState() const;

  // {"jsession":<the id as a JSON string>}; no id gives the empty string.
  static std::string LoginMessage(const std::optional<std::string>& sessionId);

  // What tests look at.
  const std::optional<std::string>& sessionId() const { return sessionId_; }
  std::int32_t reloginCount() const;
  const platform::WebSocket* webSocket() const { return webSocket_.get(); }

 private:
  struct Core;

  void SendLogin();
  static platform::Routine LoginRoutine(std::weak_ptr<Core> core, std::uint64_t generation);
  static platform::Routine ReconnectRoutine(std::weak_ptr<Core> core, std::uint64_t generation);
  static void OnOpen(const std::shared_ptr<Core>& core, std::uint64_t generation);
  static void OnClose(const std::shared_ptr<Core>& core, std::uint64_t generation);
  static void OnError(const std::shared_ptr<Core>& core, const std::string& message);
  static void OnMessage(const std::shared_ptr<Core>& core, const platform::WebSocketMessage& message);

  std::shared_ptr<Core> core_;
  std::unique_ptr<platform::WebSocket> webSocket_;
  std::optional<std::string> sessionId_;
};
