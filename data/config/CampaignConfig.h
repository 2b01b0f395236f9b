#pragma once
// One campaign speed level as the server configures it at setup: its speed ratio and its price. Plain data:
// no "_t", compared by identity.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/SharedEnums.h"

class CampaignConfig {
 public:
  CampaignSpeed speed = CampaignSpeed::NORMAL;  // the registry's key
  float speedRatio = 0.0f;                      // the level's percentage is 100 divided by it
  std::int32_t price = 0;
  WIRE_FIELDS(CampaignConfig, speed, speedRatio, price)

  static std::shared_ptr<CampaignConfig> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<CampaignConfig>(source);
  }
  Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }

  // 1000 for a ratio of (about) 0; otherwise 100 / speedRatio truncated toward zero, held to the int32 range.
  std::int32_t GetSpeedPercent() const;
  // The translation of "campaignSpeed." + the speed's name.
  std::string GetLocalizedSpeed() const;
};
