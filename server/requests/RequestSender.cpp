#include "server/requests/RequestSender.h"

#include "platform/Log.h"

namespace {
std::optional<std::string> g_sessionId;
}  // namespace

void RequestSender::SetSession(std::optional<std::string> aSessionId) {
  if (!g_sessionId || g_sessionId->empty()) {
    platform::Log::Info("Session: " + Redacted(aSessionId));
    // The web socket login (WebSocketManager::Login) joins here with the web socket issue.
  }
  g_sessionId = std::move(aSessionId);
}

const std::optional<std::string>& RequestSender::sessionId() { return g_sessionId; }

std::string RequestSender::Redacted(const std::optional<std::string>& id) {
  if (!id || id->size() <= 8) return "***";
  return id->substr(0, 4) + "***";
}

void RequestSender::ResetForTesting() { g_sessionId.reset(); }
