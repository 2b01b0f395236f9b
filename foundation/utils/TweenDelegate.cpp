/*
 * Ties a callback to a tween: Begin stores it, and OnUpdate hands it the factor and finished flag.
 */
#include "foundation/utils/TweenDelegate.h"

#include <utility>

namespace Engine {

TweenDelegate* TweenDelegate::Begin(platform::GameObject* object, float duration, Action callback) {
  TweenDelegate* tween = UITweener::Begin<TweenDelegate>(object, duration);
  // Without a tween the callback is dropped and the caller gets null.
  if (tween == nullptr) return nullptr;
  tween->ActionDelegate = std::move(callback);
  tween->from = 0.0f;
  tween->to = 1.0f;
  return tween;
}

void TweenDelegate::OnUpdate(float factor, bool isFinished) {
  if (ActionDelegate) ActionDelegate(factor, isFinished);
}

}  // namespace Engine
