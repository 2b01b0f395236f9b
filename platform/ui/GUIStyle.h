#pragma once
// The text style of immediate-mode overlays (debug overlays): font, size and colour.

#include <string>

#include "platform/math/Color.h"

namespace platform {

struct GUIStyle {
  std::string font;  // asset name of the font; empty for the default font
  int fontSize = 12;
  Color textColor = Color::white;
};

}  // namespace platform
