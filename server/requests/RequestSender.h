#pragma once
// The one path by which requests leave the client, and the keeper of the session id. Send adds the session
// cookie, hands the request to the transport and returns it at once, so the caller can chain handlers on it;
// when the exchange completes (on a later frame) the sender counts failures in a row, takes a new session id
// from the answer, runs the request's answer handler and then its anticipators and custom handlers.
//
// The first id the client learns starts the web socket link; an id that differs from the one the socket
// logs in with (a relogin after a return to the login view) logs the socket in again. The id is a
// credential: logs show it masked. Main thread.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "server/requests/ResponsiveRequest.h"

class WWWRequest;

class RequestSender {
 public:
  RequestSender() = delete;

  using Completion = std::function<void(const std::shared_ptr<WWWRequest>& exchange)>;
  // What carries a request to the server: the request host's SendPostRequest, or a test's stand-in.
  using Transport = std::function<void(std::shared_ptr<AbstractRequest> request, Completion completion)>;

  // Send(true, request).
  template <class T>
    requires std::derived_from<T, ResponsiveRequest>
  static std::shared_ptr<T> Send(std::shared_ptr<T> request) {
    return Send(true, std::move(request));
  }
  // Sends with the session cookie when wrapRequest is true, and returns the request before any answer. A
  // failure of the answer handling is logged under T's name (a retry sends as ResponsiveRequest).
  template <class T>
    requires std::derived_from<T, ResponsiveRequest>
  static std::shared_ptr<T> Send(bool wrapRequest, std::shared_ptr<T> request) {
    SendAs(wrapRequest, request, T::kTypeName);
    return request;
  }

  // Adds "Cookie: JSESSIONID=<id>" to the request while an id is held (an empty one included). Each call
  // appends one more entry; the encoder keeps the last, so a request sent again carries the newest id.
  static void ApplySessionId(ResponsiveRequest& request);
  // Takes the id from the answer's "Set-Cookie" headers, tried in order; an answer without one changes
  // nothing.
  static void ProcessSessionId(const WWWRequest& exchange);
  // Stores the id. The first one (none or an empty one held before) is logged; the socket logs in whenever
  // the id differs from its own.
  static void SetSession(std::optional<std::string> aSessionId);
  static const std::optional<std::string>& sessionId();

  // Failures in a row: a transport failure and a throwing answer handler add one each; an exchange that
  // completes without transport failure sets it back to 0. Every rise fires OnHttpRequestSendError.
  static std::int32_t errorInRowCount();

  // The message in the debug colour; a missing one prints as NULL, a very long one is cut.
  static std::string FormatLog(std::optional<std::string_view> message);
  static platform::Color debugColor() { return platform::Color::white; }

  // The completion of one exchange of the request; public so tests can drive it without a network.
  static void OnExchangeCompleted(const std::shared_ptr<ResponsiveRequest>& request, const WWWRequest& exchange,
                                  std::string_view typeName);

  // Tests only: a stand-in for the transport (none: the request host again).
  static void SetTransportForTesting(Transport transport);
  // Tests only: no session and no failures (the transport stays as set).
  static void ResetForTesting();

 private:
  static void SendAs(bool wrapRequest, const std::shared_ptr<ResponsiveRequest>& request, std::string_view typeName);
};
