#pragma once
// The gate every admin command passes. The tools stay behind the developer switch `developerTools` of the
// debug table (off in a fresh table and in the shipped one): with it off no scene carries the admin panel and
// every send is refused here with one log line. The server remains the authority over what a login may do;
// the switch only keeps the tools away from players.

#include <memory>
#include <utility>

#include "server/requests/CommanderRequests.h"
#include "server/requests/RequestSender.h"

namespace AdminTools {

// The developer switch, false without a hub or table.
bool Enabled();

// Whether the request may leave: the switch is on and the request has a path. Logs the refusal.
bool Admit(const ResponsiveRequest& request);

// RequestSender::Send with the session cookie, or null after a refusal.
template <class T>
std::shared_ptr<T> Send(std::shared_ptr<T> request) {
  if (request == nullptr || !Admit(*request)) return nullptr;
  return RequestSender::Send(std::move(request));
}

// The server's combat test: a plain request to "rest/admin/combatTest".
std::shared_ptr<RequestToUrl> CombatTest();

}  // namespace AdminTools
