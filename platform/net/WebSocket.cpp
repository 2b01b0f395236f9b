// The web-socket client on Boost.Beast. All Beast code lives in this file: it compiles slowly.
//
// Every connection runs on one process-wide worker thread (its io_context), so the handlers of one session
// never run concurrently and need no strand. Public calls from other threads only post work there and read
// the atomic phase.

#include "platform/net/WebSocket.h"

#include <atomic>
#include <exception>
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

#include "platform/Log.h"

namespace platform {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

// Set once the host has been resolved, this one deadline spans both the TCP connect and the TLS
// handshake that follows; Handshake lifts it. Resolving is not covered by it.
constexpr auto kConnectTimeout = std::chrono::seconds(10);

// The worker thread and what every connection shares. Built on first use; at the end of the process it
// stops, dropping connections still under way.
class Worker {
 public:
  // Constructing any session already calls this, so the thread starts with the first WebSocket
  // object, before anything connects. The function-local static makes simultaneous first calls
  // from several threads build one worker.
  static Worker& Get() {
    static Worker worker;
    return worker;
  }
  net::io_context& io() { return io_; }
  ssl::context& tls() { return tls_; }

 private:
  // The work guard keeps io_.run() from returning while no connection exists; without it the
  // thread would end at once and later posts would never run. The thread starts last, after the
  // TLS context is set up.
  Worker() : guard_(net::make_work_guard(io_)), tls_(ssl::context::tls_client) {
    tls_.set_default_verify_paths();
    tls_.set_verify_mode(ssl::verify_peer);
    thread_ = std::thread([this] { io_.run(); });
  }
  // Dropping the guard alone would let run() go on until every pending read had ended, so stop()
  // makes it return without waiting for them. The join must come before the members the thread
  // uses are destroyed.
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

// The parts of an address as the connection steps need them. The other fields are complete only
// when valid is true, although tls may already be set on a rejected address.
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

// Splits an address into its parts; each early return leaves valid false. The caller still builds
// a session from such a result, and Connect then reports the error through the callbacks.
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
  // The authority ends at the first of these characters, so a query or fragment may follow the
  // host directly without a slash. With none of them, slash is npos and the whole rest is the
  // authority.
  const std::size_t slash = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  if (const std::size_t hash = path.find('#'); hash != std::string_view::npos) path = path.substr(0, hash);
  if (authority.find('@') != std::string_view::npos) return parsed;  // no credentials in the address
  std::string_view host = authority;
  std::string_view port;
  // An IPv6 literal contains colons itself, so its port can be looked for only after the closing
  // bracket. Anything there other than a colon and a port rejects the address.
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

  // The mutex guards against the worker copying a callback while the owner replaces the set. It is
  // never held while a callback runs.
  void SetHandlers(Handlers handlers) {
    std::lock_guard lock(handlersMutex_);
    handlers_ = std::move(handlers);
  }
  void ClearHandlers() { SetHandlers({}); }
  // The limit is read once, in Handshake, so it is accepted only while the phase is Idle; zero is
  // ignored and leaves the current limit in place.
  void SetMaxMessageBytes(std::uint64_t bytes) {
    if (phase_.load() == Phase::Idle && bytes > 0) maxMessageBytes_.store(bytes);
  }

  // The compare-exchange lets exactly one caller move the phase out of Idle, so a second call,
  // even from another thread or after the close, starts nothing. Posting means that even an
  // invalid address is reported from the worker, not inside this call. The captured shared pointer
  // keeps the session alive until the posted step has run.
  void Connect() {
    Phase expected = Phase::Idle;
    if (!phase_.compare_exchange_strong(expected, Phase::Connecting)) return;
    net::post(Worker::Get().io(), [self = shared_from_this()] {
      if (self->url_.valid)
        self->Start();
      else
        self->Fail("invalid web socket address");
    });
  }
  // The phase test only saves a pointless post. The phase may change before the posted step runs,
  // so StartClose checks the worker's own flags again.
  void Close() {
    const Phase now = phase_.load();
    if (now == Phase::Idle || now == Phase::Closed) return;
    net::post(Worker::Get().io(), [self = shared_from_this()] { self->StartClose(); });
  }
  // True means the text was handed to the worker, not that it was sent: QueueWrite drops it if the
  // connection has started closing or has ended by then.
  bool Send(std::string text) {
    if (phase_.load() != Phase::Open) return false;
    net::post(Worker::Get().io(), [self = shared_from_this(), text = std::move(text)]() mutable {
      self->QueueWrite(std::move(text));
    });
    return true;
  }
  // Closing counts as alive, so this turns false only in Finish, just before the close callback.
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
    // A connect or handshake that our own close abandoned is no failure, however it ended.
    if (abandoned_) {
      Finish();
      return;
    }
    Fail(std::string(step) + ": " + ec.message());
  }
  // The phase is still the old one while onError runs; Finish then sets Closed and calls onClose,
  // which fixes the order of error before close.
  void Fail(const std::string& message) {
    if (finished_) return;
    std::function<void(const std::string&)> handler = Copy(&Handlers::onError);
    Call(handler, message);
    Finish();
  }
  // Every ending passes through here, and finished_ is what limits onClose to one call. It is set
  // before the transport is closed, because closing makes the pending operations complete with
  // errors, and their handlers must find the attempt already over. The phase changes before the
  // callback, so onClose sees IsAlive() false.
  void Finish() {
    if (finished_) return;
    finished_ = true;
    phase_.store(Phase::Closed);
    CloseTransport();
    Call(Copy(&Handlers::onClose));
    // Nothing more will be reported: let go of the owner's callbacks.
    ClearHandlers();
  }
  // The phase is set before the callback so that a SendText made from inside onOpen is accepted.
  void Opened() {
    phase_.store(closeRequested_ ? Phase::Closing : Phase::Open);
    Call(Copy(&Handlers::onOpen));
  }
  void Deliver(const WebSocketMessage& message) {
    Call(Copy(&Handlers::onMessage), message);
  }
  virtual void CloseTransport() = 0;

  // An exception escaping onto the worker thread would end the process: it stops here.
  template <class F, class... Args>
  static void Call(const F& handler, const Args&... args) {
    if (!handler) return;
    try {
      handler(args...);
    } catch (const std::exception& e) {
      Log::Error(std::string("WebSocket: a callback failed: ") + e.what());
    } catch (...) {
      Log::Error("WebSocket: a callback failed");
    }
  }

  // Returns a copy so that the lock is released before the callback runs. A callback may therefore
  // call SetHandlers or ClearHandlers on its own socket without deadlock, and replacing the
  // handlers does not destroy the function being run.
  template <class F>
  F Copy(F Handlers::*member) {
    std::lock_guard lock(handlersMutex_);
    return handlers_.*member;
  }

  ParsedUrl url_;
  std::vector<std::string> subProtocols_;
  std::atomic<Phase> phase_{Phase::Idle};
  // Atomic because the owner's thread writes it and the worker reads it.
  std::atomic<std::uint64_t> maxMessageBytes_{WebSocket::kDefaultMaxMessageBytes};
  // This flag and the two below are plain bools because only the worker thread touches them.
  bool finished_ = false;
  bool abandoned_ = false;       // closed by us before the handshake finished
  bool closeRequested_ = false;  // an orderly close is wanted

 private:
  std::mutex handlersMutex_;
  Handlers handlers_;
};

namespace {

// The transport, in a TLS and a plain variant that differ only in the stream type and the extra
// handshake. Each step starts one asynchronous operation whose handler starts the next: resolve,
// connect, TLS handshake if any, web-socket handshake, then reads until the end.
template <bool Tls>
class BeastSession final : public WebSocket::Session {
  using Stream = std::conditional_t<Tls, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                    websocket::stream<beast::tcp_stream>>;

 public:
  BeastSession(ParsedUrl url, std::vector<std::string> subProtocols)
      : Session(std::move(url), std::move(subProtocols)), resolver_(Worker::Get().io()) {
    if constexpr (Tls)
      ws_.emplace(Worker::Get().io(), Worker::Get().tls());
    else
      ws_.emplace(Worker::Get().io());
  }

 private:
  // Each handler captures this pointer, so the session lives as long as an operation is pending,
  // even after the WebSocket handle is gone.
  std::shared_ptr<BeastSession> Self() { return std::static_pointer_cast<BeastSession>(shared_from_this()); }
  // The TCP stream under both variants, where deadlines, cancelling and closing apply.
  beast::tcp_stream& Lowest() { return beast::get_lowest_layer(*ws_); }

  void Start() override {
    resolver_.async_resolve(url_.host, url_.port,
                            [self = Self()](const beast::error_code& ec, const tcp::resolver::results_type& results) {
                              self->OnResolve(ec, results);
                            });
  }

  void OnResolve(const beast::error_code& ec, const tcp::resolver::results_type& results) {
    // The abandoned test comes before the error test in each step: a step may have succeeded just
    // before the close cancelled it, and going on would open a connection nobody wants.
    if (abandoned_) return Finish();
    if (ec) return Fail("resolve", ec);
    Lowest().expires_after(kConnectTimeout);
    Lowest().async_connect(results, [self = Self()](const beast::error_code& error, const tcp::endpoint&) {
      self->OnConnect(error);
    });
  }

  void OnConnect(const beast::error_code& ec) {
    if (abandoned_) return Finish();
    if (ec) return Fail("connect", ec);
    if constexpr (Tls) {
      auto& tlsStream = ws_->next_layer();
      // The parse serves only as a test: an error here means the host is a name, not an IP
      // address.
      beast::error_code addressError;
      net::ip::make_address(url_.host, addressError);
      // Server name indication is for names only, never for addresses.
      if (addressError && !SSL_set_tlsext_host_name(tlsStream.native_handle(), url_.host.c_str()))
        return Fail("tls: cannot set the server name");
      // The context's verify_peer checks the certificate chain; this callback also requires the
      // certificate to match the host. It must be set before the handshake starts.
      tlsStream.set_verify_callback(ssl::host_name_verification(url_.host));
      tlsStream.async_handshake(ssl::stream_base::client, [self = Self()](const beast::error_code& error) {
        self->OnTlsHandshake(error);
      });
    } else {
      Handshake();
    }
  }

  void OnTlsHandshake(const beast::error_code& ec) {
    if (abandoned_) return Finish();
    if (ec) return Fail("tls handshake", ec);
    Handshake();
  }

  void Handshake() {
    // The web-socket stream keeps its own time-outs from here on.
    Lowest().expires_never();
    // These options must be in place before async_handshake, since the time-out and the request
    // decorator take effect during it.
    ws_->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
    ws_->read_message_max(static_cast<std::size_t>(maxMessageBytes_.load()));
    if (!subProtocols_.empty()) {
      std::string joined;
      // Builds one comma-separated header value: "a" and "b" become "a, b".
      for (const std::string& protocol : subProtocols_) joined += (joined.empty() ? "" : ", ") + protocol;
      // The decorator is kept by the stream and called while the request is being built, after
      // this function's locals may be gone, so it captures the text by value.
      ws_->set_option(websocket::stream_base::decorator(
          [joined](websocket::request_type& request) { request.set(beast::http::field::sec_websocket_protocol, joined); }));
    }
    ws_->async_handshake(url_.hostHeader, url_.target,
                         [self = Self()](const beast::error_code& error) { self->OnHandshake(error); });
  }

  void OnHandshake(const beast::error_code& ec) {
    if (abandoned_) return Finish();
    if (ec) return Fail("handshake", ec);
    Opened();
    if (closeRequested_) DoClose();
    Read();
  }

  // One read is always pending on an open connection. It also handles control frames and notices
  // the end of the connection, so OnRead must start the next one after every message.
  void Read() {
    ws_->async_read(buffer_, [self = Self()](const beast::error_code& ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(const beast::error_code& ec) {
    // A read still pending when Finish closed the socket completes here with an error, which must
    // not be reported again.
    if (finished_) return;
    if (ec) {
      // The end of an orderly close, from either side, is no failure.
      if (ec == websocket::error::closed || closeRequested_) return Finish();
      return Fail("read", ec);
    }
    WebSocketMessage message;
    // A flat_buffer holds the whole message in one contiguous block, so a single pointer and size
    // cover it.
    const auto data = buffer_.data();
    const auto* bytes = static_cast<const std::uint8_t*>(data.data());
    message.rawData.assign(bytes, bytes + data.size());
    if (ws_->got_text()) {
      message.kind = WebSocketFrameKind::Text;
      message.text.emplace(message.rawData.begin(), message.rawData.end());
    } else {
      message.kind = WebSocketFrameKind::Binary;
    }
    // Without this the next message would be appended to this one. The bytes were copied into the
    // message above, so they may go before delivery.
    buffer_.consume(buffer_.size());
    Deliver(message);
    Read();
  }

  // Before the open there is no web-socket session to close, so the attempt is cancelled; after
  // it, a close handshake is started. A repeated request does nothing.
  void StartClose() override {
    if (finished_ || closeRequested_) return;
    closeRequested_ = true;
    if (phase_.load() == Phase::Connecting) {
      // The attempt is abandoned: every pending step completes as aborted and ends it without an error.
      abandoned_ = true;
      resolver_.cancel();
      beast::error_code ignored;
      Lowest().socket().cancel(ignored);
      return;
    }
    phase_.store(Phase::Closing);
    // With a write under way, OnWrite calls DoClose instead: DoClose empties the queue, and its
    // front string is the memory being written.
    if (!writing_) DoClose();
  }

  // Texts still waiting are discarded. With three queued and the first being written when the
  // close arrives, the first is completed and the other two are dropped.
  void DoClose() {
    writes_.clear();
    ws_->async_close(websocket::close_code::normal, [self = Self()](const beast::error_code& ec) {
      // Normally the pending read ends the attempt; a close that failed ends it here.
      if (ec) self->Finish();
    });
  }

  // Only one write runs at a time; texts that arrive meanwhile wait in the queue and go out in the
  // order they were queued.
  void QueueWrite(std::string text) override {
    if (finished_ || phase_.load() != Phase::Open) return;
    writes_.push_back(std::move(text));
    if (!writing_) WriteNext();
  }

  void WriteNext() {
    writing_ = true;
    ws_->text(true);
    // The buffer only refers to the string, which must stay in place until OnWrite. Appending to a
    // deque does not move its existing elements, so new texts can be queued during the write.
    ws_->async_write(net::buffer(writes_.front()),
                     [self = Self()](const beast::error_code& ec, std::size_t) { self->OnWrite(ec); });
  }

  void OnWrite(const beast::error_code& ec) {
    writing_ = false;
    if (!writes_.empty()) writes_.pop_front();
    // A failed write breaks the connection: the pending read reports it.
    if (ec || finished_) return;
    if (closeRequested_) return DoClose();
    if (!writes_.empty()) WriteNext();
  }

  // Closing the socket makes pending operations complete with errors, and their handlers then
  // release the last references to the session. Errors from the close itself are ignored because
  // the attempt is already over.
  void CloseTransport() override {
    resolver_.cancel();
    beast::error_code ignored;
    Lowest().socket().close(ignored);
  }

  tcp::resolver resolver_;
  // Optional because the two stream types take different constructor arguments, so the constructor
  // body builds it; it is filled from then on.
  std::optional<Stream> ws_;
  beast::flat_buffer buffer_;
  // The front element is the text being written while writing_ is true; the rest wait.
  std::deque<std::string> writes_;
  bool writing_ = false;
};

}  // namespace

// The scheme picks the transport here, once for the life of the socket. An invalid address does
// not throw; it surfaces as an error callback after ConnectAsync.
WebSocket::WebSocket(std::string url, std::vector<std::string> subProtocols) : url_(std::move(url)) {
  ParsedUrl parsed = ParseUrl(url_);
  if (parsed.tls)
    session_ = std::make_shared<BeastSession<true>>(std::move(parsed), std::move(subProtocols));
  else
    session_ = std::make_shared<BeastSession<false>>(std::move(parsed), std::move(subProtocols));
}

// Handlers are cleared first so that the close started next is not reported to an owner that is
// going away. Neither call waits for the worker, so a callback already running may outlast this
// destructor.
WebSocket::~WebSocket() {
  session_->ClearHandlers();
  session_->Close();
}

void WebSocket::SetHandlers(Handlers handlers) { session_->SetHandlers(std::move(handlers)); }
void WebSocket::ClearHandlers() { session_->ClearHandlers(); }
void WebSocket::SetMaxMessageBytes(std::uint64_t bytes) { session_->SetMaxMessageBytes(bytes); }
void WebSocket::ConnectAsync() { session_->Connect(); }
void WebSocket::CloseAsync() { session_->Close(); }
bool WebSocket::SendText(std::string text) { return session_->Send(std::move(text)); }
bool WebSocket::IsAlive() const { return session_->IsAlive(); }
bool WebSocket::IsConnected() const { return session_->IsConnected(); }

}  // namespace platform
