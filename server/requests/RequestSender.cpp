/*
 * Sends requests and handles their completion around one shared session id, failure count and
 * optional replacement transport. SendAs logs the request, adds the cookie and hands it over with
 * a callback. That callback leads to OnExchangeCompleted, which updates the failure count, stores
 * an id found in the answer and only then runs the request's own handlers. The shared state has no
 * lock, so the order of calls on one thread is what keeps it consistent.
 */
#include "server/requests/RequestSender.h"

#include <exception>
#include <utility>

#include "data/assets/SO_Debug.h"
#include "data/events/EventManager.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/utils/SecretText.h"
#include "foundation/utils/Utf16.h"
#include "platform/Log.h"
#include "server/DebugSwitches.h"
#include "server/net/HTTPRequest.h"
#include "server/net/Server.h"
#include "server/net/WWWRequest.h"
#include "server/requests/SessionCookie.h"
#include "server/websocket/WebSocketManager.h"

namespace {

std::optional<std::string> g_sessionId;
std::int32_t g_errorInRowCount = 0;
RequestSender::Transport g_transport;

// The transport is chosen anew for each send, so replacing it affects later requests and not those
// already handed over.
void Carry(std::shared_ptr<AbstractRequest> request, RequestSender::Completion completion) {
  if (g_transport) {
    g_transport(std::move(request), std::move(completion));
  } else {
    Server::SendPostRequest(std::move(request), std::move(completion));
  }
}

// The path as the debug lines show it: login and registration carry the player's account id and e-mail in
// the query.
std::string LogPath(const AbstractRequest& request) { return HTTP::Request::WithoutQuery(request.url()); }

// The count rises before the event fires, so listeners get a total that includes this failure: the
// first after a reset reports 1.
void CountFailure() {
  ++g_errorInRowCount;
  EventManager::OnHttpRequestSendError().Trigger(g_errorInRowCount);
}

}  // namespace

void RequestSender::SendAs(bool wrapRequest, const std::shared_ptr<ResponsiveRequest>& request,
                           std::string_view typeName) {
  if (!request) {
    platform::Log::Error("RequestSender: null request");
    return;
  }
  const SO_Debug* debug = DebugSwitches();
  // The keep-alive ping would flood the log.
  if (debug != nullptr && debug->debugNetworkSend() && request->TypeName() != "PingRequest") {
    platform::Log::Info(FormatLog("Network (send)") + " request_url<" + FormatLog(LogPath(*request)) + "> request_type<" +
                        FormatLog(request->ToString()) + ">");
  }
  if (wrapRequest) ApplySessionId(*request);
  // The callback owns a share of the request, which keeps it alive until the exchange completes.
  // typeName is only a view, so the text behind it must outlive the callback.
  Carry(request, [request, typeName](const std::shared_ptr<WWWRequest>& exchange) {
    if (!exchange) {
      platform::Log::Error("RequestSender: no exchange for " + request->ToString());
      return;
    }
    OnExchangeCompleted(request, *exchange, typeName);
  });
}

void RequestSender::OnExchangeCompleted(const std::shared_ptr<ResponsiveRequest>& request, const WWWRequest& exchange,
                                        std::string_view typeName) {
  try {
    const SO_Debug* debug = DebugSwitches();
    if (debug != nullptr && debug->debugNetworkReceive()) {
      const std::string text = exchange.ResponseText();
      platform::Log::Info(FormatLog("Network (receive)") + " request_url<" + FormatLog(LogPath(*request)) +
                          "> request_type<" + FormatLog(request->TypeName()) + "> response: [" +
                          std::to_string(Utf16::Length(text)) + "] " +
                          FormatLog(text.empty() ? std::string_view("NULL") : std::string_view(text)));
    }
    // The count is settled before the answer handler runs. With 3 failures held, a good exchange
    // whose handler throws goes to 0 and then 1; a failed exchange whose handler also throws goes
    // to 5.
    if (exchange.exception()) {
      CountFailure();
    } else {
      g_errorInRowCount = 0;
    }
    // Stored before the handler runs, so a request that the handler sends with the session cookie
    // already carries the new id.
    ProcessSessionId(exchange);
    request->ProcessResponse(exchange);
  } catch (const std::exception& e) {
    CountFailure();
    platform::Log::Write(platform::LogType::Exception, e.what());
    platform::Log::Error(std::string(typeName) + " in standard response handler: " + e.what());
  } catch (...) {
    CountFailure();
    platform::Log::Error(std::string(typeName) + " in standard response handler: unknown exception");
  }
  // Placed after the try block so that the anticipators and custom handlers run even when the
  // answer handler threw; otherwise controls disabled for the wait would stay disabled.
  request->ProcessResponceAfter(exchange);
}

void RequestSender::ApplySessionId(ResponsiveRequest& request) {
  if (g_sessionId) request.AddHeader("Cookie", SessionCookie::CookieHeader(*g_sessionId));
}

void RequestSender::ProcessSessionId(const WWWRequest& exchange) {
  if (!exchange.request) return;
  const std::vector<std::string> setCookies = exchange.request->response().HeaderValues("Set-Cookie");
  if (std::optional<std::string> id = SessionCookie::FromSetCookies(setCookies)) {
    SetSession(std::move(id));
    // The local id was moved into SetSession, so the log reads the stored one.
    platform::Log::Info("RequestSender: set session " + Engine::SecretText::Mask(g_sessionId));
  }
}

void RequestSender::SetSession(std::optional<std::string> aSessionId) {
  if (!g_sessionId || g_sessionId->empty()) platform::Log::Info("Session: " + Engine::SecretText::Mask(aSessionId));
  WebSocketManager& socket = The::webSocketManager();
  // The comparison is with the socket's own id, not g_sessionId, so repeating an id the socket
  // already has causes no new login. This must come before the move below, which leaves aSessionId
  // unusable.
  if (socket.sessionId() != aSessionId) socket.Login(aSessionId);
  g_sessionId = std::move(aSessionId);
}

const std::optional<std::string>& RequestSender::sessionId() { return g_sessionId; }

std::int32_t RequestSender::errorInRowCount() { return g_errorInRowCount; }

std::string RequestSender::FormatLog(std::optional<std::string_view> message) {
  return AppService::ColorString(message, debugColor());
}

void RequestSender::SetTransportForTesting(Transport transport) { g_transport = std::move(transport); }

void RequestSender::ResetForTesting() {
  g_sessionId.reset();
  g_errorInRowCount = 0;
}
