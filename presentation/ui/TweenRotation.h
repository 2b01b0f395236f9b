#pragma once
// Tweens its object's local rotation through Euler angles (degrees): from and to are angles, not
// orientations, so 180 to -180 about z is one full turn rather than standing still.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "presentation/ui/PropertyTween.h"

namespace Engine {

class TweenRotation : public PropertyTween<TweenRotation, platform::Vector3> {
 public:
  ENGINE_TYPE_NAME(TweenRotation)

  using PropertyTween::Begin;
  // From the current rotation's angles to the rotation's angles (each 0..360).
  static TweenRotation* Begin(platform::GameObject* object, float duration, const platform::Quaternion& rotation) {
    return Begin(object, duration, rotation.eulerAngles());
  }

  platform::Vector3 value() const { return transform()->localEulerAngles(); }
  void SetValue(const platform::Vector3& angles) { transform()->SetLocalEulerAngles(angles); }
  static platform::Vector3 Interpolate(const platform::Vector3& a, const platform::Vector3& b, float factor) {
    return platform::Vector3::LerpUnclamped(a, b, factor);
  }
};

}  // namespace Engine
