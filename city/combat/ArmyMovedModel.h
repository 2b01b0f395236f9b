#pragma once
// The movement notices of a combat delta: which armies reached a new cell, and the index of the path step
// each reached. Read only; compared by value (the list of movements by identity).

#include <cstdint>
#include <memory>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ids/ModelIds.h"

class ArmyMovedEvent {
 public:
  std::shared_ptr<CombatEntityArmyId> armyId;
  std::shared_ptr<MapPosition> newPos;  // the cell the army now stands on
  std::int32_t currentStep = 0;         // the step of its order's path it has reached
  WIRE_FIELDS(ArmyMovedEvent, armyId, newPos, currentStep)

  static std::shared_ptr<ArmyMovedEvent> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<ArmyMovedEvent>(source);
  }

  bool Equals(const ArmyMovedEvent& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const ArmyMovedEvent& a, const ArmyMovedEvent& b) { return a.Equals(b); }
};

class ArmyMovedModel {
 public:
  // None when the key was absent; an element that is no object stays, as none.
  Wire::List<std::shared_ptr<ArmyMovedEvent>> movements;
  WIRE_FIELDS(ArmyMovedModel, movements)

  static std::shared_ptr<ArmyMovedModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<ArmyMovedModel>(source);
  }

  bool Equals(const ArmyMovedModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const ArmyMovedModel& a, const ArmyMovedModel& b) { return a.Equals(b); }
};
