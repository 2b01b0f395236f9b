#pragma once
// Plain builders for the usual UI objects, the code form of what an editor would make: each creates an
// object with a RectTransform under the parent (keeping its local placement) and the components of the
// widget, wired together, and answers the main component. Callers then set the fields they need.

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace platform {

class Button;
class Canvas;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;

namespace ui {

// An object with a RectTransform, centred in the parent (anchors and pivot at the middle), of that size.
RectTransform* CreateRect(std::string name, Transform* parent, Vector2 size = {100.0f, 100.0f});
// Anchors the rectangle to fill its parent, with an inset on every side.
void Stretch(RectTransform* rect, float inset = 0.0f);
// A root overlay canvas with a scaler (scale with screen size at that reference resolution, matching
// width and height half each) and a ray caster, filling the screen.
Canvas* CreateCanvas(std::string name, Vector2 referenceResolution = {720.0f, 1280.0f});
// An object with an EventSystem, unless one is enabled already.
void EnsureEventSystem();
Image* CreateImage(std::string name, Transform* parent, Vector2 size, Color color = Color::white);
Text* CreateLabel(std::string name, Transform* parent, Vector2 size, std::string text, int fontSize = 28);
// A button on an image of that colour, with a centred label child named "<name> Label".
Button* CreateButton(std::string name, Transform* parent, Vector2 size, std::string label, Color color);
// A horizontal slider: a background frame ("<name> Background"), a fill area with a fill ("<name> Fill")
// that follows the value, and no handle. Range 0..1 at 0.
Slider* CreateSlider(std::string name, Transform* parent, Vector2 size, Color frame, Color fill);

}  // namespace ui
}  // namespace platform
