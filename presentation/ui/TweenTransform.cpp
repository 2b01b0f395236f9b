/*
 * Interpolates position, rotation and scale together. Transforms given as ends are sampled again
 * at each step, so a moving target is followed.
 */
#include "presentation/ui/TweenTransform.h"

namespace Engine {

TweenTransform* TweenTransform::Begin(platform::GameObject* object, float duration, platform::Transform* target) {
  return Begin(object, duration, nullptr, target);
}

TweenTransform* TweenTransform::Begin(platform::GameObject* object, float duration, platform::Transform* start,
                                      platform::Transform* target) {
  return UITweener::Begin<TweenTransform>(object, duration, [&](TweenTransform& tween) {
    tween.from = start;
    tween.to = target;
    // Recorded even when a start transform is given, so OnUpdate has a placement to fall back on
    // if `from` is unset later.
    tween.SetStartToCurrentValue();
  });
}

TweenTransform::Placement TweenTransform::Of(const platform::Transform& t) {
  return {t.position(), t.rotation(), t.localScale()};
}

void TweenTransform::SetStartToCurrentValue() {
  start_ = Of(*transform());
  startRecorded_ = true;
}

void TweenTransform::OnUpdate(float factor, bool /*isFinished*/) {
  if (!to) return;
  // A tween that was not started through Begin takes its start at the first step.
  if (!from && !startRecorded_) SetStartToCurrentValue();
  const Placement a = from ? Of(*from) : start_;
  // Both ends are read before the first write, since moving this object would also move an end
  // that is its child.
  const Placement b = Of(*to);
  platform::Transform* t = transform();
  t->SetPosition(platform::Vector3::LerpUnclamped(a.position, b.position, factor));
  t->SetRotation(platform::Quaternion::SlerpUnclamped(a.rotation, b.rotation, factor));
  t->SetLocalScale(platform::Vector3::LerpUnclamped(a.scale, b.scale, factor));
}

}  // namespace Engine
