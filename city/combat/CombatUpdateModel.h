#pragma once
// A combat delta: everything that happened in a city's combat since the last one (armies that stepped,
// new orders, the full contents of changed cells, units lost, new unit counts, armies killed, fog, tasks).
// Read only. Registered like any model; the city's combat controller and grid follow its channels and
// apply it. The delta owns its tasks: each time it is received (appeared or changed) it hands them, in
// order, to the task manager, after its channel has run.

#include <memory>
#include <string>

#include "city/combat/ArmyMovedModel.h"
#include "data/models/ArmyUnitEntry.h"
#include "data/models/CombatEntity.h"
#include "foundation/wire/Wire.h"
#include "data/models/CityFogModel.h"
#include "data/models/CombatModel.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"
#include "data/models/ids/ModelIds.h"

class Task;

// New unit counts of one army; a count of 0 means the unit is gone. Read only.
class MyUnitsCountUpdatedModel {
 public:
  std::shared_ptr<CombatEntityArmyId> id;
  Wire::List<std::shared_ptr<ArmyUnitEntry>> newAmounts;
  WIRE_FIELDS(MyUnitsCountUpdatedModel, id, newAmounts)

  static std::shared_ptr<MyUnitsCountUpdatedModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<MyUnitsCountUpdatedModel>(source);
  }

  // The id by value, the list by identity.
  bool Equals(const MyUnitsCountUpdatedModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const MyUnitsCountUpdatedModel& a, const MyUnitsCountUpdatedModel& b) {
    return a.Equals(b);
  }
};

class CombatUpdateModel : public ServerModelOf<CombatUpdateModel> {
 public:
  ENGINE_TYPE_NAME(CombatUpdateModel)

  // Every field may be absent; a list read from an empty array is empty, an element that is no object
  // is null.
  std::shared_ptr<ArmyMovedModel> armyMoved;
  std::shared_ptr<CombatEventEntityChanged> changedCombatEntities;
  Wire::List<std::shared_ptr<Task>> tasks;  // each by its "_t"
  std::shared_ptr<CityFogModel> updateFog;
  Wire::List<std::shared_ptr<UnitsKilledModel>> unitsKilled;
  Wire::List<std::shared_ptr<MyUnitsCountUpdatedModel>> myUnits;
  Wire::List<std::shared_ptr<NewOrdersModel>> newOrders;  // an entry without order ends that army's order
  Wire::List<std::shared_ptr<CombatEntityArmyId>> killedArmies;
  WIRE_FIELDS_OF(CombatUpdateModel, ServerModel, armyMoved, changedCombatEntities, tasks, updateFog, unitsKilled,
                 myUnits, newOrders, killedArmies)

  CombatUpdateModel();
  ~CombatUpdateModel() override;

  // Null for a null source; Wire::DecodeError for a changed cell whose name is no position (so nothing of
  // the delta registers and none of its tasks runs).
  static std::shared_ptr<CombatUpdateModel> DeserializeJson(const Engine::ITovObjectPtr& source);

  // The parts by value (their lists and maps by identity), the lists by identity, the id by value: two
  // deltas read apart that carry any list are never equal, so a re-sent delta always counts as changed.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CombatUpdateModel& a, const CombatUpdateModel& b) { return &a == &b || a.Equals(b); }

  // Log under the debug switch debugCombatUpdateModel, fire the channel (none on unregistering), then, on
  // appearing and on changing, hand over the tasks.
  void OnServerModelAppeared() override;
  void OnServerModelChanged() override;
  void OnServerModelUnregistered() override;

 private:
  void RunTasks() const;
};
