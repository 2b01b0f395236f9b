/*
 * Maps each setting to a key through GetKey and forwards the value to PlayerPrefs. Numbers go
 * straight through under the unversioned key. Texts may also pass through the protection
 * functions, which are static hooks that start empty and are tested before use. A text must be
 * read with the same protect and byVersion flags it was written with.
 */
#include "foundation/core/Prefs.h"

#include <exception>

#include "foundation/core/Logger.h"
#include "platform/storage/PlayerPrefs.h"

namespace Engine {

std::function<std::optional<std::string>()> Prefs::ConfigVersion;
std::function<std::string(std::string_view plain)> Prefs::ProtectLocal;
std::function<std::optional<std::string>(std::string_view stored)> Prefs::UnprotectLocal;

float Prefs::GetFloat(PrefsKind kind, float defaultValue) {
  return platform::PlayerPrefs::GetFloat(GetKey(kind), defaultValue);
}

void Prefs::SetFloat(PrefsKind kind, float value) {
  platform::PlayerPrefs::SetFloat(GetKey(kind), value);
}

std::int32_t Prefs::GetInt(PrefsKind kind, std::int32_t defaultValue) {
  return platform::PlayerPrefs::GetInt(GetKey(kind), defaultValue);
}

void Prefs::SetInt(PrefsKind kind, std::int32_t value) {
  platform::PlayerPrefs::SetInt(GetKey(kind), value);
}

std::optional<std::string> Prefs::GetString(PrefsKind kind, std::string_view defaultValue, bool protect,
                                            bool byVersion) {
  const std::string key = GetKey(kind, byVersion);
  // A missing key is told apart from a stored empty text, and the default is returned as given,
  // without passing through UnprotectLocal.
  if (!platform::PlayerPrefs::HasKey(key)) return std::string(defaultValue);
  std::string stored = platform::PlayerPrefs::GetString(key);
  if (!protect) return stored;
  if (!UnprotectLocal) {
    Logger::LogError("Prefs.GetString: " + key + ": no local protection");
    return std::nullopt;
  }
  try {
    return UnprotectLocal(stored);
  } catch (const std::exception& failure) {
    // An exception from the hook ends here, so the caller sees none rather than the default value.
    Logger::LogError("Prefs.GetString: " + key + ": " + failure.what());
    return std::nullopt;
  }
}

void Prefs::SetString(PrefsKind kind, std::string_view value, bool protect, bool byVersion) {
  const std::string key = GetKey(kind, byVersion);
  if (protect) {
    if (!ProtectLocal) {
      Logger::LogError("Prefs.SetString: " + key + ": no local protection");
      // Returning before the write leaves any earlier value under the key unchanged.
      return;
    }
    platform::PlayerPrefs::SetString(key, ProtectLocal(value));
  } else {
    platform::PlayerPrefs::SetString(key, value);
  }
}

std::string Prefs::GetKey(PrefsKind kind, bool byVersion) {
  std::string key = EnumToString(kind);
  // With version "1.2", MusicVolume becomes "MusicVolume1.2". The hook is asked on each call, and
  // a missing version adds nothing.
  if (byVersion && ConfigVersion) key += ConfigVersion().value_or(std::string());
  return key;
}

void Prefs::DeleteKey(PrefsKind kind) {
  platform::PlayerPrefs::DeleteKey(GetKey(kind));
}

void Prefs::Save() {
  platform::PlayerPrefs::Save();
}

}  // namespace Engine
