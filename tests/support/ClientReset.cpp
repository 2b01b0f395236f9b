#include "tests/support/ClientReset.h"

#include "data/config/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"

namespace testing_support {

void ResetClientState() {
  Server::SetInstance(nullptr);
  RequestSender::ResetForTesting();
  Engine::ProjectConfig::ClearOverrides();
  The::ResetForTesting();
  Engine::GlobalSetup::encryptRequests = true;
  Engine::ResetSingletonSlots();
}

}  // namespace testing_support
