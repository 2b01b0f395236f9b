#pragma once
// A loopback TCP server for answers the scripted local server cannot give, because they are not HTTP: each
// connection has one request read (its head and a body of the length it declares), recorded, and answered
// with exactly the scripted bytes; then the server closes its side and the connection ends. Answers queue
// as in the local server: each connection takes the front one and the last stays for every later one.
// Thread-safe; the network runs on the server's own thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

class RawHttpServer {
 public:
  struct Request {
    std::string method;
    std::string target;
    // The head as it came, request line and headers.
    std::string head;
    std::string body;
  };

  // Binds 127.0.0.1 on a free port and starts accepting; throws std::runtime_error when it cannot.
  RawHttpServer();
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  // "http://127.0.0.1:<port>/".
  std::string BaseUrl() const;
  // Appends bytes to the answer queue.
  void Script(std::string_view bytes);
  // Replaces the queue with these bytes.
  void ScriptOnly(std::string_view bytes);
  std::vector<Request> Requests() const;
  void ClearRequests();

 private:
  void Serve();
  void Answer(int connection);

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> answers_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace testing_support
