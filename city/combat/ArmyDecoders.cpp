// The armies' entries in the type-key decoders (called from RegisterAllDecoders).

#include "data/models/ArmiesGuiContext.h"
#include "city/combat/ArmyTasks.h"
#include "data/models/CombatEntity.h"
#include "city/combat/CombatUpdateModel.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "city/CityDecoders.h"

void RegisterArmyDecoders() {
  auto& models = Engine::AutoJsonDecoderModels::Registry();
  // The combat entities and the combat delta.
  models.Register<CombatEntityArmy>();
  models.Register<CombatEntityGroup>();
  models.Register<CombatUpdateModel>();
  // The GUI context of army orders and job clicks.
  models.Register<ArmiesGuiContext>();
  // The stance tasks and the army info task.
  auto& tasks = Engine::AutoJsonDecoderTasks::Registry();
  tasks.Register<TaskArmyChangeAggression>();
  tasks.Register<TaskArmyChangeRange>();
  tasks.Register<TaskArmyShowInfo>();
}
