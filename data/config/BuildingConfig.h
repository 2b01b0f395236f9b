#pragma once
// The static rules of one building kind as the server sends them at setup: its job buttons, its levels
// (footprint, construction time and cost, covered cells, hitpoints, vision range), how many such buildings
// a city may have and the ground they may stand on. Plain data: no "_t", compared by identity; shared by
// the registry, the building asset of its kind and every caller, and never changed after reading.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ResRequirements.h"
#include "data/models/SharedEnums.h"

class BuildingJobButtonDetails;

// One level of a building kind.
class BuildingLevelConfig {
 public:
  std::shared_ptr<MapPosition> size;  // the footprint: x cells by y cells
  std::int32_t constructTime = 0;
  Wire::List<std::shared_ptr<ResourceRequirementModel>> constructionCost;
  // The covered cells as offsets: a covered cell is the building's position minus the offset.
  Wire::List<std::shared_ptr<MapPosition>> positions;
  std::int32_t hitpoints = 0;
  float visionRange = 0.0f;
  WIRE_FIELDS(BuildingLevelConfig, size, constructTime, constructionCost, positions, hitpoints, visionRange)

  static std::shared_ptr<BuildingLevelConfig> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<BuildingLevelConfig>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
};

class BuildingConfig {
 public:
  // The length of the resource generation period, in seconds; not on the wire.
  static constexpr float ResourceGenerationPeriod = 3600.0f;

  Wire::Text buildingKind;  // the registry's key and the building asset's type
  // Each read by the building job button's reader; an element that is no object stays as an empty entry.
  Wire::List<std::shared_ptr<BuildingJobButtonDetails>> jobs;
  // Level n is the element at position n - 1.
  Wire::List<std::shared_ptr<BuildingLevelConfig>> levels;
  std::int32_t maxBuildings = 0;
  // A name that is no tile kind is logged and kept as NONE, so the list has one entry per array element;
  // every entry is written back by name, NONE too.
  Wire::List<CityTile> allowedTerrains;
  WIRE_FIELDS(BuildingConfig, buildingKind, jobs, levels, maxBuildings, allowedTerrains)

  static std::shared_ptr<BuildingConfig> DeserializeJson(const Engine::ITovObjectPtr& source);
  Engine::JsonObjectPtr SerializeJson() const;
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // The translation under the kind in lower case.
  std::string LocalizedTitle() const;
  // The translation under "building.descr." + the kind unchanged.
  std::string LocalizedDescription() const;
  // The largest hitpoints of the levels; 0 without levels (also for an empty level list).
  std::int32_t MaxHitpoints() const;
  // The number of levels; 0 without a level list.
  std::int32_t MaxLevel() const;
  // The number of levels; 1 without a level list.
  std::int32_t GetMaxPossibleLevel() const;
  // The first level; null without levels.
  std::shared_ptr<BuildingLevelConfig> FirstLevel() const { return GetLevelByIndex(0); }
  // The level of a 1-based number; level 0 also gives the first level.
  std::shared_ptr<BuildingLevelConfig> GetLevel(std::int32_t level) const;
  // Null below 0, without a level list, or past its end.
  std::shared_ptr<BuildingLevelConfig> GetLevelByIndex(std::int32_t index) const;

  // "BuildingConfig[" + kind + "]"
  std::string ToString() const;
};
