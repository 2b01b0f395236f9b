/*
 * Picks the quality level, applies it and adjusts it to the measured frame rate. Every change goes
 * through SetQuality, which sets the engine's level and then has UpdateQualitySettings switch
 * lights and re-check the quality components. ManualStart must run before ManualUpdate can
 * measure, because it creates the two timers. OnChangeScene drops what was remembered about the
 * old scene's lights.
 */
#include "presentation/quality/QualityDetection.h"

#include <algorithm>
#include <string>

#include "foundation/core/Logger.h"
#include "foundation/core/Prefs.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"
#include "foundation/utils/Variant.h"
#include "foundation/utils/Utils.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "presentation/quality/QualityComponents.h"
#include "presentation/quality/QualityLevel.h"

namespace {

using Engine::Prefs;
using Engine::PrefsKind;

int ClampToAllowed(int level) {
  return std::clamp(level, static_cast<int>(QualityLevel::MinQualityLevel),
                    static_cast<int>(QualityLevel::MaxQualityLevel()));
}

std::string NameOf(int level) {
  return Engine::EnumToString(static_cast<Quality>(level));
}

std::string Number(const Engine::Variant& value) {
  return Engine::FormatValue(value);
}

double Now() {
  return platform::Time::realtimeSinceStartupAsDouble();
}

bool LightsOffLevel(Quality q) {
  return q == Quality::LegacyMobile || q == Quality::CommonMobile;
}

platform::Color Clamp01(const platform::Color& c) {
  return {platform::Mathf::Clamp01(c.r), platform::Mathf::Clamp01(c.g), platform::Mathf::Clamp01(c.b),
          platform::Mathf::Clamp01(c.a)};
}

platform::Color Add(const platform::Color& a, const platform::Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// Turns vertical sync back on if the lowest level had set it to 0, and keeps a higher count.
void RaiseVSyncToOne() {
  platform::Application::SetVSyncCount(std::max(platform::Application::vSyncCount(), 1));
}

}  // namespace

void QualityDetection::AutoChooseQualityLevel() {
  platform::Application::SetTargetFrameRate(GetMaxFPS());
  int level = Prefs::GetInt(PrefsKind::SelectedQualityLevel, -1);
  // -1 means that no choice is stored. The detected level is not stored either, as overrideQuality
  // is false below, so the next start detects again.
  if (level == -1) {
    ClearQualityTimers();
    level = static_cast<int>(DetectQuality());
  }
  SetQuality(level, false, false);
}

void QualityDetection::SetQuality(int level, bool applyExpensiveChanges, bool overrideQuality) {
  platform::QualitySettings::SetQualityLevel(ClampToAllowed(level), applyExpensiveChanges);
  UpdateQualitySettings(level);
  if (overrideQuality) {
    Prefs::SetInt(PrefsKind::SelectedQualityLevel, level);
    Prefs::Save();
  }
}

void QualityDetection::UpdateQualitySettings(int level) {
  auto quality = static_cast<Quality>(level);
  // Runs only on entering the two lowest levels. A move between them takes neither branch, so the
  // saved ambient light is not overwritten by the already brightened one.
  if (LightsOffLevel(quality) && (!PrevQuality || *PrevQuality > Quality::CommonMobile)) {
    // A snapshot: deactivating a light takes it off the active list.
    std::vector<platform::Light*> lights = platform::Light::ActiveLights();
    for (platform::Light* light : lights) {
      if (light->gameObject() == nullptr) continue;
      light->gameObject()->SetActive(false);
      DisabledLights.emplace_back(light);
      if (light->type == platform::LightType::Directional) {
        platform::Color c = light->color;
        // Each light's share is clamped before it is added: red 0.8 at intensity 1.5 would be 1.2
        // and counts as 1. Lights of other types go off without compensation.
        addLightning = Add(addLightning, Clamp01({c.r * light->intensity, c.g * light->intensity,
                                                  c.b * light->intensity, c.a * light->intensity}));
      }
    }
    // Must be saved before the addition, since the way back to a higher level restores this value.
    originalAmbientLightning = platform::RenderSettings::ambientLight;
    platform::RenderSettings::ambientLight = Add(platform::RenderSettings::ambientLight, addLightning);
  } else if (!LightsOffLevel(quality) && PrevQuality && LightsOffLevel(*PrevQuality)) {
    for (const auto& ref : DisabledLights)
      if (platform::Light* light = ref.get(); light != nullptr && light->gameObject() != nullptr)
        light->gameObject()->SetActive(true);
    platform::RenderSettings::ambientLight = originalAmbientLightning;
    // Without this the next descent would add the same lights a second time.
    addLightning = platform::Color::black;
    DisabledLights.clear();
  }
  // Set only now, because both branches compare with the former level.
  PrevQuality = quality;

  for (QualityFilter* filter : platform::Object::FindObjectsOfType<QualityFilter>()) filter->CheckFilter();
  std::erase_if(QualityFilterLosslessList, [](const auto& ref) { return ref.get() == nullptr; });
  // Iterates over a copy: showing an object can wake further filters, whose Awake appends to the
  // list and would invalidate the iteration.
  auto lossless = QualityFilterLosslessList;
  for (const auto& ref : lossless)
    if (QualityFilterLossless* filter = ref.get()) filter->CheckFilter();
  for (QualityGroup* group : platform::Object::FindObjectsOfType<QualityGroup>()) group->CheckFilter();
  for (QualityGroup2* group : platform::Object::FindObjectsOfType<QualityGroup2>()) group->CheckFilter();
  for (InversedQualityGroup* group : platform::Object::FindObjectsOfType<InversedQualityGroup>())
    group->CheckFilter();
}

void QualityDetection::ManualStart() {
  // Allows two automatic raises again.
  increaseCount = 0;
  ResetLowTimer();
  ResetHighTimer();
  auto code = static_cast<int>(platform::Application::platform());
  if (code == 0 || code == 1) {
    // Mirrors the distances around fixed sums: a start of 0.25 becomes 0.6. A second call on the
    // same values turns them back.
    platform::RenderSettings::fogStartDistance = 0.85f - platform::RenderSettings::fogStartDistance;
    platform::RenderSettings::fogEndDistance = 0.65f - platform::RenderSettings::fogEndDistance;
  }
}

void QualityDetection::ManualUpdate() {
  int a = static_cast<int>(QualityLevel::GetLevel());
  using platform::KeyCode;
  if (Engine::Utils::GetKeyDown(KeyCode::PageDown, true, false, false) &&
      a > static_cast<int>(QualityLevel::MinQualityLevel)) {
    SetQuality(a - 1, false, true);
  }
  if (Engine::Utils::GetKeyDown(KeyCode::PageUp, true, false, false) &&
      a < static_cast<int>(QualityLevel::MaxQualityLevel())) {
    SetQuality(a + 1, false, true);
  }
  if (!timerLow) return;

  double now = Now();
  double gap = now - lastLowTime;
  // A pause of over a quarter second extends the window by its length, so a single hitch does not
  // count as low frame rate. After ten in a row the next one is not compensated, so a lastingly
  // slow game still reaches the end of the window.
  if (gap > 0.25 && skipCount < 10) {
    timerLow->endTime += gap;
    ++skipCount;
  } else {
    skipCount = 0;
  }
  lastLowTime = now;

  if (timerLow->IsEnded()) {
    // Taken before the reset, which moves the starting frame. 100 frames in 5 seconds are 20 per
    // second: too low with autotuning on (limit 25), acceptable with it off (limit 10).
    fpsLow = static_cast<float>(platform::Time::frameCount() - lastLowFrameNumber) / DecreaseInterval;
    ResetLowTimer();
    if (fpsLow < static_cast<float>(LowFpsLimit()) && AllowAutotuning) {
      if (a == static_cast<int>(QualityLevel::MinQualityLevel)) {
        // There is no lower level left, so dropping vertical sync is the remaining step.
        platform::Application::SetVSyncCount(0);
      } else {
        lastDecreaseTime = now;
        SetQuality(a - 1, false, true);
        RaiseVSyncToOne();
        Engine::Logger::Log("Setting quality level to " + NameOf(a - 1) + " because of low fps " +
                            Number(fpsLow) + " (Time: " + Number(lastDecreaseTime) +
                            "/" + Number(lastIncreaseTime) + ")");
        // Keeps the raise check below in step with the level just set.
        a = a - 1;
      }
    }
  }

  if (timerHigh && timerHigh->IsEnded() && AllowAutotuning) {
    fpsHigh = static_cast<float>(platform::Time::frameCount() - lastHighFrameNumber) / IncreaseInterval;
    // The window restarts even if the raise is then refused, so each decision rests on fresh
    // frames.
    ResetHighTimer();
    // 1020 frames in 30 seconds are 34 per second and pass the limit of 33. The count may be 0 or
    // 1 here, which gives two raises and bounds any swinging between levels.
    if (IsAutotuneQuality() && fpsHigh > static_cast<float>(HighFpsLimit()) &&
        a < static_cast<int>(QualityLevel::MaxQualityLevel()) && increaseCount <= 1) {
      ++increaseCount;
      lastIncreaseTime = now;
      SetQuality(a + 1, false, true);
      RaiseVSyncToOne();
      Engine::Logger::Log("Setting quality level " + NameOf(a) + " -> " + NameOf(a + 1) +
                          " because of high fps " + Number(fpsHigh));
    }
  }
}

void QualityDetection::OnChangeScene() {
  // The old scene's lights are forgotten, not switched on again. With PrevQuality empty, the next
  // low level applied counts as newly entered and darkens the new scene too.
  DisabledLights.clear();
  addLightning = platform::Color::black;
  PrevQuality.reset();
}

Quality QualityDetection::DetectQuality() {
  return static_cast<Quality>(ClampToAllowed(static_cast<int>(Quality::Good)));
}

Quality QualityDetection::LoadQualityLevel() {
  int level = Prefs::GetInt(PrefsKind::SelectedQualityLevel, static_cast<int>(DetectQuality()));
  return static_cast<Quality>(ClampToAllowed(level));
}

bool QualityDetection::IsAutotuneQuality() {
  return Prefs::GetInt(PrefsKind::AutotuneQuality, 1) != 0;
}

void QualityDetection::SetAutotuneQuality(bool on) {
  Prefs::SetInt(PrefsKind::AutotuneQuality, on ? 1 : 0);
  Prefs::Save();
}

std::vector<Quality> QualityDetection::GetAllowedQualityLevels() {
  std::vector<Quality> levels;
  // Counts through the numeric values, both ends included, so the list ascends and relies on the
  // levels being consecutive.
  for (int q = static_cast<int>(QualityLevel::MinQualityLevel); q <= static_cast<int>(QualityLevel::MaxQualityLevel());
       ++q)
    levels.push_back(static_cast<Quality>(q));
  return levels;
}

Quality QualityDetection::GetLevel() {
  return static_cast<Quality>(std::clamp(platform::QualitySettings::GetQualityLevel(),
                                         static_cast<int>(MinQualityLevel), static_cast<int>(MaxQualityLevel)));
}

std::string QualityDetection::Localize(Quality q) {
  return The::localization().Get(Engine::EnumToString(q) + "Mobile");
}

void QualityDetection::ClearQualityTimers() {
  lastDecreaseTime = Now();
  lastIncreaseTime = Now();
}

void QualityDetection::ResetLowTimer() {
  lastLowFrameNumber = platform::Time::frameCount();
  timerLow = Engine::RealTimer(DecreaseInterval);
  // Otherwise the first update would take the time since the last measurement for a pause and
  // extend the new window.
  lastLowTime = Now();
}

void QualityDetection::ResetHighTimer() {
  lastHighFrameNumber = platform::Time::frameCount();
  timerHigh = Engine::RealTimer(IncreaseInterval);
}

void QualityDetection::ResetForTesting() {
  AllowAutotuning = true;
  DisabledLights.clear();
  PrevQuality.reset();
  addLightning = platform::Color::black;
  originalAmbientLightning = platform::Color::black;
  lastDecreaseTime = lastIncreaseTime = 0.0;
  increaseCount = 0;
  timerLow.reset();
  timerHigh.reset();
  lastLowFrameNumber = lastHighFrameNumber = 0;
  fpsLow = fpsHigh = 0.0f;
  lastLowTime = 0.0;
  skipCount = 0;
  QualityFilterLosslessList.clear();
}
