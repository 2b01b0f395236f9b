#pragma once
// What an attacking army attacks: the target's cell, its icon and name as shown, and the target army's id
// (none for other targets). Compared by identity: two targets read apart are two targets.

#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ids/ModelIds.h"

class WarTargetModel {
 public:
  std::shared_ptr<MapPosition> position;
  Wire::Text icon;  // sprite key
  Wire::Text name;
  std::shared_ptr<CombatEntityArmyId> id;
  WIRE_FIELDS(WarTargetModel, position, icon, name, id)

  static std::shared_ptr<WarTargetModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<WarTargetModel>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
};
