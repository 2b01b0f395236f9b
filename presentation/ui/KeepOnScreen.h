#pragma once
// Markers and menus that follow a point of the world keep what they draw on the screen: the shift, in the
// canvas's units, that brings every shown picture and label of an element inside its root canvas (zero when
// it lies inside already). An element larger than the canvas keeps its left and top edges in sight.
//
// A canvas whose screen has bars along its edges (a header, a row of buttons, the handles of panels closed
// past the side edges) carries a MarkerArea: the markers then keep inside the part of the canvas between the
// bars, so no bar covers a marker's name or button and no marker covers a bar's controls.

#include "foundation/core/BaseBehaviour.h"
#include "platform/math/Vector2.h"

namespace platform {
class RectTransform;
}

class MarkerArea : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(MarkerArea)

  // The canvas units the bars take from the canvas's edges.
  float top = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;
  float right = 0.0f;

  struct Insets {
    float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f;
  };
  // The area of the canvas the root canvas gives its markers, as insets from its edges; none without a
  // MarkerArea, and none across a canvas too small to leave room between them.
  static Insets InsetsFor(const platform::RectTransform& canvas);
};

platform::Vector2 ShiftIntoCanvas(const platform::RectTransform& canvas, const platform::RectTransform& element);

// Moves the element by that shift.
void KeepInsideCanvas(const platform::RectTransform& canvas, platform::RectTransform& element);
