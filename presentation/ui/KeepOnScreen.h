#pragma once
// Markers and menus that follow a point of the world keep what they draw on the screen: the shift, in the
// canvas's units, that brings every shown picture and label of an element inside its root canvas (zero when
// it lies inside already). An element larger than the canvas keeps its left and top edges in sight.

#include "platform/math/Vector2.h"

namespace platform {
class RectTransform;
}

platform::Vector2 ShiftIntoCanvas(const platform::RectTransform& canvas, const platform::RectTransform& element);

// Moves the element by that shift.
void KeepInsideCanvas(const platform::RectTransform& canvas, platform::RectTransform& element);
