#pragma once
// Chooses, stores and tunes the quality level: a level at start (the stored choice, else Good), one step
// down after a 5-second window of low frame rate, one step up after a 30-second window of high frame rate
// (at most twice per ManualStart), Control + Page Down / Page Up by hand, and all lights off on the two
// lowest levels (their directional colour added to the ambient light). A level it applies, automatic or
// not, is stored as the player's choice. Applying a level re-checks every quality component of the scene.
// Static state for the whole process; tests call ResetForTesting.

#include <optional>
#include <string>
#include <vector>

#include "data/core/Timers.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "data/config/Quality.h"

namespace platform {
class Light;
}  // namespace platform
class QualityFilterLossless;

class QualityDetection {
 public:
  static constexpr float DecreaseInterval = 5.0f;
  static constexpr float IncreaseInterval = 30.0f;
  static constexpr Quality MinQualityLevel = Quality::LegacyMobile;
  static constexpr Quality MaxQualityLevel = Quality::Fantastic;

  static inline bool AllowAutotuning = true;
  static inline std::vector<platform::Ref<platform::Light>> DisabledLights;
  static inline std::optional<Quality> PrevQuality;
  static inline platform::Color addLightning{0.0f, 0.0f, 0.0f, 1.0f};
  static inline platform::Color originalAmbientLightning{0.0f, 0.0f, 0.0f, 1.0f};
  static inline double lastDecreaseTime = 0.0;
  static inline double lastIncreaseTime = 0.0;
  static inline int increaseCount = 0;
  static inline std::optional<Engine::RealTimer> timerLow;
  static inline std::optional<Engine::RealTimer> timerHigh;
  static inline int lastLowFrameNumber = 0;
  static inline int lastHighFrameNumber = 0;
  static inline float fpsLow = 0.0f;
  static inline float fpsHigh = 0.0f;
  static inline double lastLowTime = 0.0;
  static inline int skipCount = 0;
  // Every lossless filter created so far; pruned of destroyed ones when a level is applied.
  static inline std::vector<platform::Ref<QualityFilterLossless>> QualityFilterLosslessList;

  static void AutoChooseQualityLevel();
  static void ManualStart();
  // Once per frame.
  static void ManualUpdate();
  static void OnChangeScene();

  static void SetQuality(int level, bool applyExpensiveChanges, bool overrideQuality);
  static void UpdateQualitySettings(int level);

  static Quality DetectQuality();
  static Quality LoadQualityLevel();
  static bool IsAutotuneQuality();
  static void SetAutotuneQuality(bool on);
  static std::vector<Quality> GetAllowedQualityLevels();
  static Quality GetLevel();
  static Quality GetQualityLevel() { return GetLevel(); }
  static std::string Localize(Quality q);

  static int GetMaxFPS() { return 35; }
  static int HighFpsLimit() { return 33; }
  static int LowFpsLimit() { return IsAutotuneQuality() ? 25 : 10; }

  static void ClearQualityTimers();
  static void ResetLowTimer();
  static void ResetHighTimer();

  static void ResetForTesting();
};
