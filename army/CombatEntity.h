#pragma once
// Stand-in for the combat entities of a city (armies and groups of armies), as far as the game data holds
// them: a server model family announced on the CombatEntity channels, read by "_t", each concrete class
// writing its own "_t". The entities have no fields of their own, presentation or behaviour.

#include <memory>

#include "data/core/Wire.h"
#include "data/models/ServerModel.h"

class CombatEntity : public ServerModelOf<CombatEntity> {
 public:
  ENGINE_TYPE_NAME(CombatEntity)
  WIRE_FIELDS_OF(CombatEntity, ServerModel)

  // The server-model reader by "_t": the result when it is a combat entity, else null (also for null).
  static std::shared_ptr<CombatEntity> DeserializeJson(const Engine::ITovObjectPtr& json) {
    return std::dynamic_pointer_cast<CombatEntity>(ServerModel::DeserializeJson(json));
  }

 protected:
  CombatEntity() = default;
};

// Id: a CombatEntityArmyId.
class CombatEntityArmy : public CombatEntity {
 public:
  ENGINE_TYPE_NAME(CombatEntityArmy)
  WIRE_FIELDS_OF(CombatEntityArmy, CombatEntity)

  static std::shared_ptr<CombatEntityArmy> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CombatEntityArmy>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
};

// Id: a CombatEntityGroupId.
class CombatEntityGroup : public CombatEntity {
 public:
  ENGINE_TYPE_NAME(CombatEntityGroup)
  WIRE_FIELDS_OF(CombatEntityGroup, CombatEntity)

  static std::shared_ptr<CombatEntityGroup> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CombatEntityGroup>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
};
