#pragma once
// The keys of the button stylesheets: a styled button's style, type and state. Stand-in: only the
// enumerations, which the presentation framework's styled button takes over.

#include "foundation/utils/EnumNames.h"

class GuiButtonStyled {
 public:
  enum class Style { RECTANGULAR = 0, ROUND = 1, ROUNDED_RECTANGULAR = 2 };
  enum class Type { POSITIVE = 0, NEGATIVE = 1, ATTENTION = 2, INFO = 3 };
  enum class State { DEFAULT = 0, HOVERED = 1, PRESSED = 2, DISABLED = 3 };
};
ENUM_NAMES(GuiButtonStyled::Style, RECTANGULAR, ROUND, ROUNDED_RECTANGULAR)
ENUM_NAMES(GuiButtonStyled::Type, POSITIVE, NEGATIVE, ATTENTION, INFO)
ENUM_NAMES(GuiButtonStyled::State, DEFAULT, HOVERED, PRESSED, DISABLED)
