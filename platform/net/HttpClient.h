#pragma once
// The HTTP client: libcurl's multi interface, driven once per frame in the Http phase on the main thread.
// Send never completes inside the call: the completion runs in the Http phase of a later frame. Several
// exchanges may be in flight; they complete in the order the network finishes them. TLS certificates and
// host names are always verified; only http and https addresses are fetched.
//
// An exchange that got a whole HTTP answer, whatever its status, completes without an error text. Every
// other exchange (no connection, DNS, TLS, reset, empty reply, a header block that ends before its blank
// line, an answer cut short or larger than the limit, a time-out) carries one, and nothing else: no status,
// no headers, no body, so no part of a broken answer is ever read.
//
// Every exchange goes over a connection of its own, closed after it: libcurl silently sends a request
// again when a reused connection dies before the answer, and a request must reach the server exactly as
// often as the caller sends it (a POST applies a player's action; each caller has its own retry rule).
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
  // The HTTP status; 0 for a failed exchange.
  long status = 0;
  // In arrival order, every header kept (several "Set-Cookie" included).
  std::vector<HttpHeader> headers;
  std::vector<std::uint8_t> body;
  // Set only for a failed exchange, which then carries nothing else.
  std::optional<std::string> error;

  // The first value of the header, the name compared without regard to case; none when absent.
  std::optional<std::string> Header(std::string_view name) const;
  std::vector<std::string> HeaderValues(std::string_view name) const;
  std::string Text() const { return std::string(body.begin(), body.end()); }
};

struct HttpLimits {
  // Connecting (DNS, TCP, TLS) may take this long.
  double connectSeconds = 15.0;
  // An exchange that receives no byte for this long is given up.
  double stallSeconds = 60.0;
  // A larger answer body fails the exchange (logged with the address without its query).
  std::uint64_t maxAnswerBytes = 64ull * 1024 * 1024;
};

class HttpClient {
 public:
  using Completion = std::function<void(HttpResponse)>;

  // Starts the exchange; the completion runs on a later frame. Answers an id for Cancel.
  static int Send(HttpRequestData request, Completion completion);
  // Drops the exchange: its completion never runs.
  static void Cancel(int id);
  static int InFlight();

  // For the exchanges sent from now on.
  static void SetLimits(HttpLimits limits);
  static HttpLimits limits();

  // The Http-phase work: advances the transfers and runs the completions of those that finished.
  static void Poll();

  // The address without its query and fragment, as logs show it (a query may carry an account id).
  static std::string WithoutQuery(std::string_view url);

  // Tests: drops every exchange (no completion runs) and restores the default limits.
  static void ResetForTesting();
};

}  // namespace platform
