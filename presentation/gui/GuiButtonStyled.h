#pragma once
// A submit button that the server can also restyle: "style" and "type" of its value pick the sprites of the
// button style sheets for its states. Its enumerations are the keys of those style sheets.

#include "data/assets/GuiButtonStyled.h"
#include "presentation/gui/GuiButtonSubmit.h"

class GuiButtonStyled : public GuiButtonSubmit {
 public:
  ENGINE_TYPE_NAME(GuiButtonStyled)

  using Style = GuiButtonStyle;
  using Type = GuiButtonType;
  using State = GuiButtonState;

  // The button id as for any submit button, then "style" and "type" by name (RECTANGULAR and INFO when
  // missing or unknown).
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  // Sprite-swap transitions with the style sheet's sprites of the style and type, the image drawn sliced.
  // Nothing without a button whose target graphic is an image.
  virtual void SetStyle(Style style, Type type);
};
