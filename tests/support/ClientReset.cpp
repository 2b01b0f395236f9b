#include "tests/support/ClientReset.h"

#include "data/models/TaskBuildingJobUpdate.h"
#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"

namespace testing_support {

void ResetClientState() {
  // The scene objects first: a view going away asks the managers, which must not be built again after.
  platform::Runtime::Reset();
  Server::SetInstance(nullptr);
  RequestSender::ResetForTesting();
  Engine::ProjectConfig::ClearOverrides();
  The::ResetForTesting();
  Engine::GlobalSetup::encryptRequests = true;
  Engine::ResetSingletonSlots();
  // The job timers remember which expiry each building asked about; a new client starts with none.
  TaskBuildingJobUpdate::ResetForTesting();
}

}  // namespace testing_support
