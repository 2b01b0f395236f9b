#pragma once
// The device's stable identifier: made once per installation and kept in the stored settings, then cached
// for the process. Main thread (it reads and writes the stored settings).

#include <array>
#include <cstdint>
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

  // The makers' push client class, which also reads the advertising id.
  static constexpr std::string_view javaClass = "com.tovrin.fcmclient.FCMManager";

  // The advertising id, kept once read: the device identifier in the editor and off Android; on an Android
  // device what javaClass's "getAdvertisingId" answers through the Android bridge. A failed call (or one
  // that answers no text) is logged as a warning and gives the empty text, so a later call asks again.
  static std::string GetGoogleAdId();

  // Tests: forgets the cached identifier and advertising id.
  static void ResetForTesting();
};

}  // namespace Engine
