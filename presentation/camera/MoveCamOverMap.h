#pragma once
// The city camera mover. Stand-in: MoveTo moves the camera at once, keeping its height and angle, so that
// the point comes under the screen centre; panning, zooming and animated moves are not there yet.

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace platform {
class Camera;
}

class MoveCamOverMap : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(MoveCamOverMap)

  // The camera it moves; the main camera when none is set.
  platform::Ref<platform::Camera> uiCamera;

  void MoveTo(const platform::Vector3& point, bool instantly);

  // The last point asked for, for tests and the debug overlay.
  platform::Vector3 lastTarget;
};
