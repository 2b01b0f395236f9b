#pragma once
// The HTTP client: libcurl's multi interface, driven once per frame in the Http phase on the main thread.
// Send never completes inside the call: the completion runs in the Http phase of a later frame. Several
// exchanges may be in flight; they complete in the order the network finishes them. TLS certificates and
// host names are always verified; only http and https addresses are fetched.
//
// An exchange that got an HTTP answer, whatever its status, completes without an error text. Only an
// exchange without an answer (no connection, DNS, TLS, reset, empty reply, a time-out) carries one.
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequestData {
  std::string url;
  // POST of these bytes (possibly none); absent: GET.
  std::optional<std::vector<std::uint8_t>> body;
  // Sent in order; a later header of the same name (any case) replaces an earlier one.
  std::vector<HttpHeader> headers;
};

struct HttpResponse {
  // The HTTP status; 0 without an answer.
  long status = 0;
  // In arrival order, every header kept (several "Set-Cookie" included).
  std::vector<HttpHeader> headers;
  std::vector<std::uint8_t> body;
  // Set only when there was no HTTP answer.
  std::optional<std::string> error;

  // The first value of the header, the name compared without regard to case; none when absent.
  std::optional<std::string> Header(std::string_view name) const;
  std::vector<std::string> HeaderValues(std::string_view name) const;
  std::string Text() const { return std::string(body.begin(), body.end()); }
};

struct HttpTimeouts {
  // Connecting (DNS, TCP, TLS) may take this long.
  double connectSeconds = 15.0;
  // An exchange that receives no byte for this long is given up.
  double stallSeconds = 60.0;
};

class HttpClient {
 public:
  using Completion = std::function<void(HttpResponse)>;

  // Starts the exchange; the completion runs on a later frame. Answers an id for Cancel.
  static int Send(HttpRequestData request, Completion completion);
  // Drops the exchange: its completion never runs.
  static void Cancel(int id);
  static int InFlight();

  static void SetTimeouts(HttpTimeouts timeouts);
  static HttpTimeouts timeouts();

  // The Http-phase work: advances the transfers and runs the completions of those that finished.
  static void Poll();

  // Tests: drops every exchange (no completion runs) and restores the default time-outs.
  static void ResetForTesting();
};

}  // namespace platform
