/*
 * Shows durations, clock times and countdowns on labels. GuiFieldTime writes once per value, while
 * the others can refresh between values: GuiFieldAbsoluteTime through a fixed-step hook held while
 * it is enabled, GuiFieldTimeOld in Update when _updateTime is set, and GuiFieldCountDownLabel
 * through a call repeated each second. A new value replaces the offset, timer or count that these
 * refreshes read. The hook is released in OnDisable, the repeating call at the latest in
 * OnDestroy.
 */
#include "presentation/gui/fields/TimeFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/core/AppService.h"
#include "foundation/utils/Format.h"
#include "foundation/utils/Utils.h"
#include "platform/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/TimedCalls.h"
#include "presentation/gui/fields/FieldValues.h"

// ---- GuiFieldTime ----

void GuiFieldTime::Awake() {
  GuiFieldInt::Awake();
  _label = GetComponent<platform::Text>();
}

void GuiFieldTime::SetValue(int64_t seconds) {
  // Repeats the lookup while no label is known, for example when a value arrives before Awake.
  if (_label.get() == nullptr) _label = GetComponent<platform::Text>();
  platform::Text* label = _label.get();
  if (label == nullptr) return;
  label->text = (showApproximationSign ? "~ " : " ") + AppService::GetReadableTime(seconds);
}

// ---- GuiFieldAbsoluteTime ----

void GuiFieldAbsoluteTime::Awake() {
  GuiFieldInt::Awake();
  _label = GetComponent<platform::Text>();
}

void GuiFieldAbsoluteTime::OnEnable() {
  GuiFieldInt::OnEnable();
  if (fixedHook_ == 0) {
    // The hook holds a Ref and checks it, not the bare pointer, so a call after the field is gone
    // does nothing.
    platform::Ref<GuiFieldAbsoluteTime> self(this);
    fixedHook_ = platform::Runtime::AddHook(platform::FramePhase::FixedUpdate, [self] {
      if (GuiFieldAbsoluteTime* field = self.get()) field->Refresh();
    });
  }
}

void GuiFieldAbsoluteTime::OnDisable() {
  if (fixedHook_ != 0) platform::Runtime::RemoveHook(fixedHook_);
  fixedHook_ = 0;
  GuiFieldInt::OnDisable();
}

void GuiFieldAbsoluteTime::SetValue(int64_t seconds) {
  totalSecondsFromNow = seconds;
}

void GuiFieldAbsoluteTime::Refresh() {
  platform::Text* label = _label.get();
  if (label == nullptr) return;
  // The date arithmetic saturates at its range, so no count of seconds overflows.
  const Engine::DateTime at = Engine::Utils::FromUnixTimeMillis(platform::Time::LocalNowMilliseconds())
                                  .Plus(totalSecondsFromNow, Engine::DateTime::kTicksPerSecond);
  // At 14:30 local time, an offset of 5400 seconds shows "16:00".
  std::string shown = Engine::FormatDate(at, "HH:mm");
  // Fifty steps a second mostly find the minute unchanged: leave the label's layout alone then.
  if (label->text != shown) label->text = std::move(shown);
}

// ---- GuiFieldTimeOld ----

void GuiFieldTimeOld::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  // The timer counts in floats: a duration beyond their range (or NaN) is held at its edge (or 0) rather
  // than converted undefined.
  const double duration = value->Number();
  constexpr double kLargest = std::numeric_limits<float>::max();
  _timer.emplace(std::isnan(duration) ? 0.0f : static_cast<float>(std::clamp(duration, -kLargest, kLargest)));
  UpdateGraphics();
}

void GuiFieldTimeOld::UpdateGraphics() {
  if (!_timer) return;
  const int64_t left = _timer->LeftSeconds();
  const std::string text = _timer->LeftString();
  if (platform::Text* label = _text.get()) label->text = text;
  if (UI_Text* setter = _textB.get()) setter->SetText(text);
  for (const ToggleComponent& toggle : _toggle) {
    // An entry with active true is on while time is left; one with active false comes on when it
    // has run out.
    if (platform::GameObject* object = toggle.toggledObject.get()) object->SetActive((left > 0) == toggle.active);
  }
  if (UI_Progress* progress = _progress.get()) progress->SetPercentage(_timer->GetCompletePercent());
}

int GuiFieldTimeOld::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (!value) {
    Error("no JSON key", this, prefix);
    return 1;
  }
  if (value->Type() == Engine::TovValueType::Array || value->Type() == Engine::TovValueType::Object) {
    Error("JSON targetValue type is " + std::string(Engine::ToString(value->Type())), this, prefix);
    return 1;
  }
  return 0;
}

void GuiFieldTimeOld::OnEnable() {
  GuiField::OnEnable();
  if (_updateTime) UpdateGraphics();
}

void GuiFieldTimeOld::Update() {
  if (_updateTime) UpdateGraphics();
}

// ---- GuiFieldCountDownLabel ----

void GuiFieldCountDownLabel::SetValueToFieldImpl(const Engine::ITovValuePtr& received) {
  if (!received) return;
  // Set before the base call, which ends in the virtual ShowTranslation below and reads value
  // there.
  value = received->LongValue();
  GuiFieldTranslatableLabel::SetValueToFieldImpl(received);
  // Ends the earlier countdown, so two never run together and take off two seconds at a time.
  StopTicking();
  if (value > 0) {
    tick_ = platform::TimedCalls::InvokeRepeating(this, [this] { Tick(); }, 1.0f, 1.0f);
  }
}

void GuiFieldCountDownLabel::Tick() {
  // From 2 the ticks show 1, then 0, and the third only stops the repetition, so IsTicking stays
  // true for about a second after the count reaches 0.
  if (value <= 0) {
    StopTicking();
    return;
  }
  --value;
  ShowTranslation();
}

void GuiFieldCountDownLabel::StopTicking() {
  if (tick_ != 0) platform::TimedCalls::Cancel(tick_);
  tick_ = 0;
}

bool GuiFieldCountDownLabel::IsTicking() const {
  return tick_ != 0 && platform::TimedCalls::IsInvoking(tick_);
}

void GuiFieldCountDownLabel::ShowTranslation() {
  platform::Text* text = label();
  if (text == nullptr) return;
  const std::string readable = AppService::GetReadableTime(value);
  // The remaining time is the only argument; the values stored by the base are not shown.
  text->text = key.empty() ? readable : gui_fields::FillTranslation(gui_fields::Translate(key), {readable});
}

int GuiFieldCountDownLabel::Validate(const Engine::ITovValuePtr& received, const std::string& prefix) {
  // A missing value is reported but not counted as a failure: the result is 0 either way.
  if (!received) Error("no value for " + name() + " with key " + entityId, this, prefix);
  return 0;
}

void GuiFieldCountDownLabel::OnDestroy() {
  // The repeating call captures this, so it must be cancelled before the object goes.
  StopTicking();
  GuiFieldTranslatableLabel::OnDestroy();
}
