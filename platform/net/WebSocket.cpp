// The web-socket client on Boost.Beast. All Beast code lives in this file: it compiles slowly.
//
// Every connection runs on one process-wide worker thread (its io_context), so the handlers of one session
// never run concurrently and need no strand. Public calls from other threads only post work there and read
// the atomic phase.

#include "platform/net/WebSocket.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace platform {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

constexpr auto kConnectTimeout = std::chrono::seconds(10);

// The worker thread and what every connection shares. Built on first use; at the end of the process it
// stops, dropping connections still under way.
class Worker {
 public:
  static Worker& Get() {
    static Worker worker;
    return worker;
  }
  net::io_context& io() { return io_; }
  ssl::context& tls() { return tls_; }

 private:
  Worker() : guard_(net::make_work_guard(io_)), tls_(ssl::context::tls_client) {
    tls_.set_default_verify_paths();
    tls_.set_verify_mode(ssl::verify_peer);
    thread_ = std::thread([this] { io_.run(); });
  }
  ~Worker() {
    guard_.reset();
    io_.stop();
    if (thread_.joinable()) thread_.join();
  }

  net::io_context io_;
  net::executor_work_guard<net::io_context::executor_type> guard_;
  ssl::context tls_;
  std::thread thread_;
};

struct ParsedUrl {
  bool valid = false;
  bool tls = false;
  std::string host;  // without IPv6 brackets
  std::string port;
  std::string hostHeader;
  std::string target;
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != prefix[i]) return false;
  return true;
}

ParsedUrl ParseUrl(std::string_view url) {
  ParsedUrl parsed;
  std::string_view rest;
  if (StartsWithNoCase(url, "wss://")) {
    parsed.tls = true;
    rest = url.substr(6);
  } else if (StartsWithNoCase(url, "ws://")) {
    rest = url.substr(5);
  } else {
    return parsed;
  }
  const std::size_t slash = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  if (const std::size_t hash = path.find('#'); hash != std::string_view::npos) path = path.substr(0, hash);
  if (authority.find('@') != std::string_view::npos) return parsed;  // no credentials in the address
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return parsed;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return parsed;
      port = after.substr(1);
    }
  } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return parsed;
  for (char c : port)
    if (c < '0' || c > '9') return parsed;
  parsed.host = std::string(host);
  parsed.port = port.empty() ? (parsed.tls ? "443" : "80") : std::string(port);
  parsed.hostHeader = std::string(authority);
  parsed.target = path.empty() ? "/" : (path.front() == '?' ? "/" + std::string(path) : std::string(path));
  parsed.valid = true;
  return parsed;
}

enum class Phase { Idle, Connecting, Open, Closing, Closed };

}  // namespace

std::string_view WebSocketFrameKindName(WebSocketFrameKind kind) {
  return kind == WebSocketFrameKind::Binary ? "Binary" : "Text";
}

// What both transports share: the phase, the callbacks and the rules for ending an attempt. Everything
// but the phase, the callbacks and the public entry points runs on the worker thread.
class WebSocket::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(ParsedUrl url, std::vector<std::string> subProtocols)
      : url_(std::move(url)), subProtocols_(std::move(subProtocols)) {}
  virtual ~Session() = default;

  void SetHandlers(Handlers handlers) {
    std::lock_guard lock(handlersMutex_);
    handlers_ = std::move(handlers);
  }
  void ClearHandlers() { SetHandlers({}); }

  void Connect() {
    Phase expected = Phase::Idle;
    if (!phase_.compare_exchange_strong(expected, Phase::Connecting)) return;
    net::post(Worker::Get().io(), [self = shared_from_this()] { self->Start(); });
  }
  void Close() {
    const Phase now = phase_.load();
    if (now == Phase::Idle || now == Phase::Closed) return;
    net::post(Worker::Get().io(), [self = shared_from_this()] { self->StartClose(); });
  }
  bool Send(std::string text) {
    if (phase_.load() != Phase::Open) return false;
    net::post(Worker::Get().io(), [self = shared_from_this(), text = std::move(text)]() mutable {
      self->QueueWrite(std::move(text));
    });
    return true;
  }
  bool IsAlive() const {
    const Phase now = phase_.load();
    return now == Phase::Connecting || now == Phase::Open || now == Phase::Closing;
  }
  bool IsConnected() const { return phase_.load() == Phase::Open; }

 protected:
  virtual void Start() = 0;
  virtual void StartClose() = 0;
  virtual void QueueWrite(std::string text) = 0;

  // An attempt that failed, or a connection that broke: the error, then the close.
  void Fail(std::string_view step, const beast::error_code& ec) {
    if (finished_) return;
    // A connect or handshake that our own close abandoned is no failure.
    if (abandoned_ && ec == net::error::operation_aborted) {
      Finish();
      return;
    }
    Fail(std::string(step) + ": " + ec.message());
  }
  void Fail(const std::string& message) {
    if (finished_) return;
    Handlers::value_type_error handler = Copy(&Handlers::onError);
    if (handler) handler(message);
    Finish();
  }
  void Finish() {
    if (finished_) return;
    finished_ = true;
    phase_.store(Phase::Closed);
    CloseTransport();
    std::function<void()> handler = Copy(&Handlers::onClose);
    if (handler) handler();
    // Nothing more will be reported: let go of the owner's callbacks.
    ClearHandlers();
  }
  void Opened() {
    phase_.store(closeRequested_ ? Phase::Closing : Phase::Open);
    std::function<void()> handler = Copy(&Handlers::onOpen);
    if (handler) handler();
  }
  void Deliver(const WebSocketMessage& message) {
    std::function<void(const WebSocketMessage&)> handler = Copy(&Handlers::onMessage);
    if (handler) handler(message);
  }
  virtual void CloseTransport() = 0;

  template <class F>
  F Copy(F Handlers::*member) {
    std::lock_guard lock(handlersMutex_);
    return handlers_.*member;
  }

  ParsedUrl url_;
  std::vector<std::string> subProtocols_;
  std::atomic<Phase> phase_{Phase::Idle};
  bool finished_ = false;
  bool abandoned_ = false;       // closed by us before the handshake finished
  bool closeRequested_ = false;  // an orderly close is wanted

 private:
  std::mutex handlersMutex_;
  Handlers handlers_;
};

}  // namespace platform
