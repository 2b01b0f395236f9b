// The decoder entries of the server link and task engine.

#include "foundation/binary/AutoJsonDecoder.h"
#include "server/ServerLinkDecoders.h"
#include "foundation/binary/TovSchema.h"
#include "data/models/GuiContext.h"
#include "server/analytics/TaskReportAnalytics.h"
#include "server/requests/ErrorException.h"
#include "server/requests/SetupRequest.h"
#include "server/requests/TaskRequest.h"
#include "server/tasks/TaskConfigs.h"
#include "data/models/TaskContainerModel.h"
#include "server/tasks/TaskError.h"
#include "server/tasks/TaskFlags.h"
#include "server/tasks/TaskModelUpdate.h"
#include "foundation/tasks/TaskProcess.h"
#include "server/tasks/TaskSequence.h"

void RegisterServerLinkDecoders() {
  // The one key that is not a class name.
  Engine::AutoJsonDecoder::Registry().Register(
      "Error", [](const Engine::ITovObjectPtr& json) -> std::shared_ptr<Engine::TypedObject> {
        return ErrorException::DeserializeJson(json);
      });

  auto& tasks = Engine::AutoJsonDecoderTasks::Registry();
  // Composite and timed kinds.
  tasks.Register<TaskSequence>();
  tasks.Register<TaskParallel>();
  tasks.Register<TaskProcess>();
  tasks.Register<TaskWait>();
  tasks.Register<TaskRequest>();
  // Model and configuration kinds.
  tasks.Register<TaskModelUpdate>();
  tasks.Register<TaskModelsUpdate>();
  tasks.Register<TaskRemoveModel>();
  tasks.Register<TaskRemoveModels>();
  tasks.Register<TaskConfigsBuilding>();
  tasks.Register<TaskConfigsCampaign>();
  tasks.Register<TaskConfigsCrafting>();
  tasks.Register<TaskConfigsTroop>();
  // Control and error kinds.
  tasks.Register<TaskError>();
  tasks.Register<TaskOk>();
  tasks.Register<TaskNotImplemented>();
  tasks.Register<TaskCommand>();
  tasks.Register<TaskSetSessionId>();
  // Flags.
  tasks.Register<TaskFlagSet>();
  tasks.Register<TaskFlagUnset>();
  tasks.Register<TaskFlagsClear>();
  // Analytics.
  tasks.Register<TaskReportAnalytics>();
  // Classes the task decoder also knows that are no tasks: a tree naming them gets a null entry, without
  // the unknown-key error.
  tasks.Register<Engine::TovSchemaObject>();
  tasks.Register<Engine::TovSchemaEnum>();
  tasks.Register<Engine::TovSchemasResponse>();
  tasks.Register<PingRequest>();
  tasks.Register<SetupRequest>();

  // The requests that carry their own type key.
  auto& own = Engine::AutoJsonDecoderSkarde::Registry();
  own.Register<PingRequest>();
  own.Register<SetupRequest>();

  // A model whose content is tasks: read by the model decoder.
  Engine::AutoJsonDecoderModels::Registry().Register<TaskContainerModel>();
  // The GUI context of job clicks.
  Engine::AutoJsonDecoderModels::Registry().Register<DefaultGuiContext>();
}
