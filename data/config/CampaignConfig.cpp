#include "data/config/CampaignConfig.h"

#include <cmath>
#include <limits>

#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/EnumNames.h"
#include "platform/math/Mathf.h"

std::int32_t CampaignConfig::GetSpeedPercent() const {
  if (platform::Mathf::Approximately(speedRatio, 0.0f)) return 1000;
  const float percent = 100.0f / speedRatio;
  // A tiny ratio gives a percentage past the int32 range, where the conversion would be undefined.
  constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
  if (std::isnan(percent)) return 0;
  if (percent >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (percent <= -kMax) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(percent);
}

std::string CampaignConfig::GetLocalizedSpeed() const {
  return The::localization().Get("campaignSpeed." + Engine::EnumToString(speed));
}
