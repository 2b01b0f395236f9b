#pragma once
// A GUI tween that hands its factor to a callback: for animations that have no tween class of their own.

#include <functional>

#include "presentation/ui/UITweener.h"

namespace Engine {

class TweenDelegate : public UITweener {
 public:
  using Action = std::function<void(float factor, bool isFinished)>;

  Action ActionDelegate;  // none: the tween runs without effect
  float from = 0.0f;
  float to = 1.0f;

  static TweenDelegate* Begin(platform::GameObject* object, float duration, Action callback);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace Engine
