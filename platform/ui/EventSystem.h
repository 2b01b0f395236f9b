#pragma once
// The UI event system's ray cast: which UI raycast targets lie under a screen point. Pointer dispatch
// (clicks, drags) joins when the presentation framework's input needs it.
//
// A graphic is hit when it is enabled on an active object, is a raycast target, sits under an enabled canvas,
// is not behind a canvas group that blocks ray casts, and its rectangle covers the point on the screen.
// Overlay canvases (and camera canvases without a camera) have world units equal to screen pixels; the others
// are projected through their root canvas's camera. Hits come topmost first: the higher canvas sorting order,
// then the later element in the hierarchy (drawn over the earlier ones).

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"

namespace platform {

class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Vector2 screenPosition;
  int sortingOrder = 0;
};

class EventSystem : public Component {
 public:
  // The first event system enabled and still enabled, or null.
  static EventSystem* current();

  // Every raycast target under the screen position (pixels, bottom-left origin), topmost first.
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;

  // Whether the graphic's rectangle covers the screen position (its activity and flags not checked).
  static bool Covers(const Graphic& graphic, const Vector2& screenPosition);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
