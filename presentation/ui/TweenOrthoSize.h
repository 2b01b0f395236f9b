#pragma once
// Tweens the orthographic size (half the view height in world units) of the camera on its object.

#include "presentation/ui/CameraTween.h"

namespace Engine {

class TweenOrthoSize : public CameraTween<TweenOrthoSize, &platform::Camera::orthographicSize> {
 public:
  ENGINE_TYPE_NAME(TweenOrthoSize)
};

}  // namespace Engine
