// The only translation unit of the local server's own HTTP code that includes Boost.Beast.
#include "tools/localserver/LocalServer.h"

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "platform/crypto/Crypto.h"
#include "tools/localserver/LocalServerBeast.h"

namespace localserver {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// Header names compare without regard to ASCII case. The casts to unsigned char are needed because
// std::tolower is undefined for negative values, which a plain char can hold.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Cuts at the first "?" or "#": "/rest/a?x=1" gives "/rest/a". With neither present, find_first_of
// returns npos and substr keeps the whole target.
std::string PathOf(std::string_view target) { return std::string(target.substr(0, target.find_first_of("?#"))); }

// Scripts and responders are keyed with a leading slash, as request targets carry one, so "rest/a"
// and "/rest/a" name the same entry. Nothing else is normalised: a trailing slash or different
// case makes another key.
std::string NormalPath(std::string path) {
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ScriptedAnswer ScriptedAnswer::Json(std::string_view text, int status) {
  return Text("application/json; charset=utf-8", text, status);
}

ScriptedAnswer ScriptedAnswer::Binary(std::vector<std::uint8_t> bytes, int status) {
  ScriptedAnswer answer;
  answer.status = status;
  answer.headers.push_back({"Content-Type", "application/tovformat"});
  answer.body = std::move(bytes);
  return answer;
}

// An empty content type sends no Content-Type header at all. Handle then also leaves the body
// unencrypted, since it goes by that header.
ScriptedAnswer ScriptedAnswer::Text(std::string_view contentType, std::string_view text, int status) {
  ScriptedAnswer answer;
  answer.status = status;
  if (!contentType.empty()) answer.headers.push_back({"Content-Type", std::string(contentType)});
  answer.body.assign(text.begin(), text.end());
  return answer;
}

// Serve drops the connection before writing anything for this fault, and the request is recorded
// with status 0.
ScriptedAnswer ScriptedAnswer::CloseWithoutAnswer() {
  ScriptedAnswer answer;
  answer.fault = Fault::Close;
  return answer;
}

// Keeps the given answer's status, headers and body but announces declaredLength as the
// Content-Length. It must exceed the body size for the client to be left waiting for bytes: a body
// of 10 with 50 declared ends 40 bytes early.
ScriptedAnswer ScriptedAnswer::CutShort(ScriptedAnswer answer, std::size_t declaredLength) {
  answer.fault = Fault::CutShort;
  answer.declaredLength = declaredLength;
  return answer;
}

std::string RecordedRequest::Path() const { return PathOf(target); }

// The first pair with this name wins. Names are compared as sent, without decoding; only the value
// is decoded. A name without "=" gives an empty string, whereas a missing name gives nullopt.
std::optional<std::string> RecordedRequest::QueryValue(std::string_view name) const {
  auto question = target.find('?');
  if (question == std::string::npos) return std::nullopt;
  std::string_view query = std::string_view(target).substr(question + 1);
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // The rest of the query is set before the name test, so the continue below moves on to the
    // next pair and the loop ends after the last one.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    auto eq = pair.find('=');
    if (pair.substr(0, eq) != name) continue;
    std::string_view raw = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      int high = 0;
      int low = 0;
      auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
      };
      // Both digits must exist and be hex, otherwise the "%" is kept as it stands. For "%2F", high
      // is 2 and low is 15, so 2 * 16 + 15 = 47 is pushed, which is "/", and i skips the two
      // digits. A "+" is not turned into a space.
      if (raw[i] == '%' && i + 2 < raw.size() && (high = hex(raw[i + 1])) >= 0 && (low = hex(raw[i + 2])) >= 0) {
        value.push_back(static_cast<char>(high * 16 + low));
        i += 2;
      } else {
        value.push_back(raw[i]);
      }
    }
    return value;
  }
  return std::nullopt;
}

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& header : headers) {
    if (SameName(header.name, name)) return header.value;
  }
  return std::nullopt;
}

std::size_t RecordedRequest::HeaderCount(std::string_view name) const {
  return static_cast<std::size_t>(
      std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.name, name); }));
}

struct LocalServer::Impl {
  Options options;
  // Guards scripts, responders, requests and upgrade. It is also the mutex of `changed`, which is
  // signalled both for a newly recorded request and for stopping.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, std::deque<ScriptedAnswer>> scripts;
  std::map<std::string, Responder> responders;

  // Returns a copy, so that Handle calls the responder with the mutex released. A responder may
  // therefore call Script or Requests on the same server without deadlock, and may still be
  // running after ClearScripts. An empty Responder means none is registered.
  Responder ResponderFor(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto found = responders.find(path);
    return found == responders.end() ? Responder() : found->second;
  }
  std::vector<RecordedRequest> requests;
  UpgradeHandler upgrade;

  // Accept, read and write are blocking calls on their own threads, so no event loop is run here
  // for them.
  asio::io_context io;
  tcp::acceptor acceptor{io};
  // Stays set after Stop, so that a later Start can bind the same port when the options name none.
  std::uint16_t port = 0;
  // Atomic because the loops read it without a lock. Stop still writes it under `mutex`, for the
  // sake of the waiters on `changed`.
  std::atomic<bool> stopping{false};
  std::atomic<std::uint64_t> connectionCount{0};
  bool started = false;
  std::thread acceptThread;
  struct Connection {
    std::thread thread;
    // Shared between the connection's thread, which sets it as its last step, and the accept loop,
    // which joins only threads that have set it and so does not block on a live connection.
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Connection> connections;  // accept thread and Stop only
  // Guards openSockets, the descriptors Stop may shut down. A descriptor must leave the set before
  // its socket is closed or handed over.
  std::mutex socketsMutex;
  std::set<int> openSockets;

  void AcceptLoop(LocalServer& owner);
  void Serve(LocalServer& owner, tcp::socket socket, std::uint64_t connection);
  // Waits for the delay; false when the server stops meanwhile.
  bool Delay(std::chrono::milliseconds delay) const {
    if (delay.count() <= 0) return !stopping;
    // The wait releases the mutex, so a delayed answer does not hold up other connections.
    // wait_for returns the predicate: true means stopping, hence the negation.
    std::unique_lock lock(mutex);
    return !changed.wait_for(lock, delay, [this] { return stopping.load(); });
  }
};

// Without a configured session id, each server gets a random one of 16 bytes written as hex.
LocalServer::LocalServer(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (impl_->options.sessionId.empty()) {
    impl_->options.sessionId = platform::crypto::ToHex(platform::crypto::SecureRandomBytes(16));
  }
}

// The accept and connection threads use this object and its Impl, so they must be joined before
// either goes away.
LocalServer::~LocalServer() { Stop(); }

void LocalServer::Start() {
  Impl& impl = *impl_;
  if (impl.started) return;
  // Started again after Stop: the same port, so clients that knew the server reach it again.
  const std::uint16_t port = impl.options.port != 0 ? impl.options.port : impl.port;
  // Must be cleared before the accept thread starts, or after a restart its loop would end at
  // once.
  impl.stopping = false;
  boost::system::error_code error;
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
  impl.acceptor.open(endpoint.protocol(), error);
  // Has to be set before bind. It lets a restarted server take its port again while old
  // connections on it are still in TIME_WAIT.
  if (!error) impl.acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) impl.acceptor.bind(endpoint, error);
  if (!error) impl.acceptor.listen(asio::socket_base::max_listen_connections, error);
  // The acceptor is closed before throwing, and `started` is still false, so Start can be tried
  // again.
  if (error) {
    boost::system::error_code ignored;
    impl.acceptor.close(ignored);
    throw std::runtime_error("LocalServer: cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                             error.message());
  }
  // With port 0 the system picks a free port, so the real number has to be read back from the
  // bound socket.
  impl.port = impl.acceptor.local_endpoint().port();
  impl.started = true;
  impl.acceptThread = std::thread([this] { impl_->AcceptLoop(*this); });
}

void LocalServer::Stop() {
  Impl& impl = *impl_;
  if (!impl.started) return;
  {
    // Changing the flag under the mutex prevents a lost wake-up: otherwise Delay could test the
    // flag, then miss the notification sent before it began to wait, and sleep out its full delay.
    std::lock_guard lock(impl.mutex);
    impl.stopping = true;
  }
  impl.changed.notify_all();
  // shutdown() wakes the blocking accept and reads from other threads, where closing could race them.
  ::shutdown(impl.acceptor.native_handle(), SHUT_RDWR);
  {
    std::lock_guard lock(impl.socketsMutex);
    for (int fd : impl.openSockets) ::shutdown(fd, SHUT_RDWR);
  }
  // The accept thread goes first because it adds to and erases from `connections`. Once it is
  // joined, the list can be walked without a lock.
  if (impl.acceptThread.joinable()) impl.acceptThread.join();
  for (auto& connection : impl.connections) {
    if (connection.thread.joinable()) connection.thread.join();
  }
  impl.connections.clear();
  boost::system::error_code ignored;
  impl.acceptor.close(ignored);
  impl.started = false;
}

std::uint16_t LocalServer::port() const { return impl_->port; }
std::string LocalServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }
const std::string& LocalServer::sessionId() const { return impl_->options.sessionId; }

// Appends to the path's queue. Answers are used in order and the last one repeats: after scripting
// A and then B, requests get A, B, B and so on.
void LocalServer::Script(std::string path, ScriptedAnswer answer) {
  std::lock_guard lock(impl_->mutex);
  impl_->scripts[NormalPath(std::move(path))].push_back(std::move(answer));
}

void LocalServer::ScriptOnly(std::string path, ScriptedAnswer answer) {
  std::lock_guard lock(impl_->mutex);
  auto& queue = impl_->scripts[NormalPath(std::move(path))];
  queue.clear();
  queue.push_back(std::move(answer));
}

// The path below the folder, without its extension, becomes the request path: "rest/login.json"
// answers "/rest/login". A folder that cannot be opened gives 0. Files differing only in extension
// share one path, where the one visited last replaces the other, though both are counted.
int LocalServer::LoadFolder(const std::filesystem::path& folder) {
  int loaded = 0;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const auto& file = it->path();
    std::string extension = file.extension().string();
    if (extension != ".json" && extension != ".bin") continue;
    std::filesystem::path relative = std::filesystem::relative(file, folder);
    relative.replace_extension();
    std::vector<std::uint8_t> bytes = ReadFile(file);
    ScriptedAnswer answer = extension == ".bin" ? ScriptedAnswer::Binary(std::move(bytes))
                                                : ScriptedAnswer::Json(std::string(bytes.begin(), bytes.end()));
    ScriptOnly(relative.generic_string(), std::move(answer));
    ++loaded;
  }
  return loaded;
}

void LocalServer::Respond(std::string path, Responder responder) {
  std::lock_guard lock(impl_->mutex);
  impl_->responders[NormalPath(std::move(path))] = std::move(responder);
}

void LocalServer::ClearScripts() {
  std::lock_guard lock(impl_->mutex);
  impl_->scripts.clear();
  impl_->responders.clear();
}

std::vector<RecordedRequest> LocalServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

// The argument must not carry a query, since it is compared with the path alone. Requests()
// returns a copy, so its elements can be moved out without touching the record.
std::vector<RecordedRequest> LocalServer::RequestsTo(std::string_view path) const {
  std::string wanted = NormalPath(std::string(path));
  std::vector<RecordedRequest> matching;
  for (auto& request : Requests()) {
    if (request.Path() == wanted) matching.push_back(std::move(request));
  }
  return matching;
}

void LocalServer::ClearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}

// Counts everything recorded since the last ClearRequests, not just what arrives during the call.
// Requests are recorded before their answer is written, so a true result does not mean that the
// client has its answer yet.
bool LocalServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->requests.size() >= count; });
}

// Decides the answer in this order: a 403 for a wrong signature, then a responder, then the
// scripted queue, then a 404. Afterwards it adds cookie, signature and encryption for paths under
// "/rest/", and records the request. It runs on the connection's thread, so several calls can
// overlap.
LocalServer::Reply LocalServer::Handle(RecordedRequest& request) {
  Impl& impl = *impl_;
  const Secrets& secrets = impl.options.secrets;
  Reply reply;
  const std::string path = request.Path();
  std::string nonce = request.Header("r").value_or(std::string());

  std::string plain = request.BodyText();
  bool signatureOk = true;
  if (request.method == "POST") {
    if (impl.options.encryption) {
      try {
        auto bytes = platform::crypto::AesCbcDecrypt(request.body, secrets.aesKey, secrets.aesIv,
                                                     platform::crypto::AesPadding::Zero);
        // Zero padding leaves the original length unknown, so trailing zero bytes are stripped to
        // recover the text the client signed.
        plain.assign(bytes.begin(), bytes.end());
        while (!plain.empty() && plain.back() == '\0') plain.pop_back();
      } catch (const std::exception&) {
        // A body that cannot be decrypted counts as wrongly signed. With checkSignatures off it is
        // still answered, and `plain` keeps the body as received.
        signatureOk = false;
      }
    }
    auto sig = request.Header("sig");
    // The hash covers the plain text, not the encrypted body, together with the nonce from the
    // request. The comparison below is exact, so the client's hex digits must match Md5Hex in case
    // too.
    std::string expected = platform::crypto::Md5Hex(secrets.requestSignaturePrefix + plain +
                                                    secrets.requestSignatureInfix + nonce);
    signatureOk = !impl.options.checkSignatures || (signatureOk && sig && *sig == expected);
  }

  if (!signatureOk) {
    reply.answer = ScriptedAnswer::Text("text/plain", "wrong signature", 403);
  } else if (Responder responder = impl.ResponderFor(path)) {
    // A responder reads the body as the client wrote it, also when it came encrypted.
    RecordedRequest readable = request;
    readable.body.assign(plain.begin(), plain.end());
    reply.answer = responder(readable);
  } else {
    std::lock_guard lock(impl.mutex);
    auto found = impl.scripts.find(path);
    if (found == impl.scripts.end() || found->second.empty()) {
      reply.answer = ScriptedAnswer::Text("text/plain", "no scripted answer for " + path, 404);
    } else {
      // A copy is taken, so the headers and encryption added below do not alter the scripted
      // answer, which may be served again.
      reply.answer = found->second.front();
      if (found->second.size() > 1) found->second.pop_front();
    }
  }

  ScriptedAnswer& answer = reply.answer;
  // This also applies to the 403 and 404 answers made above, so a client without the session
  // cookie receives it even with an error.
  if (answer.fault != ScriptedAnswer::Fault::Close && path.starts_with("/rest/")) {
    const std::string cookie = "JSESSIONID=" + impl.options.sessionId;
    auto sent = request.Header("Cookie");
    if (!sent || sent->find(cookie) == std::string::npos) {
      answer.headers.push_back({"Set-Cookie", cookie + "; Path=/; HttpOnly"});
    }
    // Only answers whose Content-Type begins with "application/json" are signed and encrypted;
    // those made by Binary go out as they are.
    auto type = std::find_if(answer.headers.begin(), answer.headers.end(),
                             [](const auto& h) { return SameName(h.name, "Content-Type"); });
    bool json = type != answer.headers.end() && type->value.starts_with("application/json");
    if (impl.options.encryption && json && !answer.body.empty()) {
      std::string text(answer.body.begin(), answer.body.end());
      // Signed before the body is replaced by its encrypted form: the signature covers the plain
      // text and reuses the nonce of the request.
      if (answer.sign) {
        answer.headers.push_back({"SIG", platform::crypto::Md5Hex(secrets.answerSignaturePrefix + text +
                                                                  secrets.answerSignatureInfix + nonce)});
      }
      answer.body = platform::crypto::AesCbcEncrypt(answer.body, secrets.aesKey, secrets.aesIv,
                                                    platform::crypto::AesPadding::Zero);
    }
  }
  request.answeredStatus = answer.fault == ScriptedAnswer::Fault::Close ? 0 : answer.status;
  {
    // Recorded with the body as it arrived, encrypted or not. The lock is taken afresh here
    // because the responder ran without it.
    std::lock_guard lock(impl.mutex);
    impl.requests.push_back(request);
  }
  impl.changed.notify_all();
  return reply;
}

void LocalServer::Impl::AcceptLoop(LocalServer& owner) {
  while (!stopping) {
    boost::system::error_code error;
    tcp::socket socket(io);
    acceptor.accept(socket, error);
    // Tested before the error, because the shutdown in Stop makes accept fail, and `continue` is
    // meant for errors while the server is still running.
    if (stopping) break;
    if (error) continue;
    // Reap the connections that have ended.
    std::erase_if(connections, [](Connection& connection) {
      if (!connection.done->load()) return false;
      connection.thread.join();
      return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Numbers start at 1 and carry on across a restart. Requests sharing a number came over the
    // same connection, which lets a caller see whether it was reused.
    const std::uint64_t connection = ++connectionCount;
    // The lambda is mutable because the socket it owns is moved on into Serve.
    connections.push_back({std::thread([this, &owner, done, connection, socket = std::move(socket)]() mutable {
                             Serve(owner, std::move(socket), connection);
                             done->store(true);
                           }),
                           done});
  }
}

void LocalServer::Impl::Serve(LocalServer& owner, tcp::socket socket, std::uint64_t connection) {
  const int fd = socket.native_handle();
  {
    std::lock_guard lock(socketsMutex);
    // Stop sets `stopping` before it takes socketsMutex. So either this test sees the flag, or the
    // descriptor is already in the set when Stop walks it; no connection is left blocked in a
    // read.
    if (stopping) return;
    openSockets.insert(fd);
  }
  auto forget = [&] {
    std::lock_guard lock(socketsMutex);
    openSockets.erase(fd);
  };
  // Lives across the loop because a read may take in bytes of the next request, which the
  // following read must find here.
  boost::beast::flat_buffer buffer;
  try {
    while (!stopping) {
      UpgradeRequest in;
      boost::system::error_code error;
      http::read(socket, buffer, in, error);
      if (error) break;
      RecordedRequest request;
      request.method = std::string(in.method_string());
      request.target = std::string(in.target());
      for (const auto& field : in) request.headers.push_back({std::string(field.name_string()), std::string(field.value())});
      request.body = in.body();
      request.connection = connection;

      UpgradeHandler handler;
      // Without a handler installed, an upgrade request is answered like an ordinary one through
      // Handle.
      if (boost::beast::websocket::is_upgrade(in)) {
        std::lock_guard lock(mutex);
        handler = upgrade;
      }
      if (handler) {
        request.answeredStatus = 101;
        {
          std::lock_guard lock(mutex);
          // Handle is bypassed on this path, so the request is recorded here, before the handler
          // runs, with status 101 whatever the handler then does.
          requests.push_back(request);
        }
        changed.notify_all();
        // The socket now belongs to the handler, which may close it, so Stop must no longer touch
        // the descriptor. Stop still joins this thread and therefore waits until the handler
        // returns.
        forget();
        handler(std::move(socket), std::move(in));
        return;
      }

      Reply reply = owner.Handle(request);
      // The request is already recorded at this point, so the delay holds back only the answer. A
      // stop during the delay closes the connection unanswered.
      if (!Delay(reply.answer.delay)) break;
      if (reply.answer.fault == ScriptedAnswer::Fault::Close) break;
      http::response<http::vector_body<std::uint8_t>> out;
      out.version(in.version());
      out.result(static_cast<unsigned>(reply.answer.status));
      // insert, unlike set, keeps headers of the same name side by side, so an answer can carry
      // several Set-Cookie lines.
      for (const auto& header : reply.answer.headers) out.insert(header.name, header.value);
      out.keep_alive(in.keep_alive());
      if (reply.answer.fault == ScriptedAnswer::Fault::CutShort) {
        // The header promises more than the body holds; the close leaves the client short.
        out.content_length(reply.answer.declaredLength);
        // The header is written on its own and the body as raw bytes, so that the declared length
        // stays as given and is not matched to the body.
        http::response_serializer<http::vector_body<std::uint8_t>> head(out);
        http::write_header(socket, head, error);
        if (!error) asio::write(socket, asio::buffer(reply.answer.body), error);
        break;
      }
      out.body() = std::move(reply.answer.body);
      if (reply.answer.chunked) {
        out.chunked(true);
      } else {
        // Sets the Content-Length from the body, so it has to come after the body is moved in.
        out.prepare_payload();
      }
      http::write(socket, out, error);
      if (error || !out.keep_alive()) break;
    }
  } catch (const std::exception&) {
    // A malformed request or a broken connection ends this connection only.
  }
  // Before the close: once closed, the system may give the same descriptor number to a new
  // connection, whose entry would then be erased or shut down by mistake.
  forget();
  boost::system::error_code ignored;
  socket.shutdown(tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
}

// Reaches into the server's Impl on behalf of the free function below. The handler applies to
// upgrade requests read from then on; a connection already handed over keeps the copy it took. An
// empty handler turns upgrades off again.
struct UpgradeAccess {
  static void Set(LocalServer& server, UpgradeHandler handler) {
    std::lock_guard lock(server.impl_->mutex);
    server.impl_->upgrade = std::move(handler);
  }
};

void SetUpgradeHandler(LocalServer& server, UpgradeHandler handler) { UpgradeAccess::Set(server, std::move(handler)); }

}  // namespace localserver
