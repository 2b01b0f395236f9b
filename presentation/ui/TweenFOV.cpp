/*
 * Reads and writes the field of view of the camera on the same object, looked up once and kept;
 * without a camera it reads 0.
 */
#include "presentation/ui/TweenFOV.h"

#include "platform/render/Camera.h"

namespace Engine {

platform::Camera* TweenFOV::Target() const {
  if (!camera_) camera_ = GetComponent<platform::Camera>();
  return camera_.get();
}

float TweenFOV::value() const {
  const platform::Camera* camera = Target();
  return camera != nullptr ? camera->fieldOfView : 0.0f;
}

void TweenFOV::SetValue(const float& degrees) {
  if (platform::Camera* camera = Target()) camera->fieldOfView = degrees;
}

}  // namespace Engine
