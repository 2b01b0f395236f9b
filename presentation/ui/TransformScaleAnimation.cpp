/*
 * Moves a progress value towards 0 or 1 at each update and turns it into a uniform scale. Open and
 * Close set the goal and jump only when asked to; Update does the travelling.
 */
#include "presentation/ui/TransformScaleAnimation.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

void TransformScaleAnimation::SetProgressCurrent(float progress) {
  _progressCurrent = platform::Mathf::Clamp01(progress);
  if (!_target) return;
  const float scale = _animation.Evaluate(_progressCurrent) * _animationMultiplier;
  _target->SetLocalScale({scale, scale, scale});
}

void TransformScaleAnimation::Open(const platform::Vector3& worldPosition, bool fresh) {
  transform()->SetPosition(worldPosition);
  _progressTarget = 1.0f;
  if (fresh) SetProgressCurrent(0.0f);
}

void TransformScaleAnimation::Close(bool instant) {
  _progressTarget = 0.0f;
  if (instant) SetProgressCurrent(0.0f);
}

void TransformScaleAnimation::Awake() {
  BaseBehaviour::Awake();
  _progressTarget = 0.0f;
  SetProgressCurrent(0.0f);
}

void TransformScaleAnimation::OnEnable() {
  BaseBehaviour::OnEnable();
  if (_openWhenEnabled) Open(transform()->position(), true);
}

void TransformScaleAnimation::Update() {
  // Exact comparison works because MoveTowards lands on the goal instead of passing it.
  if (_progressCurrent == _progressTarget) return;
  SetProgressCurrent(
      platform::Mathf::MoveTowards(_progressCurrent, _progressTarget, platform::Time::deltaTime() * _speed));
  // Arrival at 1 counts as well as at 0: at speed 3, a fresh opening ends after about a third of a
  // second.
  if (_progressCurrent == _progressTarget && _onFinish == State::Destroy) platform::Object::Destroy(gameObject());
}
