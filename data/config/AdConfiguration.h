#pragma once
// Advertising-network identifiers with a JSON form. Nothing in the client creates or reads one; it exists
// as a data class only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/wire/Wire.h"

namespace Engine {

class AdConfiguration {
 public:
  Wire::Text admobAppId;
  Wire::Text adMobBannerAdId;
  Wire::Text adMobInterstitialAdId;
  Wire::Text adMobRewardedAdId;
  Wire::Text applovinSdkKey;
  Wire::Text heyzapId;
  Wire::Text tapsellId;
  Wire::Text adNetworkId;
  Wire::Text adNetworkZoneId;
  WIRE_FIELDS(AdConfiguration, admobAppId, adMobBannerAdId, adMobInterstitialAdId, adMobRewardedAdId,
              applovinSdkKey, heyzapId, tapsellId, adNetworkId, adNetworkZoneId)

  static std::shared_ptr<AdConfiguration> DeserializeJson(const ITovObjectPtr& source) {
    return Wire::ReadNew<AdConfiguration>(source);
  }
  static std::shared_ptr<AdConfiguration> Deserialize(std::string_view text);
  static std::shared_ptr<AdConfiguration> Deserialize(std::span<const std::uint8_t> bytes);
  // Assigns the texts whose keys the source has; the others stay. A null source changes nothing.
  void DeserializeJsonAppend(const ITovObjectPtr& source);
  void DeserializeAppend(std::string_view text);
  void DeserializeAppend(std::span<const std::uint8_t> bytes);
  // The texts that are set, without "_t".
  JsonObjectPtr SerializeJson() const { return Wire::Write(*this); }
  std::string Serialize() const { return Wire::Print(SerializeJson()); }
};

}  // namespace Engine
