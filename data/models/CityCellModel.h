#pragma once
// The ground of a city grid: one cell (its ground tile, what stands on it, its look and whether it is part of
// the usable area) and one natural obstacle. Cells arrive inside the city and are registered as its parts;
// single cells may follow in model updates. Obstacles are announced but never stored.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"
#include "data/models/SharedEnums.h"

// Id: a CityCellModelId {cityId, x, y}.
class CityCellModel : public ServerModelOf<CityCellModel> {
 public:
  ENGINE_TYPE_NAME(CityCellModel)

  std::shared_ptr<MapPosition> position;  // the key of the city's cell map and of the grid
  CityTile tileLow = CityTile::NONE;      // the ground
  CityTile tileHigh = CityTile::NONE;     // what stands on the ground (TREE, ROCK) or NONE
  std::int32_t style = 0;
  std::int32_t borderMask = 0;            // selects the ground sprite
  bool isAccessable = false;              // only such cells take buildings, terraforming and taps
  WIRE_FIELDS_OF(CityCellModel, ServerModel, position, tileLow, tileHigh, style, borderMask, isAccessable)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CityCellModel& a, const CityCellModel& b) { return &a == &b || a.Equals(b); }

  // Both absent, or both present and equal: how the city view compares an old city's cell with a new one's.
  static bool EqualsTo(const std::shared_ptr<CityCellModel>& model1, const std::shared_ptr<CityCellModel>& model2);

  // "city_cell pos<3,4> tileLow<GRASS> style<1> bordermask<255>"
  std::string ToString() const override;
};

// Id: an ObstacleModelId {cityId, position}.
class CityObstacleModel : public ServerModelOf<CityObstacleModel> {
 public:
  ENGINE_TYPE_NAME(CityObstacleModel)

  CityTile type = CityTile::NONE;
  std::shared_ptr<MapPosition> position;
  WIRE_FIELDS_OF(CityObstacleModel, ServerModel, type, position)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const CityObstacleModel& a, const CityObstacleModel& b) {
    return &a == &b || a.Equals(b);
  }

  // Obstacles are transient: registering one announces it every time and stores nothing.
  bool NeedToRegister() const override { return false; }
  void OnServerModelChanged() override {}

  // "CityObstacleModel type<TREE> position<[3, 4]>"
  std::string ToString() const override;
};
