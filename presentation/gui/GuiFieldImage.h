#pragma once
// An image field picks a sprite from the asset tables by an icon name and the getter of its type; the
// tooltip field shows one shared tooltip object under the element the player presses.

#include <string>

#include "foundation/utils/EnumNames.h"
#include "platform/core/Template.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiField.h"

class GuiFieldImage : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldImage)

  // Which asset-table getter gives the sprite of a name; 9 and 11 are not used.
  enum class Type {
    None = 0,
    Sprite = 1,
    UnitIcon = 2,
    HeroIcon = 3,
    UnitTypeIcon = 4,
    ArtifactIcon = 5,
    ResourceIcon = 6,
    ArmyIcon = 7,
    CityIcon = 8,
    CoalitionIcon = 10,
    RelationsIcon = 12,
    DiplomacyIcon = 13,
    AdvanceGameAspect = 14,
    AdvanceNode = 15,
    AdvanceStep = 16,
    AdvanceReward = 17,
    HeroStat = 18,
    HeroSkill = 19,
    Building = 20,
    CoatOfArms = 21,
    UnitIconSmall = 22,
    CitySkillIcon = 23,
  };

  Type _type = Type::Sprite;
  platform::Ref<platform::Image> _image;  // the one on the field's object when unset

  // A text names the icon; an object gives it as "image" and may switch the type for this and later fills
  // by "type" (a type that names no member changes nothing).
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
};
ENUM_NAMES(GuiFieldImage::Type, None, Sprite, UnitIcon, HeroIcon, UnitTypeIcon, ArtifactIcon, ResourceIcon,
           ArmyIcon, CityIcon, CoalitionIcon, RelationsIcon, DiplomacyIcon, AdvanceGameAspect, AdvanceNode,
           AdvanceStep, AdvanceReward, HeroStat, HeroSkill, Building, CoatOfArms, UnitIconSmall, CitySkillIcon)

// Pressing the field shows the one tooltip object that every tooltip field shares, under the pressed
// field; releasing hides it. The tooltip is made from the first pressed field's template and made again
// when it was destroyed (with the field it last lay under).
class GuiFieldTooltipBase : public GuiField, public platform::IPointerDownHandler, public platform::IPointerUpHandler {
 public:
  ENGINE_TYPE_NAME(GuiFieldTooltipBase)

  platform::Template tooltipTemplate;

  void SetValueToFieldImpl(const Engine::ITovValuePtr&) override {}
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;

  // The shared tooltip; null while none exists.
  static platform::GameObject* tooltip();
};
