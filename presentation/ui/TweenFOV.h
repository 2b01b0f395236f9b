#pragma once
// Tweens the vertical field of view (degrees) of the camera on its object.

#include "presentation/ui/CameraTween.h"

namespace Engine {

class TweenFOV : public CameraTween<TweenFOV, &platform::Camera::fieldOfView> {
 public:
  ENGINE_TYPE_NAME(TweenFOV)
};

}  // namespace Engine
