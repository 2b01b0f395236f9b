#pragma once
// The text style of immediate-mode overlays (debug overlays): font, size, colour and alignment.

#include <string>

#include "platform/math/Color.h"
#include "platform/render/TextLayout.h"

namespace platform {

struct GUIStyle {
  std::string font;  // asset name of the font; empty for the default font
  int fontSize = 12;
  Color textColor = Color::white;
  // Where a label sits in its rectangle.
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace platform
