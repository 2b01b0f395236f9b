/*
 * Counts time down and reports in a fixed order: onChanged first, then the labels, then
 * onSecondsChanged.
 */
#include "presentation/widgets/UI_timer.h"

#include <algorithm>

#include "data/core/AppService.h"
#include "foundation/utils/Utils.h"
#include "platform/core/Time.h"

void UI_timer::Update() {
  if (!_autoRun || _timeCurrent <= 0.0) return;
  // The floor makes the last step land exactly on 0, where the check above ends the reports.
  _timeCurrent = std::max(0.0, _timeCurrent - static_cast<double>(platform::Time::deltaTime()));
  onChanged.Invoke(*this);
  if (seconds() != _previousSeconds) {
    _previousSeconds = seconds();
    OnSecondsChanged();
  }
}

int64_t UI_timer::seconds() const {
  // Rounded up, 0.2 s left still reads 1, and 0 appears only when time is up.
  return Engine::Utils::TruncateToInt64(std::ceil(_timeCurrent));
}

void UI_timer::SetTime(double current, double max) {
  _timeCurrent = current;
  _timeMax = max;
  onChanged.Invoke(*this);
  OnSecondsChanged();
}

void UI_timer::OnSecondsChanged() {
  UpdateText();
  onSecondsChanged.Invoke(*this);
}

void UI_timer::UpdateText() {
  const std::string text = AppService::GetReadableTime(seconds());
  if (platform::Text* label = _text.get()) label->text = text;
  if (UI_Text* setter = _textB.get()) setter->SetText(text);
}
