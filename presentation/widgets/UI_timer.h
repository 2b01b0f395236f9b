#pragma once
// A countdown display: the remaining time falls with game time each frame while it runs on its own; it
// reports every change and every change of the whole seconds left, and shows the readable time.

#include <cmath>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Signal.h"
#include "platform/ui/Graphic.h"
#include "presentation/widgets/UI_Text.h"

class UI_timer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UI_timer)

  bool _autoRun = true;
  float _timeMax = 0.0f;
  float _timeCurrent = 0.0f;
  int _previousSeconds = -1;
  platform::Ref<platform::Text> _text;
  platform::Ref<UI_Text> _textB;
  platform::Signal<UI_timer&> onSecondsChanged;
  platform::Signal<UI_timer&> onChanged;

  bool autoRun() const { return _autoRun; }
  void SetAutoRun(bool run) { _autoRun = run; }
  // 1 - current / max; 0 when max is 0.
  float timePercentage() const { return _timeMax == 0.0f ? 0.0f : 1.0f - _timeCurrent / _timeMax; }
  float timeMax() const { return _timeMax; }
  float timeCurrent() const { return _timeCurrent; }
  int seconds() const { return static_cast<int>(std::ceil(_timeCurrent)); }
  bool isRunning() const { return _timeCurrent > 0.0f; }

  void SetTime(float max) { SetTime(max, max); }
  void SetTime(float current, float max);
  virtual void OnSecondsChanged();
  void UpdateText();

 protected:
  void Update() override;
};
