#pragma once
// The typed front of the device's stored settings. Every key is a PrefsKind member's name, optionally
// followed directly by the application version (version-scoped keys: each version keeps its own copy).
// Setting a value does not save it: writers call Save right after a change. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/PrefsKind.h"

namespace Engine {

class Prefs {
 public:
  Prefs() = delete;

  static float GetFloat(PrefsKind kind, float defaultValue);
  static void SetFloat(PrefsKind kind, float value);
  static std::int32_t GetInt(PrefsKind kind, std::int32_t defaultValue);
  static void SetInt(PrefsKind kind, std::int32_t value);
  // The text under GetKey(kind, byVersion), or the default when there is none. With protect set, the
  // stored text passes through the local protection's decryption, whose answer may be none (a stored
  // text it cannot read is logged and gives none).
  static std::optional<std::string> GetString(PrefsKind kind, std::string_view defaultValue,
                                              bool protect = false, bool byVersion = false);
  // With protect set, the value is stored in its locally protected form.
  static void SetString(PrefsKind kind, std::string_view value, bool protect = false, bool byVersion = false);
  // The kind's name, followed by the configuration's Version when byVersion is set.
  static std::string GetKey(PrefsKind kind, bool byVersion = false);
  // Removes the unversioned key only; version-scoped copies stay.
  static void DeleteKey(PrefsKind kind);
  // Writes the store to the device now.
  static void Save();

  // The project configuration and the device-bound cipher belong to higher layers, which set these at
  // start-up. Until then version-scoped keys carry no version, and protected texts are neither stored nor
  // read (an error is logged).
  // The configuration's Version; none without a configuration.
  static std::function<std::optional<std::string>()> ConfigVersion;
  // The locally protected form of a text.
  static std::function<std::string(std::string_view plain)> ProtectLocal;
  // The text of a locally protected form; none for what it cannot read. May raise on a malformed form.
  static std::function<std::optional<std::string>(std::string_view stored)> UnprotectLocal;
};

}  // namespace Engine
