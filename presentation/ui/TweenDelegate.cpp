/*
 * Forwards each step of the tween base to a stored callback.
 */
#include "presentation/ui/TweenDelegate.h"

#include <utility>

namespace Engine {

TweenDelegate* TweenDelegate::Begin(platform::GameObject* object, float duration, Action callback) {
  return UITweener::Begin<TweenDelegate>(object, duration, [&callback](TweenDelegate& tween) {
    // Stored during the base's setup, because a zero duration calls back before Begin returns.
    tween.ActionDelegate = std::move(callback);
    tween.from = 0.0f;
    tween.to = 1.0f;
  });
}

void TweenDelegate::OnUpdate(float factor, bool isFinished) {
  if (ActionDelegate) ActionDelegate(factor, isFinished);
}

}  // namespace Engine
