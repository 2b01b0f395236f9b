#pragma once
// The scripted local server: HTTP on 127.0.0.1 for tests and for running the client without a real server.
// It serves the server list (GET) and the REST paths from scripted answers, checks each POST's "sig" with
// the shared fixed texts (403 on a missing or wrong one), issues "JSESSIONID" to requests without the
// current session, can drop a connection without an answer, cut an answer short of the length it declares,
// send an answer without a length (chunked) or delay an answer, and records every request with the
// connection it came on.
//
// Answers are scripted per path (the target without its query). A path holds a queue: each request takes
// the front answer, and the last one stays for every later request. A path without answers gets 404.
// With encryption on, POST bodies are deciphered before the signature check and JSON answers are
// enciphered and signed with "SIG". Thread-safe; the network runs on the server's own threads.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localserver {

struct Field {
  std::string name;
  std::string value;
};

struct ScriptedAnswer {
  enum class Fault {
    None,
    // The connection is closed without an answer.
    Close,
    // The status and headers go out with "Content-Length: <declaredLength>", then the body (shorter than
    // that), then the connection is closed.
    CutShort,
  };

  int status = 200;
  std::vector<Field> headers;
  std::vector<std::uint8_t> body;
  Fault fault = Fault::None;
  // Waited before answering (or before closing).
  std::chrono::milliseconds delay{0};
  // With encryption on: whether the enciphered JSON answer carries "SIG".
  bool sign = true;
  // The length that CutShort declares.
  std::size_t declaredLength = 0;
  // The body in chunks, without "Content-Length".
  bool chunked = false;

  static ScriptedAnswer Json(std::string_view text, int status = 200);
  static ScriptedAnswer Binary(std::vector<std::uint8_t> bytes, int status = 200);
  static ScriptedAnswer Text(std::string_view contentType, std::string_view text, int status = 200);
  static ScriptedAnswer CloseWithoutAnswer();
  // The answer as it stands, declared `declaredLength` bytes long and cut off after its body.
  static ScriptedAnswer CutShort(ScriptedAnswer answer, std::size_t declaredLength);
};

struct RecordedRequest {
  std::string method;
  // As sent, with the query.
  std::string target;
  std::vector<Field> headers;
  std::vector<std::uint8_t> body;
  // The status answered (0 when the connection was closed without one).
  int answeredStatus = 0;
  // The server's serial number of the connection the request came on (1, 2, ...): requests that share a
  // number came over one kept-alive connection.
  std::uint64_t connection = 0;

  std::string Path() const;
  // The value of the query parameter, percent-decoded ("+" stays as it is); none when absent.
  std::optional<std::string> QueryValue(std::string_view name) const;
  std::string BodyText() const { return std::string(body.begin(), body.end()); }
  // First value, the name compared without regard to case.
  std::optional<std::string> Header(std::string_view name) const;
  std::size_t HeaderCount(std::string_view name) const;
};

struct Secrets {
  std::string requestSignaturePrefix;
  std::string requestSignatureInfix;
  std::string answerSignaturePrefix;
  std::string answerSignatureInfix;
  std::vector<std::uint8_t> aesKey;
  std::vector<std::uint8_t> aesIv;
};

struct Options {
  // 0 picks a free port.
  std::uint16_t port = 0;
  Secrets secrets;
  // Requests and answers enciphered, answers signed.
  bool encryption = false;
  // Off: POSTs are answered whatever their "sig" (for tests of the bare HTTP client).
  bool checkSignatures = true;
  // The id handed out in "Set-Cookie: JSESSIONID=..."; empty: a random one.
  std::string sessionId;
  // Where the server list is served (GET).
  std::string serverListPath = "/servers";
};

class LocalServer {
 public:
  // The default port of scripts/run, which the shipped ProjectConfig addresses.
  static constexpr std::uint16_t kDefaultPort = 8080;

  explicit LocalServer(Options options);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Binds 127.0.0.1 and starts serving; throws std::runtime_error when the port cannot be bound. Started
  // again after Stop, it listens on the port it had, with its scripts, records and session id: a server
  // that went away and came back.
  void Start();
  // Closes every connection and joins the threads; connections are refused until the next Start.
  // Idempotent; the destructor calls it.
  void Stop();

  std::uint16_t port() const;
  // "http://127.0.0.1:<port>/": the lobby server address that reaches "rest/..." paths.
  std::string BaseUrl() const;
  const std::string& sessionId() const;

  // Appends an answer to the path's queue ("/rest/setup"; a missing leading "/" is added).
  void Script(std::string path, ScriptedAnswer answer);
  // Replaces the path's queue with this one answer.
  void ScriptOnly(std::string path, ScriptedAnswer answer);
  // Answers every request of the path by calling the responder (on a network thread; it must be
  // thread-safe) instead of the path's queue. The session cookie and encryption are applied as for scripts.
  using Responder = std::function<ScriptedAnswer(const RecordedRequest& request)>;
  void Respond(std::string path, Responder responder);
  // Loads every file of the folder: "<path>.json" answers JSON, "<path>.bin" answers the binary format,
  // for the path relative to the folder ("rest/setup.json" -> "/rest/setup", "servers.json" -> "/servers").
  // Answers the number of files loaded.
  int LoadFolder(const std::filesystem::path& folder);
  void ClearScripts();

  std::vector<RecordedRequest> Requests() const;
  // The requests of one path, in arrival order.
  std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
  void ClearRequests();
  // Waits (up to the time-out) until this many requests have been recorded.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

  // The answer for one request (the network threads call it; tests may too).
  struct Reply {
    ScriptedAnswer answer;
  };
  Reply Handle(RecordedRequest& request);

 private:
  friend struct UpgradeAccess;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localserver
