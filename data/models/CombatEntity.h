#pragma once
// What stands and fights in a city's combat: an army alone on a cell (CombatEntityArmy) or armies of one
// attitude merged by the server on one cell (CombatEntityGroup), with their parts: the presentation, the
// unit container, the orders as received and the order map built from them. Both kinds announce on the
// CombatEntity channels, so one listener follows armies and groups alike; as parts of a CombatModel they
// announce nothing.
//
// All values come from the server. Client-side state is only the order countdowns and a group's member
// moves, which the combat controller records while it applies a delta.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/models/ArmyOrderModel.h"
#include "data/models/ArmyUnitEntry.h"
#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"
#include "data/models/SharedEnums.h"
#include "data/models/StepModel.h"
#include "data/models/ids/ModelIds.h"

class CityCell;

// The display name and the icon key (which also selects the army's unit template and emblem).
class CombatEntityPresentation {
 public:
  Wire::Text name;
  Wire::Text icon;
  WIRE_FIELDS(CombatEntityPresentation, name, icon)

  static std::shared_ptr<CombatEntityPresentation> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CombatEntityPresentation>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  const Wire::Text& GetIcon() const { return icon; }
  // The initials: the first character of each word between single spaces, joined ("Black Wolf Riders"
  // gives "BWR"); empty words give none; the empty text without a name.
  std::string GetShortName() const;
  // AppService::GetShortEntityName of the name.
  std::string GetLessShortName() const;

  bool Equals(const CombatEntityPresentation& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const CombatEntityPresentation& a, const CombatEntityPresentation& b) {
    return a.Equals(b);
  }
};

// An entity's troops by unit key. The map may be absent. Compared by identity.
class CombatEntityUnitContainer {
 public:
  Wire::Map<std::string, std::shared_ptr<ArmyUnitEntry>> units;
  WIRE_FIELDS(CombatEntityUnitContainer, units)

  static std::shared_ptr<CombatEntityUnitContainer> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CombatEntityUnitContainer>(source);
  }
  // {"units": {key: entry}} without the empty entries; {} without a map.
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // The entries in map order (a new list, empty without a map).
  std::vector<std::shared_ptr<ArmyUnitEntry>> GetList() const;
  // The count stored under the key; 0 when there is none.
  std::int32_t GetAmountByKey(const std::string& key) const;
  // The sum of the counts, whatever their keys.
  std::int64_t GetTotalTroops() const;
  // Removes the entry stored under entry.unitId.
  void Remove(const ArmyUnitEntry& entry);
};

// The order of one army as received; the order is none when the army has none.
class NewOrdersModel {
 public:
  std::shared_ptr<CombatEntityArmyId> id;
  std::shared_ptr<ArmyOrderModel> order;
  WIRE_FIELDS(NewOrdersModel, id, order)

  static std::shared_ptr<NewOrdersModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<NewOrdersModel>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // Ids by value, the order by identity.
  bool Equals(const NewOrdersModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const NewOrdersModel& a, const NewOrdersModel& b) { return a.Equals(b); }
};

class CombatEntity : public ServerModelOf<CombatEntity> {
 public:
  ENGINE_TYPE_NAME(CombatEntity)

  using OrderMap = Wire::Map<std::shared_ptr<CombatEntityArmyId>, std::shared_ptr<ArmyOrderModel>>;

  std::shared_ptr<MapPosition> position;
  std::shared_ptr<CombatEntityPresentation> presentation;
  AttitudeKind attitude = AttitudeKind::None;
  std::shared_ptr<CombatEntityUnitContainer> unitsContainer;
  Wire::List<std::shared_ptr<NewOrdersModel>> orders;  // as received
  // The order of each army of the entity, by army id. Written under "_orders" with the ids' JSON texts as
  // member names; the readers rebuild it from "orders" alone.
  OrderMap _orders = Wire::NewMap<std::shared_ptr<CombatEntityArmyId>, std::shared_ptr<ArmyOrderModel>>();
  WIRE_FIELDS_OF(CombatEntity, ServerModel, position, presentation, attitude, unitsContainer, orders, _orders)

  // Any server model by "_t": the result when it is a combat entity, else null (also for null).
  static std::shared_ptr<CombatEntity> DeserializeJson(const Engine::ITovObjectPtr& json) {
    return std::dynamic_pointer_cast<CombatEntity>(ServerModel::DeserializeJson(json));
  }

  // The end of both readers: a new order map from the entries of "orders" that carry an id and an order
  // (the same army twice keeps the later order), then the model readers' common check.
  void OnDeserialized();

  bool IsMoving() const;
  // The war targets of the attacking orders, in map order; none without a map.
  Wire::List<std::shared_ptr<WarTargetModel>> GetWarTargets() const;
  bool IsAttacking() const;
  // Whether the map holds an order under the entity's own id.
  bool ContainsOrder() const;
  // The presentation's icon; none without a presentation.
  Wire::Text GetIcon() const;
  std::int64_t TotalTroops() const;
  std::int32_t GetUnitCountById(const std::string& key) const;
  std::vector<std::shared_ptr<ArmyOrderModel>> GetOrders() const;

  // The tactical distance from the entity to the order's war target; INT32_MAX (never in range) without
  // an order, a target position or an own position.
  std::int32_t GetWarDistanceForOrder(const std::shared_ptr<ArmyOrderModel>& order) const;
  float GetMovementProgressForOrder(const std::shared_ptr<ArmyOrderModel>& order) const;
  // Left() of a moving order, else 0; and that rounded up to whole seconds.
  float GetStepTimeLeftForOrder(const std::shared_ptr<ArmyOrderModel>& order) const;
  std::int32_t GetStepTimeLeftSecondsForOrder(const std::shared_ptr<ArmyOrderModel>& order) const;
  // The cell of the shown city under the order's target step; null without an order or target step.
  CityCell* GetMovementTargetCellForOrder(const std::shared_ptr<ArmyOrderModel>& order) const;
  float GetOrderTotalTimeLeftForOrder(const std::shared_ptr<ArmyOrderModel>& order) const;
  std::int32_t GetOrderTotalTimeLeftSeconds(const std::shared_ptr<ArmyOrderModel>& order) const;
  Wire::List<std::shared_ptr<StepModel>> GetPathForOrder(const std::shared_ptr<ArmyOrderModel>& order) const;
  Wire::List<std::shared_ptr<StepModel>> GetRemainingPathForOrder(const std::shared_ptr<ArmyOrderModel>& order) const;

  // "CombatEntity[at [3, 4]]"
  std::string ToString() const override { return AtText("CombatEntity"); }

 protected:
  CombatEntity() = default;
  std::string AtText(std::string_view className) const;
};

// Id: a CombatEntityArmyId.
class CombatEntityArmy : public CombatEntity {
 public:
  ENGINE_TYPE_NAME(CombatEntityArmy)

  Wire::Text aggression;  // stance names as the server gives them
  Wire::Text range;
  std::int32_t maxAttackDistance = 0;  // the largest tactical distance at which the army fights
  Wire::Text _formationId;             // through formationId()
  // "formationId" follows the base's "modelId".
  static constexpr auto WireTable() {
    using A = CombatEntityArmy;
    return Wire::MakeTable<A>(
        Wire::TableStart{}, Wire::MakeField("aggression", &A::aggression), Wire::MakeField("range", &A::range),
        Wire::MakeField("maxAttackDistance", &A::maxAttackDistance), Wire::MakeField("position", &A::position),
        Wire::MakeField("presentation", &A::presentation), Wire::MakeField("attitude", &A::attitude),
        Wire::MakeField("unitsContainer", &A::unitsContainer), Wire::MakeField("orders", &A::orders),
        Wire::MakeField("_orders", &A::_orders), Wire::MakeField("modelId", &A::modelId),
        Wire::MakeField("formationId", &A::_formationId));
  }

  CombatEntityArmy() = default;

  static std::shared_ptr<CombatEntityArmy> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CombatEntityArmy>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
  // The formation setter on what was read, then the entities' common end.
  void OnDeserialized();

  // The order under the army's own id; none without one.
  std::shared_ptr<ArmyOrderModel> GetOrder() const;
  float MovementProgress() const { return GetMovementProgressForOrder(GetOrder()); }
  float StepTimeLeft() const { return GetStepTimeLeftForOrder(GetOrder()); }
  std::int32_t StepTimeLeftSeconds() const { return GetStepTimeLeftSecondsForOrder(GetOrder()); }
  float OrderTotalTimeLeft() const { return GetOrderTotalTimeLeftForOrder(GetOrder()); }
  std::int32_t OrderTotalTimeLeftSeconds() const { return GetOrderTotalTimeLeftSeconds(GetOrder()); }
  CityCell* MovementTargetCell() const { return GetMovementTargetCellForOrder(GetOrder()); }
  Wire::List<std::shared_ptr<StepModel>> GetPath() const { return GetPathForOrder(GetOrder()); }
  Wire::List<std::shared_ptr<StepModel>> GetRemainingPath() const { return GetRemainingPathForOrder(GetOrder()); }
  // INT32_MAX without an own order with a war target.
  std::int32_t WarDistance() const { return GetWarDistanceForOrder(GetOrder()); }

  const Wire::Text& formationId() const { return _formationId; }
  // Stores the name and the id of the formation model of that name.
  void SetFormationId(Wire::Text name);
  const std::shared_ptr<::FormationModelId>& FormationModelId() const { return _formationModelId; }

  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CombatEntityArmy& a, const CombatEntityArmy& b) { return &a == &b || a.Equals(b); }

  std::string ToString() const override { return AtText("CombatEntityArmy"); }

 private:
  std::shared_ptr<::FormationModelId> _formationModelId;  // not on the wire
};

// Id: a CombatEntityGroupId.
class CombatEntityGroup : public CombatEntity {
 public:
  ENGINE_TYPE_NAME(CombatEntityGroup)

  using MovementTuple = std::pair<std::shared_ptr<MapPosition>, std::shared_ptr<MapPosition>>;  // from, to

  std::int32_t armyCount = 0;
  std::int32_t playerCount = 0;
  Wire::List<std::shared_ptr<CombatEntityArmyId>> ids;  // the member armies
  Wire::List<Wire::Text> ownerNames;
  WIRE_FIELDS_OF(CombatEntityGroup, CombatEntity, armyCount, playerCount, ids, ownerNames)

  CombatEntityGroup() = default;

  static std::shared_ptr<CombatEntityGroup> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CombatEntityGroup>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  // Member moves recorded while a delta is applied; never on the wire, neither compared nor hashed.
  void AddMovementTuple(MovementTuple tuple);
  // None before the first pair.
  const std::shared_ptr<std::vector<MovementTuple>>& GetMovementTuples() const { return _movementTuples; }
  void ClearMovements();

  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CombatEntityGroup& a, const CombatEntityGroup& b) {
    return &a == &b || a.Equals(b);
  }

  std::string ToString() const override { return AtText("CombatEntityGroup"); }

 private:
  std::shared_ptr<std::vector<MovementTuple>> _movementTuples;
};

// For each changed cell of a combat delta, every entity that now stands there. Read only; an element that
// is no combat entity stays, as null. Compared by the identity of its map.
class CombatEventEntityChanged {
 public:
  // A member name that is no "x:y" position fails the whole delta (Wire::DecodeError).
  Wire::Map<std::shared_ptr<MapPosition>, Wire::List<std::shared_ptr<CombatEntity>>> entities;
  WIRE_FIELDS(CombatEventEntityChanged, entities)

  static std::shared_ptr<CombatEventEntityChanged> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CombatEventEntityChanged>(source);
  }

  bool Equals(const CombatEventEntityChanged& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const CombatEventEntityChanged& a, const CombatEventEntityChanged& b) {
    return a.Equals(b);
  }
};
