#pragma once
// Panels that show one requirement (a resource cost, a building of some level, a mercenary). The compact
// one writes the value and its icon or name into a left and a right slot; the full row shows icon, texts, a
// met/failed state icon, the missing colour and an optional action button, and redraws its cost when the
// city's amount of that resource changes. Both are panels, so the rest of the requirement object fills
// child fields by key.

#include <memory>
#include <optional>
#include <string>

#include "data/events/EventManager.h"
#include "data/models/ResRequirements.h"
#include "foundation/utils/EnumNames.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/gui/GuiPanel.h"

class BuildingConfig;

class GuiPanelResRequirement : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiPanelResRequirement)

  enum class RenderMethod { ValueToRight = 0, ValueToLeft = 1 };

  RenderMethod _renderMethod = RenderMethod::ValueToRight;
  platform::Ref<platform::Image> _iconLeft;
  platform::Ref<platform::Image> _iconRight;
  platform::Ref<platform::Text> _textLeft;
  platform::Ref<platform::Text> _textRight;
  std::shared_ptr<ResourceRequirementModel> _requirement;

  RenderMethod renderMethod() const { return _renderMethod; }
  const std::shared_ptr<ResourceRequirementModel>& requirement() const { return _requirement; }

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  void SetIconLeft(std::shared_ptr<const platform::Sprite> sprite);
  void SetIconRight(std::shared_ptr<const platform::Sprite> sprite);
  void SetTextLeft(const std::string& value);
  void SetTextRight(const std::string& value);
  void SetText(platform::Text* label, const std::string& value);
  // Colours the value slot.
  void SetTextValueColor(const platform::Color& color);
};

class GuiPanelResourceRequirement : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiPanelResourceRequirement)

  platform::Ref<platform::Image> _icon;
  platform::Ref<platform::Text> _textResource;
  platform::Ref<platform::Text> _textBuilding;
  platform::Ref<platform::Text> _textBuildingLevel;
  platform::Ref<platform::Text> _textButton;
  platform::Ref<platform::Button> _button;
  platform::Ref<platform::Image> _stateIcon;

  std::shared_ptr<ResourceRequirementModel> requirement;
  platform::Color defaultTextColor = platform::Color::black;
  std::shared_ptr<BuildingConfig> buildingConfig;

  // A requirement is held and not marked missing.
  bool CanPurchase() const { return requirement && !requirement->isMissing; }
  platform::Color TextColor() const;

  // The panel's fill, then the requirement shown; it follows the current amount of the requirement's
  // resource (not for buildings and units), one subscription for the requirement it shows.
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  // Shows the requirement. The default text colour is the resource text's colour the first time, kept
  // after that: a reused row shown missing once would otherwise show every later cost in that colour.
  void SetResource(const std::shared_ptr<ResourceRequirementModel>& shown);
  void RefreshButton();
  void RefreshTextCost();
  void SetStateIcon(bool met);
  void SetIconLeft(std::shared_ptr<const platform::Sprite> sprite);
  void SetTextResource(const std::string& value, std::optional<platform::Color> color = std::nullopt);
  void SetTextBuilding(const std::string& name, const std::string& level,
                       std::optional<platform::Color> color = std::nullopt);
  void SetText(platform::Text* label, const std::string& value, const platform::Color& color);
  void OnResourceChanged(const std::shared_ptr<EventManager::CityResourceEvent>& event);

  // The kind whose channel the panel listens to; none while it listens to none.
  std::optional<ResourceKind> subscribedKind() const { return subscribedKind_; }

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();

  std::optional<ResourceKind> subscribedKind_;
  bool defaultColorTaken_ = false;
};
