/*
 * A fill first lets the base class take the button id, then reads a style and a type from the same
 * value and applies them through SetStyle. SetStyle turns the pair into one sprite for each button
 * state it uses and writes them to the button and its image.
 */
#include "presentation/gui/GuiButtonStyled.h"

#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "foundation/utils/Utils.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiFieldValues.h"

void GuiButtonStyled::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  GuiButtonSubmit::SetValueToFieldImpl(value);
  Style style = Style::RECTANGULAR;
  Type type = Type::INFO;
  // Without an object in the value the defaults stay, so a fill with no style data still sets the
  // button to RECTANGULAR and INFO.
  if (Engine::ITovObjectPtr obj = value ? value->Obj() : nullptr) {
    style = Engine::Utils::ToEnum(GuiValues::TextAt(obj, "style"), Style::RECTANGULAR);
    type = Engine::Utils::ToEnum(GuiValues::TextAt(obj, "type"), Type::INFO);
  }
  SetStyle(style, type);
}

void GuiButtonStyled::SetStyle(Style style, Type type) {
  // A fill may come before the button has started and found its controls.
  platform::Button* button = _button ? _button.get() : GetComponent<platform::Button>();
  // The target graphic must exist and be an image, since the default sprite is set on the image
  // and not on the button.
  if (button == nullptr || !button->targetGraphic) return;
  auto* image = dynamic_cast<platform::Image*>(button->targetGraphic.get());
  if (image == nullptr) return;
  SO_Database* database = AppService::Database();
  const SO_UI_Stylesheets* sheets = database != nullptr ? database->UiStyleSheetSheet().get() : nullptr;
  auto sprite = [&](State state) {
    // Without style sheets the sprites become null, while the transition and the image type are
    // still set below.
    return sheets != nullptr ? sheets->GetSprite(style, type, state) : nullptr;
  };
  button->transition = platform::Selectable::Transition::SpriteSwap;
  image->sprite = sprite(State::DEFAULT);
  image->type = platform::Image::Type::Sliced;
  button->spriteState.highlightedSprite = sprite(State::HOVERED);
  button->spriteState.pressedSprite = sprite(State::PRESSED);
  button->spriteState.selectedSprite = nullptr;
  button->spriteState.disabledSprite = sprite(State::DISABLED);
}
