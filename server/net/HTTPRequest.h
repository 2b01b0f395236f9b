#pragma once
// HTTP::Request: one HTTP request object (method, address, body, headers) that sends through the platform's
// HTTP client and keeps the outcome of its last sending: the answer, or the failure text when there was no
// answer. It may be sent again (the transport's one resend); each sending starts without a failure.
// Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/HttpClient.h"

namespace HTTP {

class Request : public std::enable_shared_from_this<Request> {
 public:
  using Callback = std::function<void(const std::shared_ptr<Request>&)>;
  // Values per name in the order added (names compared exactly); the last one is sent.
  using HeaderTable = std::vector<std::pair<std::string, std::vector<std::string>>>;

  Request(std::string method, std::string uri);
  Request(std::string method, std::string uri, std::vector<std::uint8_t> body);

  std::string method = "GET";
  std::optional<std::vector<std::uint8_t>> bytes;
  std::string uri;
  // The failure of the last sending (the platform's error text); none after an answer.
  std::optional<std::string> exception;
  HeaderTable headers;

  // Trims both and appends the value to the name's list.
  void AddHeader(std::string_view name, std::string_view value);
  // The last value added under the name, if any.
  std::optional<std::string> GetHeader(std::string_view name) const;

  // POST of the body when there is one, else GET. The callback runs on a later frame with this object.
  void Send(Callback callback);

  // Whether the last sending has completed.
  bool HasResponse() const { return hasResponse_; }
  // The HTTP status of the answer; 0 without one.
  long status() const { return response_.status; }
  std::string ResponseText() const { return response_.Text(); }
  const std::vector<std::uint8_t>& ResponseBytes() const { return response_.body; }
  // The first value of the response header, the name compared without regard to case; none when absent.
  std::optional<std::string> GetResponseHeader(std::string_view name) const { return response_.Header(name); }
  // Every response header as "name:value", in arrival order (each "Set-Cookie" on its own).
  std::vector<std::string> GetResponseHeaders() const;
  const platform::HttpResponse& response() const { return response_; }

  // The address's path without scheme, host or query ("/game/rest/setup"); "/" when it has none.
  static std::string AbsolutePath(std::string_view uri);
  // The address without its query and fragment, as failure logs show it.
  static std::string WithoutQuery(std::string_view uri);

 private:
  platform::HttpResponse response_;
  bool hasResponse_ = false;
};

}  // namespace HTTP
