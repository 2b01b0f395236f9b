#pragma once
// The small models that complete a city: its resources (stock, storage limits, hourly income), its leader,
// the world-map cells around it, one entry of the local player's city list, and a per-kind resource record.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelEquality.h"
#include "data/models/ResRequirements.h"
#include "data/models/ResourceKind.h"
#include "data/models/ServerModel.h"
#include "foundation/utils/EnumNames.h"

// The world map's tile kind; sent by name.
enum class WorldMapCellType { None = 0, Plains = 1, Tree = 2, Rock = 3, Water = 4 };
ENUM_NAMES(WorldMapCellType, None, Plains, Tree, Rock, Water)

// Id: a DefaultModelId whose id text is the decimal city id. The client's resource counters take it over
// whenever its appear or change event fires.
class CityResourcesModel : public ServerModelOf<CityResourcesModel> {
 public:
  ENGINE_TYPE_NAME(CityResourcesModel)

  std::shared_ptr<ResRequirements> current;       // amounts in store
  std::shared_ptr<ResRequirements> maximum;       // storage limits
  std::shared_ptr<ResRequirementsIncome> income;  // per hour
  WIRE_FIELDS_OF(CityResourcesModel, ServerModel, current, maximum, income)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  // The amount sets by their own equality (their maps by identity): two models read apart that carry amount
  // sets are never equal.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CityResourcesModel& a, const CityResourcesModel& b) {
    return &a == &b || a.Equals(b);
  }

  // The id text of a DefaultModelId as a number ("Utils.ToInt64: " logged and 0 when it is none); 0 without
  // an id or for an id of another kind.
  std::int64_t GetCityId() const;

  // Appearance is announced on the change channel (the city's own appearance announces its resources on
  // the appear channel; the counters follow both).
  void OnServerModelAppeared() override { OnServerModelChanged(); }
};

// Id: a CityLeaderModelId {cityId}.
class CityLeaderModel : public ServerModelOf<CityLeaderModel> {
 public:
  ENGINE_TYPE_NAME(CityLeaderModel)

  Wire::Text leaderIcon;  // hero icon key; "-1" or none shows an empty leader slot
  WIRE_FIELDS_OF(CityLeaderModel, ServerModel, leaderIcon)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CityLeaderModel& a, const CityLeaderModel& b) { return &a == &b || a.Equals(b); }
};

// One world-map cell around the city; the i-th entry dresses the i-th surroundings slot of the city scene.
class CityWorldMapModel {
 public:
  WorldMapCellType type = WorldMapCellType::None;
  std::int32_t style = 0;
  WIRE_FIELDS(CityWorldMapModel, type, style)

  static std::shared_ptr<CityWorldMapModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CityWorldMapModel>(source);
  }
  // No "_t".
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const CityWorldMapModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return static_cast<Wire::HashCode>(type) ^ style; }
  friend bool operator==(const CityWorldMapModel& a, const CityWorldMapModel& b) { return a.Equals(b); }
};

// One entry of the local player's city list. Read only: it has no writer.
class CityInfo {
 public:
  std::int64_t id = 0;
  Wire::Text name;
  Wire::Text icon;
  std::shared_ptr<MapPosition> pos;  // the city's cell on the world map
  WIRE_FIELDS(CityInfo, id, name, icon, pos)

  static std::shared_ptr<CityInfo> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CityInfo>(source);
  }

  bool Equals(const CityInfo& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const CityInfo& a, const CityInfo& b) { return a.Equals(b); }
};

// The amounts of one resource kind.
struct CityResourceModel {
  ResourceKind type = ResourceKind::NONE;
  std::int32_t current = 0;
  std::int32_t maximum = 0;
  std::int32_t income = 0;
};
