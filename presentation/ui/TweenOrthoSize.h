#pragma once
// Tweens the orthographic size (half the view height in world units) of the camera on its object; without a
// camera it changes nothing and reads 0.

#include "platform/core/Object.h"
#include "presentation/ui/PropertyTween.h"

namespace platform {
class Camera;
}

namespace Engine {

class TweenOrthoSize : public PropertyTween<TweenOrthoSize, float> {
 public:
  ENGINE_TYPE_NAME(TweenOrthoSize)

  float value() const;
  void SetValue(const float& size);
  static float Interpolate(const float& a, const float& b, float factor) { return a + (b - a) * factor; }

 private:
  platform::Camera* Target() const;

  mutable platform::Ref<platform::Camera> camera_;
};

}  // namespace Engine
