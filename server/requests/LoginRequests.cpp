/*
 * Builds the paths with their query fields for logging in and registering.
 */
#include "server/requests/LoginRequests.h"

#include "foundation/utils/SecretText.h"

// The answers' handling (ProcessResponse) is the login's own: server/login/AuthAnswers.cpp.

std::string LoginRequest::url() const {
  return RequestQuery::Build("rest/authorize", {{"authType", authType}, {"uniqueId", uniqueId}});
}

std::string LoginRequest::GetStringDescription() const {
  // An absent id adds nothing; a present one follows the auth type masked, without a separator.
  return "LoginRequest[" + RequestText::Of(authType) + (uniqueId ? Engine::SecretText::Mask(std::string_view(*uniqueId)) : std::string()) + "]";
}

std::string RegisterRequest::url() const {
  // The login travels under the query name "username", though the member is called login.
  return RequestQuery::Build("rest/register",
                             {{"username", login}, {"email", email}, {"authType", authType}, {"uniqueId", uniqueId}});
}
