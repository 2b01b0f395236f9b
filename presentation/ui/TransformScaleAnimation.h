#pragma once
// Grows a transform in (or shrinks it away) along a curve: the progress runs from 0 to 1 at `_speed` per
// second of game time, and the target's scale is the curve at the progress × `_animationMultiplier` on all
// three axes. Opening on enable is the default; with `_onFinish` Destroy the object removes itself once
// the progress reaches its goal.

#include "foundation/core/BaseBehaviour.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"

class TransformScaleAnimation : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(TransformScaleAnimation)

  enum class State { None = 0, Destroy = 1 };

  bool _openWhenEnabled = true;
  float _speed = 3.0f;  // progress per second
  platform::Ref<platform::Transform> _target;
  platform::AnimationCurve _animation;  // progress to scale factor; without keys: 0
  float _animationMultiplier = 1.0f;
  State _onFinish = State::Destroy;

  float ProgressCurrent() const { return _progressCurrent; }
  // Clamped to 0..1; scales the target to match.
  void SetProgressCurrent(float progress);
  float progressTarget() const { return _progressTarget; }

  // Moves the object to the world position and grows it in (from nothing when fresh).
  void Open(const platform::Vector3& worldPosition, bool fresh);
  // Shrinks it away (at once when instant).
  void Close(bool instant);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float _progressCurrent = 0.0f;
  float _progressTarget = 0.0f;
};
