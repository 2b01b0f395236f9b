#pragma once
// The target of an attacking army: the cell it attacks, with the target's icon, name and army id. Stand-in:
// the fields without their wire form; compared by identity.

#include <memory>

#include "data/core/Wire.h"
#include "data/models/MapPosition.h"

class WarTargetModel {
 public:
  std::shared_ptr<MapPosition> position;
  Wire::Text icon;
  Wire::Text name;
};
