/*
 * Decides whether an admin request may leave, testing the switch before the path so that a refusal
 * logs a single reason.
 */
#include "devtools/AdminTools.h"

#include <string>

#include "data/assets/SO_Debug.h"
#include "server/DebugSwitches.h"
#include "platform/Log.h"

namespace AdminTools {

bool Enabled() {
  // Looked up anew on each call; no result is cached here.
  const SO_Debug* debug = DebugSwitches();
  return debug != nullptr && debug->developerTools();
}

bool Admit(const ResponsiveRequest& request) {
  if (!Enabled()) {
    platform::Log::Warning("Admin request " + std::string(request.TypeName()) +
                           " refused: the developer tools are off (--debug developerTools)");
    return false;
  }
  // A RequestGrantWealth built with ResourceKind::NONE ends here.
  if (request.url().empty()) {
    platform::Log::Warning("Admin request " + std::string(request.TypeName()) + " refused: it has no path");
    return false;
  }
  return true;
}

std::shared_ptr<RequestToUrl> CombatTest() { return std::make_shared<RequestToUrl>("rest/admin/combatTest"); }

}  // namespace AdminTools
