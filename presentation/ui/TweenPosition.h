/*
 * Lets the shared property tween read, write and interpolate a local position, so the path is
 * relative to the parent.
 */
#pragma once
// Tweens its object's local position.

#include "platform/math/Vector3.h"
#include "presentation/ui/PropertyTween.h"

namespace Engine {

class TweenPosition : public PropertyTween<TweenPosition, platform::Vector3> {
 public:
  ENGINE_TYPE_NAME(TweenPosition)

  platform::Vector3 value() const { return transform()->localPosition(); }
  void SetValue(const platform::Vector3& position) { transform()->SetLocalPosition(position); }
  // With x going from 0 to 100, a factor of 1.1 gives 110.
  static platform::Vector3 Interpolate(const platform::Vector3& a, const platform::Vector3& b, float factor) {
    return platform::Vector3::LerpUnclamped(a, b, factor);
  }
};

}  // namespace Engine
