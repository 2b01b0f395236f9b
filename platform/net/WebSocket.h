#pragma once
// A web-socket client (ws and wss; wss verifies the server's certificate and host name against the system's
// trust store). Connect, send and close are asynchronous and never wait; the open, message, error and close
// callbacks run on the web-socket worker thread, one at a time per socket.
//
// Every attempt ends in exactly one close callback: after the open, when either side closes or the
// connection is lost; without an open, when resolving, connecting or a handshake fails, which is reported as
// an error callback first. A lost connection is reported as an error, then the close; an orderly close by
// either side as the close alone.
//
// A received message larger than the limit (SetMaxMessageBytes, 16 MiB unless set) fails the connection: the
// error "read: ..." and then the close.
//
// ClearHandlers detaches the callbacks: none starts after it returns (a call already running on the worker
// finishes; it never waits for one, so it is safe with locks held). Dropping the handle detaches the
// callbacks and closes the connection in the background; the connection's own state lives until its close
// has finished, whatever happened to the handle.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class WebSocketFrameKind { Text, Binary };
std::string_view WebSocketFrameKindName(WebSocketFrameKind kind);

struct WebSocketMessage {
  WebSocketFrameKind kind = WebSocketFrameKind::Text;
  // The frame's text; none for a binary frame.
  std::optional<std::string> text;
  std::vector<std::uint8_t> rawData;

  // What the raw bytes print as in logs: their type, never their content.
  static std::string_view RawDataText() { return "byte[]"; }
};

class WebSocket {
 public:
  struct Handlers {
    std::function<void()> onOpen;
    std::function<void(const WebSocketMessage&)> onMessage;
    std::function<void(const std::string& message)> onError;
    std::function<void()> onClose;
  };

  // Nothing connects until ConnectAsync. An empty list asks for no sub-protocol.
  WebSocket(std::string url, std::vector<std::string> subProtocols = {});
  ~WebSocket();
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  void SetHandlers(Handlers handlers);
  void ClearHandlers();

  static constexpr std::uint64_t kDefaultMaxMessageBytes = 16ull * 1024 * 1024;
  // The largest message this socket accepts; set before ConnectAsync (later calls do nothing). 0 keeps the
  // default.
  void SetMaxMessageBytes(std::uint64_t bytes);

  // Starts the one connection attempt of this socket; later calls do nothing.
  void ConnectAsync();
  // Starts an orderly close (or abandons a connect under way, which then closes without an error). Does
  // nothing before ConnectAsync or once the socket is closed.
  void CloseAsync();
  // Queues a text frame; false (nothing sent) unless the socket is open.
  bool SendText(std::string text);

  // Alive: connecting or open (the attempt has not ended). Connected: open, the handshake done.
  bool IsAlive() const;
  bool IsConnected() const;
  const std::string& url() const { return url_; }

  // The connection behind the handle (defined with the transport; public only so the transport can derive).
  class Session;

 private:
  std::string url_;
  std::shared_ptr<Session> session_;
};

}  // namespace platform
