/*
 * Builds one HTTP request, sends it and keeps the outcome. Send copies address, body and headers
 * into the platform's request; on completion the answer, the flag and the failure text are stored
 * before the callback runs, so the callback can read them from the object.
 */
#include "server/net/HTTPRequest.h"

#include "platform/Text.h"
#include "server/net/TransportSettings.h"

namespace HTTP {

using platform::Trim;

Request::Request(std::string method, std::string uri) : method(std::move(method)), uri(std::move(uri)) {}

Request::Request(std::string method, std::string uri, std::vector<std::uint8_t> body)
    : method(std::move(method)), bytes(std::move(body)), uri(std::move(uri)) {}

void Request::AddHeader(std::string_view name, std::string_view value) {
  name = Trim(name);
  value = Trim(value);
  // Compared after trimming but with case: " Accept " joins "Accept", while "accept" starts its
  // own entry. GetHeader does not trim, so it needs the name as stored.
  for (auto& [key, values] : headers) {
    if (key == name) {
      values.emplace_back(value);
      return;
    }
  }
  headers.push_back({std::string(name), {std::string(value)}});
}

std::optional<std::string> Request::GetHeader(std::string_view name) const {
  for (const auto& [key, values] : headers) {
    if (key == name && !values.empty()) return values.back();
  }
  return std::nullopt;
}

void Request::Send(Callback callback) {
  // Only the failure and the flag are reset. After a resend response_ still holds the former
  // answer until the new one arrives, so check HasResponse before reading it.
  exception.reset();
  hasResponse_ = false;
  const TransportSettings& settings = TransportSettings::Current();
  platform::HttpClient::SetLimits(
      {settings.httpConnectTimeoutSeconds, settings.httpStallTimeoutSeconds, settings.httpMaxAnswerBytes});
  platform::HttpRequestData outgoing;
  outgoing.url = uri;
  outgoing.body = bytes;
  for (const auto& [name, values] : headers) {
    for (const auto& value : values) outgoing.headers.push_back({name, value});
  }
  // The captured self keeps the request alive until the answer comes. The object must be owned by
  // a shared_ptr, or shared_from_this throws.
  platform::HttpClient::Send(std::move(outgoing),
                             [self = shared_from_this(), callback = std::move(callback)](platform::HttpResponse answer) {
                               self->response_ = std::move(answer);
                               self->hasResponse_ = true;
                               self->exception = self->response_.error;
                               if (callback) callback(self);
                             });
}

std::vector<std::string> Request::GetResponseHeaders() const {
  std::vector<std::string> lines;
  lines.reserve(response_.headers.size());
  for (const auto& header : response_.headers) lines.push_back(header.name + ":" + header.value);
  return lines;
}

std::string Request::WithoutQuery(std::string_view uri) { return platform::HttpClient::WithoutQuery(uri); }

std::string Request::AbsolutePath(std::string_view uri) {
  // The query goes first so that a "://" inside it is not taken for a scheme: "/a/b?c=://d" is cut
  // to "/a/b" and returned as it is.
  std::string_view rest = uri.substr(0, uri.find_first_of("?#"));
  if (auto scheme = rest.find("://"); scheme != std::string_view::npos) {
    rest.remove_prefix(scheme + 3);
    auto slash = rest.find('/');
    if (slash == std::string_view::npos) return "/";
    rest.remove_prefix(slash);
  }
  return rest.empty() ? "/" : std::string(rest);
}

}  // namespace HTTP
