#pragma once
// The keys of the button style sheets are the styled button's own enumerations: its style, type and state.

#include "presentation/gui/GuiButtonStyled.h"
