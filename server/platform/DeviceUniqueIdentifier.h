#pragma once
// The device's stable identifier: made once per installation and kept in the stored settings, then cached
// for the process. Main thread (it reads and writes the stored settings).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class DeviceUniqueIdentifier {
 public:
  DeviceUniqueIdentifier() = delete;

  // The stored-setting keys, in lookup order.
  static constexpr std::array<std::string_view, 3> Keys = {
      "DeviceUniqueIdentifier5", "DeviceUniqueIdentifier46", "DeviceUniqueIdentifier45"};

  // Never empty: the cached identifier; else the first non-empty stored value (used as it stands, not
  // copied to the first key); else a new identifier, stored under the first key and saved at once.
  static std::string Get();
  // 8 upper-case hex digits of the UTC time in seconds, then 8 lower-case hex digits of a random number
  // from 0 up to but not including 2147483647.
  static std::string GenerateUniqueIdentifier();
  // Seconds since 1970-01-01 UTC, truncated to 32 bits.
  static std::int32_t GetPOSIXTime();

  // The advertising id: the device identifier off Android; on an Android device the id the Android bridge
  // answers (none after a failure, so a later call asks again).
  static std::string GetGoogleAdId();
  // The Android bridge's "getAdvertisingId" of "com.tovrin.fcmclient.FCMManager"; it throws on failure.
  // Unset (no bridge) reads as a failure.
  using AdvertisingIdSource = std::function<std::string()>;
  static void SetAdvertisingIdSource(AdvertisingIdSource source);

  // Tests: forgets the cached identifier and advertising id.
  static void ResetForTesting();
};

}  // namespace Engine
