/*
 * Selects a quality level within the preset list and restores the shared quality and render
 * settings to their start-up values.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace platform {

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  level_ = std::clamp(level, 0, static_cast<int>(kPresetNames.size()) - 1);
  lastExpensive_ = applyExpensiveChanges;
}

void QualitySettings::Reset() {
  level_ = static_cast<int>(kPresetNames.size()) - 1;
  lastExpensive_ = true;
}

void RenderSettings::Reset() {
  // These values repeat the initializers in the header; change both together.
  ambientLight = Color{0.2f, 0.2f, 0.2f, 1.0f};
  fog = false;
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
}

}  // namespace platform
