/*
 * Plugs the transform's local scale into the shared property tween, which writes it back at each
 * step.
 */
#pragma once
// Tweens its object's local scale.

#include "platform/math/Vector3.h"
#include "presentation/ui/PropertyTween.h"

namespace Engine {

class TweenScale : public PropertyTween<TweenScale, platform::Vector3> {
 public:
  ENGINE_TYPE_NAME(TweenScale)

  TweenScale() {
    // With both ends at one, a tween that nobody configured holds unit scale; Begin replaces both.
    from = platform::Vector3::one;
    to = platform::Vector3::one;
  }

  platform::Vector3 value() const { return transform()->localScale(); }
  void SetValue(const platform::Vector3& scale) { transform()->SetLocalScale(scale); }
  static platform::Vector3 Interpolate(const platform::Vector3& a, const platform::Vector3& b, float factor) {
    return platform::Vector3::LerpUnclamped(a, b, factor);
  }
};

}  // namespace Engine
