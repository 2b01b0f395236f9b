#pragma once
// The building popups of the city (information on one building, its construct or upgrade offer, the
// sliding artifacts popup) and the GUI fields the city's popups are built from: one entry of the building
// list, a crafting recipe's picture, costs and result name, a building renderer by kind and style, and the
// list of a building's requirements. Configuration entries are indexed by the level itself.

#include <cstdint>
#include <memory>
#include <string>

#include "data/models/ResRequirements.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/GuiPanel.h"
#include "presentation/gui/GuiPanelVariants.h"
#include "presentation/popups/GenericGuiPopup.h"

class BuildingConfig;
class BuildingLevelConfig;
class CityBuildingModel;
class CityObjectBuilding;
class SO_Environment_Building;
class UI_Stats;

// Title, level, description and hit points of one building ("buildingModelId", "type", "level").
class GuiPopupBuildingInfo : public GenericGuiPopup {
 public:
  ENGINE_TYPE_NAME(GuiPopupBuildingInfo)

  platform::Ref<platform::Text> _textLevel;
  platform::Ref<platform::Text> _textTitle;
  platform::Ref<platform::Text> _textDescription;
  platform::Ref<UI_Stats> _statsHitpoints;
  platform::Ref<CityObjectBuilding> building;
  std::string type;
  std::int32_t levelCurrentInt = 0;
  std::shared_ptr<BuildingConfig> config;
  std::shared_ptr<BuildingLevelConfig> levelCurrent;

  // Fills what it can: without the building on screen, without the kind's configuration or past its
  // levels, the hit points stay unset and what is missing is logged.
  void OnInit() override;
};

// The construct or upgrade offer of one building ("model": its CityBuildingModel), with the hit points of
// this level and the next; refilled in place when the server sends it again, closed at the last level.
class GuiPopupBuildingUpgrade : public GenericGuiPopup {
 public:
  ENGINE_TYPE_NAME(GuiPopupBuildingUpgrade)

  platform::Ref<platform::Text> _textTitle;
  platform::Ref<platform::Text> _textLevel;
  platform::Ref<platform::Text> _buttonText;
  platform::Ref<UI_Stats> _statsHitpoints;
  std::shared_ptr<CityBuildingModel> model;
  platform::Ref<CityObjectBuilding> building;
  std::shared_ptr<BuildingConfig> config;
  std::int32_t levelNextId = 0;
  std::shared_ptr<BuildingLevelConfig> levelCurrent;
  std::shared_ptr<BuildingLevelConfig> levelNext;

  void OnInit() override;
  bool InitInnerPopupByFormData(const std::string& popupType, const Wire::Text& popupId,
                                const Engine::ITovObjectPtr& formObject, bool forceEnable) override;
  // False without a building model in the form data, or (closing the popup) at the last configured level.
  bool ShowData();
};

// A popup whose content group slides out to the left by one popup width while closed.
class GuiPopupCityArtifacts : public GenericGuiPopup {
 public:
  ENGINE_TYPE_NAME(GuiPopupCityArtifacts)

  bool _isOpen = false;
  platform::Ref<platform::Button> _buttonResize;
  platform::Ref<platform::RectTransform> _group;

  bool isOpen() const { return _isOpen; }
  void UpdateResize();
  void OnButtonResize() { _isOpen = !_isOpen; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> hooked_;
  int resizeListener_ = 0;
};

// One entry of the building list: {"buildingType", "currentCount"}; its info button flips between the
// summary and the description.
class UI_Template_BuildingConstruction : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(UI_Template_BuildingConstruction)

  std::string _type;
  platform::Ref<platform::Text> _textBuildingName;
  platform::Ref<platform::Image> _buildingImage;
  platform::Ref<platform::Text> _textConstructionTime;
  platform::Ref<platform::Text> _textConstructionLimit;
  platform::Ref<platform::Text> _textDescription;
  platform::Ref<platform::Text> _textDimension;
  platform::Ref<platform::Button> _buttonInfo;
  platform::Ref<platform::GameObject> _mainContainer;
  platform::Ref<platform::GameObject> _descriptionContainer;
  platform::Ref<platform::Button> _uiButtonBuild;
  platform::Ref<platform::RectTransform> _uiRequirementsContainer;
  std::shared_ptr<BuildingConfig> config;
  std::shared_ptr<SO_Environment_Building> so;
  std::int32_t level = 0;
  std::shared_ptr<BuildingLevelConfig> levelConfig;

  const std::string& type() const { return _type; }
  void SetType(std::string type) { _type = std::move(type); }

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  void OnButton_Info();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Logs, hides the entry and stops the fill.
  void Refuse(const std::string& message);

  platform::Ref<platform::Button> hookedInfo_;
  int infoListener_ = 0;
};

// The picture of a recipe's result: a troop type, an artifact or a resource icon.
class GuiReceipeImage : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiReceipeImage)
  platform::Ref<platform::Image> _image;
  // Taken from the field's own object on first use.
  platform::Image* image();
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
};

// A recipe's iron, stone and wood costs ("0" for each it does not ask).
class GuiResourceByRecipe : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiResourceByRecipe)
  struct GuiResourceItem {
    platform::Ref<platform::Text> label;
    ResourceKind resourceType = ResourceKind::NONE;
  };
  std::vector<GuiResourceItem> resources;
  platform::Ref<platform::Text> wood;
  platform::Ref<platform::Text> iron;
  platform::Ref<platform::Text> stone;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
};

// The name of a recipe's result; "ERROR" for an unknown recipe.
class GuiFieldRecipeUnitKey : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldRecipeUnitKey)
  platform::Ref<platform::Text> _text;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
};

// A building renderer of {"type", "style"} at level 0.
class GuiFieldTemplateBuildingStyle : public GuiFieldTemplate {
 public:
  ENGINE_TYPE_NAME(GuiFieldTemplateBuildingStyle)
  platform::GameObject* GetInstance(const Engine::ITovValuePtr& value) override;
  std::string GetButtonId(const Engine::ITovValuePtr& value) override;
};

// A building's resource requirements, filled as any list.
class GuiListBuildingResourceRequirements : public GuiList {
 public:
  ENGINE_TYPE_NAME(GuiListBuildingResourceRequirements)
};
