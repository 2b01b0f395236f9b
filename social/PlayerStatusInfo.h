#pragma once
// One status entry of the local player (type, amount, job id), shown by the status list. Stand-in: the
// fields and their reader only.

#include <cstdint>
#include <memory>

#include "data/core/Wire.h"

class PlayerStatusInfo {
 public:
  Wire::Text type;
  std::int32_t amount = 0;
  Wire::Text jobId;
  WIRE_FIELDS(PlayerStatusInfo, type, amount, jobId)

  static std::shared_ptr<PlayerStatusInfo> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<PlayerStatusInfo>(source);
  }
};
