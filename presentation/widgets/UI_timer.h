#pragma once
// A countdown display: the remaining time falls with game time each frame while it runs on its own; it
// reports every change and every change of the whole seconds left, and shows the readable time. Times are
// doubles and whole seconds 64-bit, so a long countdown (3e9 s) still counts and prints.

#include <cmath>
#include <cstdint>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Signal.h"
#include "platform/ui/Graphic.h"
#include "presentation/widgets/UI_Text.h"

class UI_timer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UI_timer)

  bool _autoRun = true;
  double _timeMax = 0.0;
  double _timeCurrent = 0.0;
  int64_t _previousSeconds = -1;
  platform::Ref<platform::Text> _text;
  platform::Ref<UI_Text> _textB;
  platform::Signal<UI_timer&> onSecondsChanged;
  platform::Signal<UI_timer&> onChanged;

  bool autoRun() const { return _autoRun; }
  void SetAutoRun(bool run) { _autoRun = run; }
  // 1 - current / max; 0 when max is 0.
  float timePercentage() const {
    return _timeMax == 0.0 ? 0.0f : static_cast<float>(1.0 - _timeCurrent / _timeMax);
  }
  double timeMax() const { return _timeMax; }
  double timeCurrent() const { return _timeCurrent; }
  // The time left rounded up, kept within the int64 range.
  int64_t seconds() const;
  bool isRunning() const { return _timeCurrent > 0.0; }

  void SetTime(double max) { SetTime(max, max); }
  void SetTime(double current, double max);
  virtual void OnSecondsChanged();
  void UpdateText();

 protected:
  void Update() override;
};
