/*
 * Fetches the object's camera on first use, keeps the reference and reads or sets its orthographic
 * size; with no camera, a write is dropped.
 */
#include "presentation/ui/TweenOrthoSize.h"

#include "platform/render/Camera.h"

namespace Engine {

platform::Camera* TweenOrthoSize::Target() const {
  if (!camera_) camera_ = GetComponent<platform::Camera>();
  return camera_.get();
}

float TweenOrthoSize::value() const {
  const platform::Camera* camera = Target();
  return camera != nullptr ? camera->orthographicSize : 0.0f;
}

void TweenOrthoSize::SetValue(const float& size) {
  if (platform::Camera* camera = Target()) camera->orthographicSize = size;
}

}  // namespace Engine
