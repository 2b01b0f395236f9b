#pragma once
// What the server tells about fighting in a city: the city's combat (its entities, registered with it as
// parts), each commander's running statistics, the units lost at one cell in one update (the kill feed) and
// one army of a combat report.

#include <cstdint>
#include <memory>
#include <string>

#include "data/models/ArmyUnitEntry.h"
#include "data/models/CombatEntity.h"
#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelEquality.h"
#include "data/models/PlayerModel.h"
#include "data/models/ServerModel.h"
#include "data/models/SharedEnums.h"
#include "data/models/TroopsRecordModel.h"

// Id: a CombatModelId {cityId}.
class CombatModel : public ServerModelOf<CombatModel> {
 public:
  ENGINE_TYPE_NAME(CombatModel)

  using Orders = Wire::Map<std::string, Wire::List<Wire::Text>>;

  // In server order; an element whose JSON is no combat entity stays null (written as null, skipped by
  // registration).
  Wire::List<std::shared_ptr<CombatEntity>> entities;
  // Stored as received and written back; nothing else reads them.
  Orders orders;

  // Null for a null source. Wire::DecodeError when an "orders" member is not an array.
  static std::shared_ptr<CombatModel> DeserializeJson(const Engine::ITovObjectPtr& source);
  // "_t", "entities" (each with its own writer), "orders" (an object of text arrays), "modelId".
  Engine::JsonObjectPtr SerializeJson() const override;

  // The containers by identity, and the id.
  bool Equals(const ServerModel& other) const override;
  Wire::HashCode GetHashCode() const override;
  friend bool operator==(const CombatModel& a, const CombatModel& b) { return &a == &b || a.Equals(b); }

  // "CombatModel[42]"; "CombatModel[]" without a CombatModelId.
  std::string ToString() const override;

  // Itself with the kind given, then each entity as a part (no events of their own).
  void RegisterModel(ModelRegisterKind kind) override;
  void UnregisterModel(ModelRegisterKind kind) override;
};

// One commander's counts per troop kind.
class CombatStatsTroops {
 public:
  std::int32_t killed = 0;
  std::int32_t lost = 0;
  WIRE_FIELDS(CombatStatsTroops, killed, lost)

  static std::shared_ptr<CombatStatsTroops> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CombatStatsTroops>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const CombatStatsTroops& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const CombatStatsTroops& a, const CombatStatsTroops& b) { return a.Equals(b); }
};

// Id: a CombatStatsCommanderModelId {cityId, commanderId}. Registered alone; its player is not registered.
class CombatStatsCommanderModel : public ServerModelOf<CombatStatsCommanderModel> {
 public:
  ENGINE_TYPE_NAME(CombatStatsCommanderModel)

  std::shared_ptr<PlayerModel> player;
  std::int32_t killed = 0;
  std::int32_t lost = 0;
  // Always present, so always written ({} when empty); a "troops" object read replaces it, a member that is
  // not an object giving a null entry.
  Wire::Map<std::string, std::shared_ptr<CombatStatsTroops>> troops =
      Wire::NewMap<std::string, std::shared_ptr<CombatStatsTroops>>();
  WIRE_FIELDS_OF(CombatStatsCommanderModel, ServerModel, player, killed, lost, troops)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CombatStatsCommanderModel& a, const CombatStatsCommanderModel& b) {
    return &a == &b || a.Equals(b);
  }

  // From its CombatStatsCommanderModelId; 0 without one (the registry logs models without an id, so these
  // must not fail then).
  std::int64_t GetCityId() const;
  std::int64_t GetCommanderId() const;
  // "CombatStatsCommanderModel[7, 12]"; the base form "CombatStatsCommanderModel[...]" without such an id.
  std::string ToString() const override;
};

// The units lost at one cell in one combat update. Read only: it has no writer.
class UnitsKilledModel {
 public:
  std::shared_ptr<MapPosition> pos;
  AttitudeKind att = AttitudeKind::None;  // whose units, as the player sees them
  Wire::List<std::shared_ptr<ArmyUnitEntry>> unitsLost;
  WIRE_FIELDS(UnitsKilledModel, pos, att, unitsLost)

  static std::shared_ptr<UnitsKilledModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<UnitsKilledModel>(source);
  }

  // The sum of the counts; 0 without a list.
  std::int64_t TotalLostUnits() const;

  bool Equals(const UnitsKilledModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const UnitsKilledModel& a, const UnitsKilledModel& b) { return a.Equals(b); }
};

// One army of a combat report (no "_t").
class ArmyRecordModel {
 public:
  Wire::Text icon;
  Wire::Text name;
  std::shared_ptr<PlayerModel> owner;
  Wire::Map<std::string, std::shared_ptr<TroopsRecordModel>> troops;
  Wire::Text aggression;   // server texts
  Wire::Text attackRange;
  Wire::Text formation;
  Wire::Text orderType;
  std::shared_ptr<MapPosition> cityPosition;
  WIRE_FIELDS(ArmyRecordModel, icon, name, owner, troops, aggression, attackRange, formation, orderType,
              cityPosition)

  static std::shared_ptr<ArmyRecordModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<ArmyRecordModel>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const ArmyRecordModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const ArmyRecordModel& a, const ArmyRecordModel& b) { return a.Equals(b); }
};
