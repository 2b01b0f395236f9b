#pragma once
// A tween that hands its eased factor and the finished flag to a callback: for animations that have no
// tween kind of their own. It has the whole tween base (delay, styles, easing, finished callbacks).

#include <functional>

#include "presentation/ui/UITweener.h"

namespace Engine {

class TweenDelegate : public UITweener {
 public:
  ENGINE_TYPE_NAME(TweenDelegate)

  using Action = std::function<void(float factor, bool isFinished)>;

  Action ActionDelegate;  // none: the tween runs without effect
  float from = 0.0f;
  float to = 1.0f;

  // Starts the tween through the base's Begin; a duration of 0 calls back at once with (1, true).
  static TweenDelegate* Begin(platform::GameObject* object, float duration, Action callback);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace Engine
