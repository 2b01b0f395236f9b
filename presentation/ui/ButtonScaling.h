#pragma once
// A button's bounce-in and breathing, each behind a switch of the GUI settings (both off in this client,
// where the component only marks itself started when enabled).
//   bounce-in: on enable the button grows from nothing to full size over 0.8 s, easing BounceIn; buttons
//              enabled together start 0.07 s apart (the sixth starts with the first again).
//   breathing: at start a parent object "<button>_parentScale" is put above the button, and each frame
//              its scale sways by at most 1 %, driven by real time.

#include "foundation/core/TypeName.h"
#include "platform/core/GameObject.h"

namespace Engine {

class TweenScale;

class ButtonScaling : public platform::Component, public TypedObject {
 public:
  ENGINE_TYPE_NAME(ButtonScaling)

  float Speed = 0.0f;
  static inline int delay = 0;
  static inline int buttonCount = 0;
  float creationTime = 0.0f;
  float lastRealTime = 0.0f;
  platform::Ref<platform::Transform> parentScaleObject;
  float runningTime = 0.0f;
  bool started = false;
  platform::Ref<TweenScale> tweenScale;

  // The popup show path calls it, so every popup's buttons bounce in from the first delay.
  static void ResetDelay();
  void StartButtonAnimation();
  // Marks the bounce finished.
  void End() { started = true; }
  // Advances the breathing clock by the real time since the last call.
  void UpdatePercentage();

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
};

}  // namespace Engine
