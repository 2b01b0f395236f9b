/*
 * Runs a Boost.Beast WebSocket server on one background thread and lets other threads watch and
 * steer it. Calls that act on a socket post their work to that thread, so sockets need no lock
 * once it runs; stopping and resuming also wait for the outcome. The results callers read back sit
 * under one mutex, with one condition variable to wake waiters. Each accepted socket moves into a
 * connection object that reads the HTTP request, refuses or completes the handshake, then reads
 * frames until an error ends it.
 */
#include "tools/localserver/WebSocketEndpoint.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace localserver {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

}  // namespace

// Holds the io_context, its thread, the listening socket and the shared results. StopListening and
// ResumeListening block until the network thread has made progress, so calling them from a handler
// on that thread would stall it until their time-out.
class WebSocketEndpoint::Impl {
 public:
  class Connection;

  // Port 0 lets the system choose, and the real number is read back after the bind. The first
  // accept is set up before the thread starts, so port_ and the acceptor are complete when
  // handlers begin to run. A failing bind or listen throws from here.
  Impl() : acceptor_(io_) {
    const tcp::endpoint where(net::ip::make_address("127.0.0.1"), 0);
    acceptor_.open(where.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(where);
    acceptor_.listen();
    port_ = acceptor_.local_endpoint().port();
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }

  // The acceptor is closed on the network thread because it must not be used from two threads at
  // once. Without stop(), work_ would keep run() from returning and the join would hang. Handlers
  // still pending do not run; they are destroyed with io_.
  ~Impl() {
    net::post(io_, [this] {
      beast::error_code ignored;
      acceptor_.close(ignored);
      io_.stop();
    });
    thread_.join();
  }

  void Accept();
  void StopListening() {
    net::post(io_, [this] {
      beast::error_code ignored;
      acceptor_.close(ignored);
    });
    // Once this returns, a connect must be refused: wait for the close to have happened.
    std::unique_lock lock(mutex_);
    // Closing makes the pending accept complete with an error, and that handler sets stopped_.
    // When listening has already stopped, the flag is still true and this returns at once.
    changed_.wait_for(lock, std::chrono::seconds(5), [this] { return stopped_; });
  }

  // Listens again on the port it had.
  void ResumeListening() {
    net::post(io_, [this] {
      // An acceptor that is still open is left alone, since a second Accept() would run two accept
      // loops; the caller is woken all the same.
      if (!acceptor_.is_open()) {
        const tcp::endpoint where(net::ip::make_address("127.0.0.1"), port_);
        beast::error_code error;
        acceptor_.open(where.protocol(), error);
        // Connections accepted earlier may still be open on this port, and without address reuse
        // they could make the bind fail.
        if (!error) acceptor_.set_option(net::socket_base::reuse_address(true), error);
        if (!error) acceptor_.bind(where, error);
        if (!error) acceptor_.listen(net::socket_base::max_listen_connections, error);
        // A failed step leaves the acceptor closed, so stopped_ stays true and a later call can
        // try again.
        if (error) {
          beast::error_code ignored;
          acceptor_.close(ignored);
        } else {
          Accept();
        }
      }
      {
        std::lock_guard lock(mutex_);
        // Cleared on success so that the next StopListening waits for its own close instead of
        // seeing the flag of the last one.
        stopped_ = !acceptor_.is_open();
        resumed_ = true;
      }
      changed_.notify_all();
    });
    // Once this returns, a connect must be accepted: wait for the listening socket to be back.
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [this] { return resumed_; });
    // Reset under the same lock, so the next call waits for its own handler.
    resumed_ = false;
  }

  // Searches from the back because connections are appended as their handshakes complete. The
  // returned shared_ptr keeps the connection alive until the work posted with it has run.
  std::shared_ptr<Connection> Newest() {
    std::lock_guard lock(mutex_);
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
      if (auto connection = it->lock()) return connection;
    return nullptr;
  }

  // The predicate runs with mutex_ held: it reads the shared fields directly and must not call
  // members that lock, which would deadlock.
  template <class Predicate>
  bool WaitFor(std::chrono::milliseconds limit, Predicate predicate) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, predicate);
  }

  // Declared first and so destroyed last: the acceptor must go before its io_context.
  net::io_context io_;
  // Keeps the thread running while nothing listens and no connection is open, so the endpoint can listen
  // again.
  net::executor_work_guard<net::io_context::executor_type> work_{io_.get_executor()};
  tcp::acceptor acceptor_;
  // Written once, before the thread starts, which is why it is read without the lock.
  std::uint16_t port_ = 0;
  std::thread thread_;

  // Guards the fields below it; changed_ is notified after they change, apart from decline_, which
  // no one waits for.
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool decline_ = false;
  bool stopped_ = false;
  bool resumed_ = false;
  int accepted_ = 0;
  int declined_ = 0;
  std::vector<std::string> targets_;
  std::vector<std::string> texts_;
  // Weak, so that the list does not keep connections alive; their pending operations do. Entries
  // are in handshake order.
  std::vector<std::weak_ptr<Connection>> open_;
};

// One accepted socket. Its members run on the network thread, so the write queue and flags need no
// lock. Each pending operation's handler holds a shared_ptr to it, and the object goes away when
// the last one is done.
class WebSocketEndpoint::Impl::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Impl& owner, tcp::socket socket) : owner_(owner), ws_(std::move(socket)) {}

  void Start() {
    http::async_read(ws_.next_layer(), buffer_, request_,
                     [self = shared_from_this()](const beast::error_code& ec, std::size_t) { self->OnRequest(ec); });
  }

  // Beast allows one write at a time, so frames wait here. With a, b and c queued in a row, a is
  // sent at once, and its completion removes it and starts b, then c.
  void Queue(bool binary, std::string data) {
    writes_.emplace_back(binary, std::move(data));
    if (!writing_) WriteNext();
  }

  // A close waits for the frame being written and then goes out from its completion; frames queued
  // behind that one are not sent. Repeated calls do nothing.
  void Close() {
    if (closing_) return;
    closing_ = true;
    if (!writing_) DoClose();
  }

  // Closing the socket makes the pending read fail, and OnRead then takes the connection off the
  // open list.
  void Drop() {
    beast::error_code ignored;
    ws_.next_layer().socket().shutdown(tcp::socket::shutdown_both, ignored);
    ws_.next_layer().socket().close(ignored);
  }

 private:
  void OnRequest(const beast::error_code& ec) {
    if (ec) return;
    bool decline = false;
    {
      std::lock_guard lock(owner_.mutex_);
      decline = owner_.decline_;
    }
    // A plain HTTP request is refused as well and counts as declined, even with decline_ off.
    if (decline || !websocket::is_upgrade(request_)) {
      response_ = {http::status::forbidden, request_.version()};
      response_.set(http::field::content_type, "text/plain");
      response_.body() = "refused";
      response_.prepare_payload();
      response_.keep_alive(false);
      // response_ is a member because it must outlive this write. The count rises once the write
      // has ended, whether or not it succeeded.
      http::async_write(ws_.next_layer(), response_,
                        [self = shared_from_this()](const beast::error_code&, std::size_t) {
                          {
                            std::lock_guard lock(self->owner_.mutex_);
                            ++self->owner_.declined_;
                          }
                          self->owner_.changed_.notify_all();
                          self->Drop();
                        });
      return;
    }
    ws_.async_accept(request_, [self = shared_from_this()](const beast::error_code& error) { self->OnAccept(error); });
  }

  void OnAccept(const beast::error_code& ec) {
    if (ec) return;
    {
      // Count, target and list entry change under one lock, so a waiter that sees the new count
      // also finds its target.
      std::lock_guard lock(owner_.mutex_);
      ++owner_.accepted_;
      owner_.targets_.push_back(std::string(request_.target()));
      owner_.open_.push_back(weak_from_this());
    }
    owner_.changed_.notify_all();
    Read();
  }

  void Read() {
    // async_read appends to the buffer, so without this a text would begin with the previous
    // frame's bytes.
    buffer_.clear();
    ws_.async_read(buffer_, [self = shared_from_this()](const beast::error_code& ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(const beast::error_code& ec) {
    // A client's close, a lost connection, and our own close or drop all end here.
    if (ec) {
      Forget();
      return;
    }
    if (ws_.got_text()) {
      {
        std::lock_guard lock(owner_.mutex_);
        owner_.texts_.push_back(beast::buffers_to_string(buffer_.data()));
      }
      owner_.changed_.notify_all();
    }
    Read();
  }

  void WriteNext() {
    writing_ = true;
    // The stream keeps this setting between messages, so it is set anew for each frame. The
    // deque's front stays in place until the write completes, even when more frames are appended.
    ws_.binary(writes_.front().first);
    ws_.async_write(net::buffer(writes_.front().second),
                    [self = shared_from_this()](const beast::error_code& ec, std::size_t) {
                      self->writing_ = false;
                      self->writes_.pop_front();
                      if (ec) return;
                      if (self->closing_) return self->DoClose();
                      if (!self->writes_.empty()) self->WriteNext();
                    });
  }

  void DoClose() {
    ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](const beast::error_code&) {});
  }

  void Forget() {
    {
      std::lock_guard lock(owner_.mutex_);
      // Also clears entries whose connection has already gone.
      std::erase_if(owner_.open_, [this](const std::weak_ptr<Connection>& entry) {
        auto connection = entry.lock();
        return !connection || connection.get() == this;
      });
    }
    owner_.changed_.notify_all();
  }

  Impl& owner_;
  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  std::deque<std::pair<bool, std::string>> writes_;
  bool writing_ = false;
  bool closing_ = false;
};

void WebSocketEndpoint::Impl::Accept() {
  // Each async_accept takes one connection, so the handler arms the next. An error ends the chain,
  // and ResumeListening starts a new one.
  acceptor_.async_accept([this](const beast::error_code& ec, tcp::socket socket) {
    if (ec) {
      // The acceptor was closed (stop listening, or the end of the endpoint).
      {
        std::lock_guard lock(mutex_);
        stopped_ = true;
      }
      changed_.notify_all();
      return;
    }
    std::make_shared<Connection>(*this, std::move(socket))->Start();
    Accept();
  });
}

WebSocketEndpoint::WebSocketEndpoint() : impl_(std::make_shared<Impl>()) {}

WebSocketEndpoint::~WebSocketEndpoint() = default;

std::uint16_t WebSocketEndpoint::port() const {
  return impl_->port_;
}

std::string WebSocketEndpoint::Url(std::string_view path) const {
  return "ws://127.0.0.1:" + std::to_string(impl_->port_) + std::string(path);
}

void WebSocketEndpoint::SetDeclineHandshakes(bool on) {
  std::lock_guard lock(impl_->mutex_);
  impl_->decline_ = on;
}

void WebSocketEndpoint::StopListening() {
  impl_->StopListening();
}

void WebSocketEndpoint::ResumeListening() {
  impl_->ResumeListening();
}

int WebSocketEndpoint::AcceptedCount() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->accepted_;
}

int WebSocketEndpoint::OpenCount() const {
  std::lock_guard lock(impl_->mutex_);
  int count = 0;
  for (const auto& entry : impl_->open_)
    if (!entry.expired()) ++count;
  return count;
}

int WebSocketEndpoint::DeclinedCount() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->declined_;
}

std::vector<std::string> WebSocketEndpoint::Targets() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->targets_;
}

std::vector<std::string> WebSocketEndpoint::Texts() const {
  std::lock_guard lock(impl_->mutex_);
  return impl_->texts_;
}

// True means the frame was handed to the network thread, not that it was sent.
bool WebSocketEndpoint::PushText(std::string text) {
  auto connection = impl_->Newest();
  if (!connection) return false;
  net::post(impl_->io_, [connection, text = std::move(text)]() mutable { connection->Queue(false, std::move(text)); });
  return true;
}

bool WebSocketEndpoint::PushBinary(std::vector<std::uint8_t> bytes) {
  auto connection = impl_->Newest();
  if (!connection) return false;
  std::string data(bytes.begin(), bytes.end());
  net::post(impl_->io_, [connection, data = std::move(data)]() mutable { connection->Queue(true, std::move(data)); });
  return true;
}

bool WebSocketEndpoint::CloseNewest() {
  auto connection = impl_->Newest();
  if (!connection) return false;
  net::post(impl_->io_, [connection] { connection->Close(); });
  return true;
}

bool WebSocketEndpoint::DropNewest() {
  auto connection = impl_->Newest();
  if (!connection) return false;
  net::post(impl_->io_, [connection] { connection->Drop(); });
  return true;
}

bool WebSocketEndpoint::WaitForAccepted(int count, std::chrono::milliseconds limit) const {
  return impl_->WaitFor(limit, [&] { return impl_->accepted_ >= count; });
}

// Needs an exact match, so it can also wait for connections to go: a count of 0 returns once the
// last has ended.
bool WebSocketEndpoint::WaitForOpen(int count, std::chrono::milliseconds limit) const {
  return impl_->WaitFor(limit, [&] {
    int open = 0;
    for (const auto& entry : impl_->open_)
      if (!entry.expired()) ++open;
    return open == count;
  });
}

bool WebSocketEndpoint::WaitForTexts(std::size_t count, std::chrono::milliseconds limit) const {
  return impl_->WaitFor(limit, [&] { return impl_->texts_.size() >= count; });
}

}  // namespace localserver
