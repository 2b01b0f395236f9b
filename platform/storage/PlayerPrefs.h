#pragma once
// The device's persistent key-value store, as the game code reaches it: static calls on one current store.
// Until the application installs its file store at start-up, the current store lives in memory only, so tests
// and tools never touch the user's real settings.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/SettingsStore.h"

namespace platform {

class PlayerPrefs {
 public:
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the store to the device now; setting a value alone does not.
  static bool Save();

  // Replaces the current store; nullptr installs a fresh in-memory one.
  static void SetStore(std::shared_ptr<SettingsStore> store);
  static std::shared_ptr<SettingsStore> Store();
};

}  // namespace platform
