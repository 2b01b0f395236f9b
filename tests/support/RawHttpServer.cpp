/*
 * Accepts loopback connections on one background thread and serves them one after another: read a
 * request, record it, send the next scripted bytes, close. The test's thread shares the answer
 * queue and the request list with it under a mutex, and an atomic flag tells the thread to stop.
 * The listener and port are set before the thread starts and stay fixed until it has been joined.
 */
#include "tests/support/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace {

// The longest silence tolerated between two reads of a request; a client that stalls longer is
// dropped unanswered.
constexpr int kRequestWaitMs = 5000;
constexpr int kEndWaitMs = 200;

// Waits for bytes; false on a time-out, an error or the peer's end.
bool ReadSome(int connection, std::string& into, int waitMs = kRequestWaitMs) {
  pollfd wait{connection, POLLIN, 0};
  if (poll(&wait, 1, waitMs) <= 0) return false;
  char buffer[4096];
  const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
  if (got <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(got));
  return true;
}

// Answers 0 when the header is missing or has no digits. The name is searched with its leading
// line break, so a header such as X-Content-Length does not match, and in lower case because
// header names ignore case.
std::size_t DeclaredLength(std::string_view head) {
  std::string lower(head);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string_view name = "\r\ncontent-length:";
  const auto at = lower.find(name);
  if (at == std::string::npos) return 0;
  return static_cast<std::size_t>(std::strtoull(lower.c_str() + at + name.size(), nullptr, 10));
}

void WriteAll(int connection, std::string_view bytes) {
  // send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL turns a
  // connection closed by the peer into an error return instead of a SIGPIPE that would kill the
  // test process.
  while (!bytes.empty()) {
    const ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

}  // namespace

RawHttpServer::RawHttpServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) throw std::runtime_error("RawHttpServer: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener_);
    throw std::runtime_error("RawHttpServer: cannot listen on loopback");
  }
  port_ = ntohs(address.sin_port);
  // Started last, since Serve uses the listener at once and a throw after this point would destroy
  // a running thread.
  thread_ = std::thread([this] { Serve(); });
}

RawHttpServer::~RawHttpServer() {
  // The order matters: raise the flag, wait for the thread, and only then close the listener it
  // polls.
  stopping_ = true;
  thread_.join();
  close(listener_);
}

std::string RawHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void RawHttpServer::Script(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  answers_.emplace_back(bytes);
}

void RawHttpServer::ScriptOnly(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  answers_.assign(1, std::string(bytes));
}

std::vector<RawHttpServer::Request> RawHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RawHttpServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void RawHttpServer::Serve() {
  while (!stopping_) {
    // Short waits, so the destructor's stop is seen soon.
    pollfd wait{listener_, POLLIN, 0};
    if (poll(&wait, 1, 20) <= 0) continue;
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
  }
}

void RawHttpServer::Answer(int connection) {
  std::string received;
  std::size_t headEnd = std::string::npos;
  // A head can arrive in several pieces, so the blank line is searched in everything received so
  // far. A peer that ends early leaves no recorded request.
  while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
    if (!ReadSome(connection, received)) return;
  }
  Request request;
  // Keeps the line end of the last header and leaves out the blank line; the body starts four
  // bytes after headEnd.
  request.head = received.substr(0, headEnd + 2);
  const std::size_t bodyStart = headEnd + 4;
  const std::size_t bodyLength = DeclaredLength(request.head);
  while (received.size() < bodyStart + bodyLength) {
    if (!ReadSome(connection, received)) return;
  }
  request.body = received.substr(bodyStart, bodyLength);
  const auto methodEnd = request.head.find(' ');
  const auto targetEnd = request.head.find(' ', methodEnd + 1);
  request.method = request.head.substr(0, methodEnd);
  request.target = request.head.substr(methodEnd + 1, targetEnd - methodEnd - 1);

  std::string answer;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the answer goes out, so a client that has received its answer already finds
    // its request in Requests().
    requests_.push_back(std::move(request));
    if (!answers_.empty()) {
      answer = answers_.front();
      // With A and B queued, the first connection gets A and all later ones B. An empty queue
      // sends nothing and just ends the connection.
      if (answers_.size() > 1) answers_.erase(answers_.begin());
    }
  }
  WriteAll(connection, answer);
  // An orderly end (no reset): the client reads every byte written, then the end of the stream. What it
  // still sends is dropped while it closes its side too, for a short while at most.
  shutdown(connection, SHUT_WR);
  std::string rest;
  while (!stopping_ && ReadSome(connection, rest, kEndWaitMs)) rest.clear();
}

}  // namespace testing_support
