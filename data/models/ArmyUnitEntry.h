#pragma once
// One unit line of an army or a kill record: a troop kind and how many. Compared by value.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"

class ArmyUnitEntry {
 public:
  Wire::Text unitId;  // the troop kind's key
  std::int32_t count = 0;
  WIRE_FIELDS(ArmyUnitEntry, unitId, count)

  ArmyUnitEntry() = default;
  ArmyUnitEntry(Wire::Text unitId, std::int32_t count) : unitId(std::move(unitId)), count(count) {}

  static std::shared_ptr<ArmyUnitEntry> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<ArmyUnitEntry>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const ArmyUnitEntry& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const ArmyUnitEntry& a, const ArmyUnitEntry& b) { return a.Equals(b); }
};
