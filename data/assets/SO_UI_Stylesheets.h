#pragma once
// The button stylesheets: per style a stylesheet, per button type in it the sprites by button state. Each
// level is a pair of parallel lists (keys and values) searched for the first position of the key.

#include <memory>
#include <vector>

#include "data/assets/GuiButtonStyled.h"
#include "data/assets/SO_Base.h"

namespace platform {
class Sprite;
}

class SO_UI_Stylesheet : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_UI_Stylesheet)

  using SpritePtr = std::shared_ptr<const platform::Sprite>;

  struct StateSprites {
    std::vector<GuiButtonState> _states;
    std::vector<SpritePtr> _values;  // parallel to _states

    SpritePtr GetSprite(GuiButtonState state) const;
  };

  SpritePtr GetSprite(GuiButtonType type, GuiButtonState state) const;

  void ReadFields(AssetReader& reader) override;

  std::vector<GuiButtonType> _types;
  std::vector<StateSprites> _values;  // parallel to _types
};

class SO_UI_Stylesheets : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_UI_Stylesheets)

  // The sprite of the style, type and state; none when any of them is not listed.
  SO_UI_Stylesheet::SpritePtr GetSprite(GuiButtonStyle style, GuiButtonType type, GuiButtonState state) const;

  void ReadFields(AssetReader& reader) override;

  std::vector<GuiButtonStyle> _styles;
  std::vector<std::shared_ptr<SO_UI_Stylesheet>> _values;  // parallel to _styles
};
