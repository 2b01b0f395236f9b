/*
 * Supplies two identifiers, each cached in a file-level string where empty means not yet known.
 * Get looks in the cache, then in the stored settings, and generates a value only when both have
 * nothing. GetGoogleAdId asks the Android bridge on a device and falls back on Get elsewhere.
 */
#include "foundation/core/DeviceUniqueIdentifier.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "foundation/core/Logger.h"
#include "platform/Random.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/services/AndroidBridge.h"
#include "platform/storage/PlayerPrefs.h"

namespace Engine {

namespace {
std::string g_identifier;
std::string g_googleAdId;
}  // namespace

std::string DeviceUniqueIdentifier::Get() {
  if (!g_identifier.empty()) return g_identifier;
  for (std::string_view key : Keys) {
    std::string stored = platform::PlayerPrefs::GetString(key, "");
    if (!stored.empty()) {
      g_identifier = std::move(stored);
      return g_identifier;
    }
  }
  g_identifier = GenerateUniqueIdentifier();
  // Saved at once, so that the next run finds this value instead of generating another one.
  platform::PlayerPrefs::SetString(Keys[0], g_identifier);
  platform::PlayerPrefs::Save();
  return g_identifier;
}

std::string DeviceUniqueIdentifier::GenerateUniqueIdentifier() {
  // The unsigned cast keeps the time at eight hex digits even when the 32-bit seconds value is
  // negative.
  const auto time = static_cast<std::uint32_t>(GetPOSIXTime());
  const auto random = static_cast<std::uint32_t>(platform::Random::Range(0, 2147483647));
  // Sixteen digits and the terminating null: time 1700000000 with random 255 gives
  // "6553F100000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%08X%08x", static_cast<unsigned>(time), static_cast<unsigned>(random));
  return text;
}

std::int32_t DeviceUniqueIdentifier::GetPOSIXTime() {
  return static_cast<std::int32_t>(platform::Time::UtcNowMilliseconds() / 1000);
}

std::string DeviceUniqueIdentifier::GetGoogleAdId() {
  if (!g_googleAdId.empty()) return g_googleAdId;
  if (platform::Application::isEditor() ||
      platform::Application::platform() != platform::RuntimePlatform::Android) {
    g_googleAdId = Get();
    return g_googleAdId;
  }
  Logger::Log("Retrieving Google Advertising ID");
  const platform::AndroidCallResult answer =
      platform::AndroidBridge::Current().CallStatic(javaClass, "getAdvertisingId", std::nullopt);
  const std::string* id = answer.text();
  // A call can succeed and still carry no text, so both conditions are tested before id is
  // dereferenced.
  if (!answer.ok() || id == nullptr) {
    Logger::LogWarning("Failed to get Advertising ID: " + answer.failure.value_or("the answer is no text"));
    g_googleAdId.clear();
    return g_googleAdId;
  }
  Logger::Log("Recieved Google Advertising ID: " + *id);
  g_googleAdId = *id;
  return g_googleAdId;
}

void DeviceUniqueIdentifier::ResetForTesting() {
  g_identifier.clear();
  g_googleAdId.clear();
}

}  // namespace Engine
