#pragma once
// The camera tweens' shared shape: one float setting of the camera on the tween's object, interpolated
// with the factor beyond 0..1 (so an overshooting easing overshoots). Without a camera the tween changes
// nothing and reads 0.

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "presentation/ui/PropertyTween.h"

namespace Engine {

template <class Derived, float platform::Camera::*Setting>
class CameraTween : public PropertyTween<Derived, float> {
 public:
  float value() const {
    const platform::Camera* camera = Target();
    return camera != nullptr ? camera->*Setting : 0.0f;
  }
  void SetValue(const float& v) {
    if (platform::Camera* camera = Target()) camera->*Setting = v;
  }
  static float Interpolate(const float& a, const float& b, float factor) { return a + (b - a) * factor; }

 private:
  platform::Camera* Target() const {
    if (!camera_) camera_ = this->template GetComponent<platform::Camera>();
    return camera_.get();
  }

  mutable platform::Ref<platform::Camera> camera_;
};

}  // namespace Engine
