#pragma once
// One unit line of an army or a kill record: a unit kind and how many. Stand-in: the fields and their
// reader only.

#include <cstdint>
#include <memory>

#include "data/core/Wire.h"

class ArmyUnitEntry {
 public:
  Wire::Text unitId;
  std::int32_t count = 0;
  WIRE_FIELDS(ArmyUnitEntry, unitId, count)

  static std::shared_ptr<ArmyUnitEntry> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<ArmyUnitEntry>(source);
  }
};
