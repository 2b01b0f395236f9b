#pragma once
// A submit button that the server can also restyle: "style" and "type" of its value pick the sprites of the
// button style sheets for its states. Its enumerations are the keys of those style sheets.

#include "foundation/utils/EnumNames.h"
#include "presentation/gui/GuiButtonSubmit.h"

class GuiButtonStyled : public GuiButtonSubmit {
 public:
  ENGINE_TYPE_NAME(GuiButtonStyled)

  enum class Style { RECTANGULAR = 0, ROUND = 1, ROUNDED_RECTANGULAR = 2 };
  enum class Type { POSITIVE = 0, NEGATIVE = 1, ATTENTION = 2, INFO = 3 };
  enum class State { DEFAULT = 0, HOVERED = 1, PRESSED = 2, DISABLED = 3 };

  // The button id as for any submit button, then "style" and "type" by name (RECTANGULAR and INFO when
  // missing or unknown).
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  // Sprite-swap transitions with the style sheet's sprites of the style and type, the image drawn sliced.
  // Nothing without a button whose target graphic is an image.
  virtual void SetStyle(Style style, Type type);
};
ENUM_NAMES(GuiButtonStyled::Style, RECTANGULAR, ROUND, ROUNDED_RECTANGULAR)
ENUM_NAMES(GuiButtonStyled::Type, POSITIVE, NEGATIVE, ATTENTION, INFO)
ENUM_NAMES(GuiButtonStyled::State, DEFAULT, HOVERED, PRESSED, DISABLED)
