#pragma once
// One troop line of an army record in a combat report: the troop key (which also picks the icon), the
// avatar number (carried, not shown), the army's size, the damage taken and the troops lost.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"

class TroopsRecordModel {
 public:
  Wire::Text key;
  std::int32_t avatar = 0;
  std::int32_t size = 0;
  float damage = 0.0f;  // left as it is when the number read is NaN
  std::int32_t lost = 0;
  WIRE_FIELDS(TroopsRecordModel, key, avatar, size, damage, lost)

  static std::shared_ptr<TroopsRecordModel> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<TroopsRecordModel>(source);
  }
  // No "_t"; each field when set.
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  bool Equals(const TroopsRecordModel& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const TroopsRecordModel& a, const TroopsRecordModel& b) { return a.Equals(b); }
};
