#pragma once
// The local server's web-socket endpoint: a plain ws server on 127.0.0.1 with a port chosen by the system.
// It accepts every connection (or declines the handshakes, or stops listening so connections are refused),
// records every text frame it receives, and on command pushes text or binary frames, closes, or drops the
// newest connection. It runs on its own thread with its own acceptor, apart from the HTTP side.
//
// All members are safe from any thread. The Wait functions block the caller for real time, up to a limit.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

class WebSocketEndpoint {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kDefaultWait{15000};  // generous: loaded CI machines

  // Listens at once.
  WebSocketEndpoint();
  ~WebSocketEndpoint();
  WebSocketEndpoint(const WebSocketEndpoint&) = delete;
  WebSocketEndpoint& operator=(const WebSocketEndpoint&) = delete;

  std::uint16_t port() const;
  // "ws://127.0.0.1:<port>" followed by the path.
  std::string Url(std::string_view path = "/ws") const;

  // While on, each handshake is answered "403 Forbidden" and the connection closed.
  void SetDeclineHandshakes(bool on);
  // Closes the listening socket: later connection attempts are refused. The open connections stay.
  void StopListening();
  // After StopListening: listens again on the same port, so clients that knew the endpoint reach it again.
  void ResumeListening();

  // Connections whose handshake completed, ever; those open now.
  int AcceptedCount() const;
  int OpenCount() const;
  // Handshakes declined, ever.
  int DeclinedCount() const;
  // The request targets of the accepted handshakes, in order.
  std::vector<std::string> Targets() const;
  // The text frames received from every connection, in arrival order.
  std::vector<std::string> Texts() const;

  // To the newest open connection; false when there is none.
  bool PushText(std::string text);
  bool PushBinary(std::vector<std::uint8_t> bytes);
  // An orderly close of the newest open connection.
  bool CloseNewest();
  // The newest open connection's TCP socket shut without a close frame, as a lost connection looks.
  bool DropNewest();

  // Until at least `count` were accepted; until exactly `count` are open; until at least `count` texts came.
  bool WaitForAccepted(int count, std::chrono::milliseconds limit = kDefaultWait) const;
  bool WaitForOpen(int count, std::chrono::milliseconds limit = kDefaultWait) const;
  bool WaitForTexts(std::size_t count, std::chrono::milliseconds limit = kDefaultWait) const;

 private:
  class Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace localserver
