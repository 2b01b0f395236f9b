/*
 * Chooses the path of a wealth grant from the resource kind, which is not kept itself.
 */
#include "devtools/AdminRequests.h"

#include "platform/Log.h"

RequestGrantWealth::RequestGrantWealth(ResourceKind resource, Wire::Text commanderLogin, std::int32_t amount)
    : commanderLogin(std::move(commanderLogin)), amount(amount) {
  if (resource == ResourceKind::GOLD) {
    _url = "rest/admin/grantGold";
  } else if (resource == ResourceKind::DIAMONDS) {
    _url = "rest/admin/grantDiamonds";
  } else {
    // `_url` stays empty on this branch, and AdminTools::Admit later refuses the request for it.
    platform::Log::Error("RequestGrantWealth: no path grants " + AdminRequestText::Of(resource) +
                         ", only GOLD and DIAMONDS");
  }
}
