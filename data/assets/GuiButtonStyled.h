#pragma once
// The styled button's enumerations, which also key the button style sheets: its style, type and state. They
// are declared here, beside the style sheets, and the button (GuiButtonStyled) takes them over as its own
// Style, Type and State.

#include "foundation/utils/EnumNames.h"

enum class GuiButtonStyle { RECTANGULAR = 0, ROUND = 1, ROUNDED_RECTANGULAR = 2 };
enum class GuiButtonType { POSITIVE = 0, NEGATIVE = 1, ATTENTION = 2, INFO = 3 };
enum class GuiButtonState { DEFAULT = 0, HOVERED = 1, PRESSED = 2, DISABLED = 3 };
ENUM_NAMES(GuiButtonStyle, RECTANGULAR, ROUND, ROUNDED_RECTANGULAR)
ENUM_NAMES(GuiButtonType, POSITIVE, NEGATIVE, ATTENTION, INFO)
ENUM_NAMES(GuiButtonState, DEFAULT, HOVERED, PRESSED, DISABLED)
