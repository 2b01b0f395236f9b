/*
 * Clamps the platform's quality level into the project's range, taking the upper bound from a
 * cache filled on the first request.
 */
#include "presentation/quality/QualityLevel.h"

#include <algorithm>
#include <optional>

#include "data/config/ProjectConfig.h"
#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/render/QualitySettings.h"

namespace {

std::optional<Quality>& CachedMax() {
  static std::optional<Quality> max;
  return max;
}

}  // namespace

Quality QualityLevel::MaxQualityLevel() {
  auto& max = CachedMax();
  if (!max) {
    if (platform::Application::isEditor()) {
      max = Quality::Fantastic;
    } else {
      const Engine::ProjectConfig* config = The::config();
      // The fallback for an absent configuration is cached like a value read, so the configuration
      // must be in place before the first call.
      max = config != nullptr ? config->MaxQuality : Quality::Fantastic;
    }
  }
  return *max;
}

Quality QualityLevel::GetLevel() {
  int level = std::clamp(platform::QualitySettings::GetQualityLevel(), static_cast<int>(MinQualityLevel),
                         static_cast<int>(MaxQualityLevel()));
  return static_cast<Quality>(level);
}

void QualityLevel::ResetForTesting() {
  CachedMax().reset();
}
