#pragma once
// One screen button per building for the building's default job, floating over the building. A click
// removes the button, then goes through the selection menu's click like any menu button.

#include <map>
#include <memory>

#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Template.h"
#include "platform/math/Vector2.h"
#include "presentation/selection/SelectionButtons.h"

class CityObjectBuilding;
class JobButtonDetails;
class ModelId;

class DefaultSelectionButton : public BaseSelectionButton {
 public:
  ENGINE_TYPE_NAME(DefaultSelectionButton)

  platform::Ref<platform::Image> _icon;
  platform::Ref<platform::Text> _textTitle;
  // The building the button stands for; a gone building drops the button.
  platform::Ref<CityObjectBuilding> building;

  void SetButton(SelectionButtonDataPtr data) override;
  void UpdateText() override;
  void ClickButton() override;
};

class UIDefaultSelectionButtons : public SingletonBehaviour<UIDefaultSelectionButtons> {
 public:
  ENGINE_TYPE_NAME(UIDefaultSelectionButtons)

  platform::Vector2 _buttonOffset{0.0f, 80.0f};
  platform::Template _templateButton;

  // Replaces the building's button by one for the service; only removes it when either is missing.
  void AddOrRefreshBuilding(CityObjectBuilding* building, const std::shared_ptr<JobButtonDetails>& service);
  void RemoveBuilding(CityObjectBuilding* building);
  void RemoveBuilding(const std::shared_ptr<ModelId>& modelId);
  // The building's recorded button, or null.
  DefaultSelectionButton* GetBuildingService(CityObjectBuilding* building) const;
  void SetButtonsActive(bool active);
  int count() const { return static_cast<int>(buttons_.size()); }

 protected:
  void LateUpdate() override;

 private:
  struct Entry {
    platform::Ref<CityObjectBuilding> building;
    platform::Ref<DefaultSelectionButton> button;
  };
  // By the building's address; a destroyed building's entry is dropped in the next late update.
  std::map<const CityObjectBuilding*, Entry> buttons_;
};
