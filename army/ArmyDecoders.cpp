// The armies' entries in the type-key decoders (called from RegisterAllDecoders).

#include "army/ArmiesGuiContext.h"
#include "army/CombatEntity.h"
#include "army/CombatUpdateModel.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/binary/RegisterAllDecoders.h"

void RegisterArmyDecoders() {
  auto& models = Engine::AutoJsonDecoderModels::Registry();
  // The combat entities and the combat delta.
  models.Register<CombatEntityArmy>();
  models.Register<CombatEntityGroup>();
  models.Register<CombatUpdateModel>();
  // The GUI context of army orders and job clicks.
  models.Register<ArmiesGuiContext>();
}
