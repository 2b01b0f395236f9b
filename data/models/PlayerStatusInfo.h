#pragma once
// One status entry of the local player: its kind (also its icon key), the count shown on its badge, and the
// job id reported to the server when the player picks it.

#include <cstdint>
#include <memory>

#include "foundation/wire/Wire.h"

class PlayerStatusInfo {
 public:
  Wire::Text type;
  std::int32_t amount = 0;
  Wire::Text jobId;
  WIRE_FIELDS(PlayerStatusInfo, type, amount, jobId)

  // Null for a null source.
  static std::shared_ptr<PlayerStatusInfo> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<PlayerStatusInfo>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }

  // Value equality over the three fields.
  bool Equals(const PlayerStatusInfo& other) const { return Wire::FieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const { return Wire::FieldsHash(*this); }
  friend bool operator==(const PlayerStatusInfo& a, const PlayerStatusInfo& b) { return a.Equals(b); }
  // Held entries compare with Wire::NullSafeEquals (two nulls are equal, a null never equals an entry).
};
