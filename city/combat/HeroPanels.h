#pragma once
// The parts of the hero and troop popups: the hero details with the skills the hero's points can raise, the
// stat upgrade (points spent with a slider, the price in resource packs and whether the city can pay it),
// a colour by thresholds for equipment, panels that show a troop kind from its key, the hire-troop panel
// that joins a recipe to its troop kind and shows what is missing, and the view switches of the hire-hero
// and revive-hero panels. All of them are filled from the popup's JSON by key.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/ResRequirements.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/GuiPanel.h"

class CraftingConfig;
class TroopConfig;
class UI_ResourceList;

// The skills of a hero; each gets "showRaiseSkillButton" for whether the hero's points can raise it.
class GuiListHeroSkills : public GuiList {
 public:
  ENGINE_TYPE_NAME(GuiListHeroSkills)

  bool hideZeroSkills = false;
  // The last skill array given.
  Engine::ITovValuePtr skills;

  // Only an array is taken, as it is.
  Engine::ITovValuePtr TransformValue(const Engine::ITovValuePtr& value) override { return value; }
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  void UpdateList(bool showRaiseSkillButtons, std::int32_t availablePoints);
};

class GuiPanelHeroDetails : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiPanelHeroDetails)

  platform::Ref<GuiListHeroSkills> skillsList;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  // "hero"."stats"."points" when it is an integer of at least 0, else 0.
  static std::int32_t GetPoints(const Engine::ITovValuePtr& value);
};

// Points spent on a stat: {"points": {"min", "max", "current"}, "remainingPoints": {"current"}} in,
// {"points": {"current": additionalPoints}} out.
class GuiFieldStatUpgradeLogic : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiFieldStatUpgradeLogic)

  platform::Ref<platform::Slider> pointsChangeSlider;
  platform::Ref<platform::Slider> pointsReceiveSlider;
  platform::Ref<platform::Image> additionalProgress;
  platform::Ref<platform::Text> pointsRemainingText;
  platform::Ref<platform::Text> pointsAddingText;
  std::int32_t minValue = 0;
  std::int32_t maxValue = 0;
  std::int32_t currentValue = 0;
  std::int32_t additionalPoints = 0;
  Engine::ITovValuePtr cachedValue;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  Engine::ITovValuePtr GetValueFromField() override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  void SetAdditionalPoints(float points);
  void UpdateVisual();
  std::int32_t GetPoints() const { return additionalPoints; }
  // The share of the bar the points fill, counted from the minimum: 1 for an empty range.
  float FilledShare() const;
  // The points still free after the additional ones, counted from the current value.
  std::int32_t RemainingPoints() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Slider> hookedChange_;
  int changeListener_ = 0;
  bool filling_ = false;
};

// The price of the upgrade: "pointAmount" points make one pack of the "resources".
class GuiFieldStatUpgradePriceLogic : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiFieldStatUpgradePriceLogic)

  std::int32_t points = 0;
  // The stat upgrade above it when unset.
  platform::Ref<GuiFieldStatUpgradeLogic> mainLogic;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  // The packs the additional points take, rounded up; 0 while a pack has no points.
  std::int32_t GetPacksAmount();
  GuiFieldStatUpgradeLogic* logic();
};

// One resource of the price: {"type", "amount"} times the packs, in the colour of whether the city has it.
class GuiFieldMultiplicationLabel : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiFieldMultiplicationLabel)

  // The price logic above it when unset.
  platform::Ref<GuiFieldStatUpgradePriceLogic> logic;
  platform::Ref<platform::Text> amountLabel;
  platform::Ref<platform::Image> typeImage;
  platform::Color enoughColor = platform::Color::white;
  platform::Color notEnoughColor = platform::Color::red;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  GuiFieldStatUpgradePriceLogic* priceLogic();
};

// Colours its own image by the highest threshold a number exceeds; null gives the default colour.
class GuiFieldEquipmentColor : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldEquipmentColor)

  std::vector<platform::Color> _colors;
  std::vector<float> _thresholds;
  platform::Color _defaultColor = platform::Color::white;
  platform::Ref<platform::Image> _image;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  platform::Image* image();
};

// A troop kind from its key: the title (and the icon) of its configuration.
class GuiPanelTroopByKey : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiPanelTroopByKey)

  platform::Ref<platform::Text> _troopTitle;
  platform::Ref<platform::Image> _troopIcon;
  std::shared_ptr<TroopConfig> _troopConfig;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
};

// {"key": troop key} gains "config", the troop kind's configuration, before its fields are filled.
class GuiFieldSelectedUnit : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiFieldSelectedUnit)

  Engine::ITovValuePtr TransformValue(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
};

// Hiring troops from a recipe: {"recipe", "missingResources"} gains "unitConfig" and, when a building is
// missing, "missingBuildingType" and "missingBuildingLevel"; the recipe's costs show what is missing.
class UI_Template_HireTroop : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(UI_Template_HireTroop)

  platform::Ref<platform::GameObject> _overallView;
  platform::Ref<platform::GameObject> _detailedView;
  platform::Ref<platform::GameObject> _defaultView;
  platform::Ref<platform::GameObject> _preTrainView;
  platform::Ref<platform::Button> _buttonToA;
  platform::Ref<platform::Button> _buttonToB;
  platform::Ref<platform::Button> _buttonToC;
  platform::Ref<platform::Button> _buttonToAB;
  platform::Ref<platform::Button> _buttonHire;
  platform::Ref<UI_ResourceList> _resourceRequirements;
  std::shared_ptr<CraftingConfig> craftConfig;
  std::shared_ptr<TroopConfig> troopConfig;
  std::vector<std::shared_ptr<ResourceRequirementModel>> parsedRequirements;

  Engine::ITovValuePtr TransformValue(const Engine::ITovValuePtr& value) override;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  void OnButton_ToA();
  void OnButton_ToB();
  void OnButton_ToC();
  void OnButton_ToAB();
  void OnButton_Hire() {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<std::pair<platform::Ref<platform::Button>, int>> hooked_;
};

class UI_Template_HireHero : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(UI_Template_HireHero)

  platform::Ref<platform::GameObject> _overallView;
  platform::Ref<platform::GameObject> _detailedView;
  platform::Ref<platform::Button> _buttonToA;
  platform::Ref<platform::Button> _buttonToB;

  void OnButton_ToA();
  void OnButton_ToB();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<std::pair<platform::Ref<platform::Button>, int>> hooked_;
};

class UI_Template_ReviveHero : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(UI_Template_ReviveHero)
};
