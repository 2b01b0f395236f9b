#pragma once
// The rendering quality level: an index into the project's seven presets, and the rendering settings of the
// scene (ambient light and fog) that the game reads and writes. SDL2's renderer has no shader stage, so a
// preset decides nothing about the picture here: the level is data that game components read to keep, show
// or hide their objects.

#include <array>
#include <span>
#include <string_view>

#include "platform/math/Color.h"

namespace platform {

class QualitySettings {
 public:
  static constexpr std::array<std::string_view, 7> kPresetNames{
      "LegacyMobile", "CommonMobile", "TopMobile", "Simple", "Good", "Beautiful", "Fantastic"};

  static std::span<const std::string_view> names() { return kPresetNames; }
  static int GetQualityLevel() { return level_; }
  // Levels outside the presets are clamped to them. applyExpensiveChanges is kept for callers; with no
  // shader stage no change is expensive.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static bool lastChangeWasExpensive() { return lastExpensive_; }

  // Back to the start-up level (the highest preset, as a desktop build starts).
  static void Reset();

 private:
  static inline int level_ = 6;
  static inline bool lastExpensive_ = true;
};

// The scene's ambient light and fog, kept across scene loads as the engine's render settings are.
class RenderSettings {
 public:
  static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  static inline bool fog = false;
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;

  static void Reset();
};

}  // namespace platform
