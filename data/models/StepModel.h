#pragma once
// One step of the route of a moving army or campaign: a cell and the factor of the time it takes to enter
// it (the owner's movement speed in seconds per step times moveFactor).

#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/MapPosition.h"

class StepModel {
 public:
  std::shared_ptr<MapPosition> position;
  float moveFactor = 0.0f;
  WIRE_FIELDS(StepModel, position, moveFactor)

  StepModel() = default;
  StepModel(std::shared_ptr<MapPosition> position, float moveFactor)
      : position(std::move(position)), moveFactor(moveFactor) {}

  static std::shared_ptr<StepModel> DeserializeJson(const Engine::ITovObjectPtr& source);
  Engine::JsonObjectPtr SerializeJson() const;
  std::string Serialize() const;

  // The cell of the current city view's grid at the position; null outside the grid. The step must have a
  // position, and a city view must be current (NullReferenceError otherwise).
  CityCell* Cell() const;
  // The world position of that cell, which must exist (NullReferenceError otherwise).
  platform::Vector3 CellPosition() const;

  // Equal positions (both null, or by value) and equal factors.
  bool Equals(const StepModel& other) const;
  Wire::HashCode GetHashCode() const;
  friend bool operator==(const StepModel& a, const StepModel& b) { return a.Equals(b); }
};
