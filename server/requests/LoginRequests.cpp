#include "server/requests/LoginRequests.h"

#include "foundation/utils/SecretText.h"
#include "server/net/WWWRequest.h"

namespace {

void LogAnswer(const ResponsiveRequest& request, const WWWRequest& exchange) {
  request.Info((exchange.exception() ? "no answer to " : "answer to ") + request.GetStringDescription());
}

}  // namespace

std::string LoginRequest::url() const {
  return RequestQuery::Build("rest/authorize", {{"authType", authType}, {"uniqueId", uniqueId}});
}

std::string LoginRequest::GetStringDescription() const {
  return "LoginRequest[" + RequestText::Of(authType) + (uniqueId ? Engine::SecretText::Mask(std::string_view(*uniqueId)) : std::string()) + "]";
}

void LoginRequest::ProcessResponse(const WWWRequest& exchange) { LogAnswer(*this, exchange); }

std::string RegisterRequest::url() const {
  return RequestQuery::Build("rest/register",
                             {{"username", login}, {"email", email}, {"authType", authType}, {"uniqueId", uniqueId}});
}

void RegisterRequest::ProcessResponse(const WWWRequest& exchange) { LogAnswer(*this, exchange); }
