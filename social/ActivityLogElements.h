#pragma once
// The activity log's rows for the city and the world map: a building under construction or demolition, a
// terraform process of the city, a building's craft order, an army, a group of armies, and a world-map
// cell under terraforming. Each row drops the subscriptions it made when it goes.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/events/EventListener.h"
#include "platform/core/Object.h"
#include "social/UIActivityLog.h"

class CityObject;
class CraftOrderModel;
class ServerModel;
class UI_Progress;
class WorldMapTerraformCellModel;

namespace platform {
class Image;
class Sprite;
struct Vector3;
}  // namespace platform

// Progress = 1 - left / max; a zero maximum gives the bar's own guard (a non-finite value reads as 0).
float ActivityProgress(std::int64_t left, std::int64_t max);
// Shows the bar only while the value is below 1.
void ShowActivityProgress(UI_Progress* bar, float value);
// The city camera jumps so that the point plus (1, 0, 0.7) comes to the screen centre.
void JumpCityCamera(const platform::Vector3& point);

// Rows that rewrite their time text each frame do so only when the whole seconds change.
class ActivityTimeText {
 public:
  void Set(platform::Text* text, std::int64_t seconds);
  void Reset() { shown_ = INT64_MIN; }

 private:
  std::int64_t shown_ = INT64_MIN;
};

// A row's hold on one model: the subscriptions to its change and its removal, made and dropped together.
class ActivityModelFollow {
 public:
  using Handler = EventHandler<std::shared_ptr<ServerModel>>;

  // Drops what the row followed before; a null model leaves nothing followed.
  void Follow(const EventSubscriber& row, const std::shared_ptr<ServerModel>& model, Handler changed,
              Handler removed);
  void Drop(const EventSubscriber& row);

 private:
  std::shared_ptr<ServerModel> model_;
  Subscription changed_;
  Subscription removed_;
};

// A row that counts a process down: the time left (its text on a holder that hides at zero) and the bar.
class UIActivityLogElementCountdown : public UIActivityLogElement {
 public:
  platform::Ref<platform::Text> _textTimeLeft;
  platform::Ref<platform::GameObject> _timeLeft;
  platform::Ref<UI_Progress> _progress;

 protected:
  // Left of max seconds; the text is rewritten only when the whole seconds change.
  void ShowTimeLeft(std::int64_t left, std::int64_t max);
  ActivityTimeText time_;
};

class UIActivityLogElementBuilding : public UIActivityLogElementCountdown {
 public:
  ENGINE_TYPE_NAME(UIActivityLogElementBuilding)
  platform::Ref<platform::Text> _textTarget;
  platform::Ref<platform::Image> _iconTarget;
  platform::Ref<platform::Text> _textAction;
  platform::Ref<platform::Image> _iconAction;
  std::shared_ptr<const platform::Sprite> _iconUpgrade;
  std::shared_ptr<const platform::Sprite> _iconDowngrade;
  std::shared_ptr<const platform::Sprite> _iconDemolish;
  platform::Ref<CityObjectBuilding> _building;

  void SetData(CityObjectBuilding* building);
  void UpdateData();
  bool IsValidForRendering() const override;
  // Deselects the selected building; selects another one and jumps the camera to it.
  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();
  Subscription state_;
  Subscription destroyed_;
  Subscription selection_;
};

class UIActivityLogElementTerraforming : public UIActivityLogElementCountdown {
 public:
  ENGINE_TYPE_NAME(UIActivityLogElementTerraforming)
  platform::Ref<platform::Text> _textAction;
  platform::Ref<platform::Image> _iconAction;
  std::shared_ptr<CityTerraformCellModel> _model;

  void SetData(const std::shared_ptr<CityTerraformCellModel>& model);
  bool IsValidForRendering() const override { return true; }
  bool IsAlwaysValid() const override { return true; }
  // The camera jumps to the cell and the city's terraform state opens the cell's menu.
  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  void Update() override;
};

class UIActivityLogElementBuildingCraftOrder : public UIActivityLogElement {
 public:
  ENGINE_TYPE_NAME(UIActivityLogElementBuildingCraftOrder)
  platform::Ref<platform::Text> _textCraftAmount;
  platform::Ref<platform::Text> _textCraftName;
  platform::Ref<platform::Text> _textTimeLeft;
  platform::Ref<platform::Image> _imageCraftIcon;
  platform::Ref<UI_Progress> _progress;
  platform::Ref<CityObjectBuilding> _building;
  std::shared_ptr<CraftOrderModel> _order;

  // Follows the building's first craft order; without one the row finishes.
  void SetData(CityObjectBuilding* building);
  bool IsValidForRendering() const override { return _order != nullptr; }
  void OnPointerClick(platform::PointerEventData& eventData) override;
  void UpdateTime();
  void UpdateAmount();
  // The order is done: the row hides and stays for the building's next order.
  void Finished();

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();
  platform::Ref<CityObjectBuilding> selectionSource_;
  Subscription selection_;
  std::shared_ptr<CraftOrderModel> orderSource_;
  Subscription time_;
  Subscription amount_;
  Subscription finished_;
};

class UIActivityLogElementCombatBase : public UIActivityLogElement {
 public:
  ENGINE_TYPE_NAME(UIActivityLogElementCombatBase)
  platform::Ref<AbstractCombatEntity> _army;

  // Stores the view and follows its model's removal: the row then goes.
  virtual void SetData(AbstractCombatEntity* entity);

 protected:
  void OnDestroy() override;
  std::shared_ptr<ServerModel> removalSource_;
  Subscription removed_;
};

class UIActivityLogElementCombatArmy : public UIActivityLogElementCombatBase {
 public:
  ENGINE_TYPE_NAME(UIActivityLogElementCombatArmy)
  platform::Ref<platform::Image> _iconArmyState;
  platform::Ref<platform::GameObject> _timeLeft;
  platform::Ref<UI_Progress> _progress;
  platform::Ref<platform::Text> _textTimeLeft;
  platform::Ref<platform::Text> _textArmyName;
  platform::Ref<platform::Image> _imageArmyIcon;
  platform::Ref<platform::GameObject> _targetContainer;
  platform::Ref<platform::Text> _textTargetName;
  platform::Ref<platform::Image> _imageTargetIcon;

  void SetData(AbstractCombatEntity* entity) override;
  bool IsValidForRendering() const override { return true; }
  bool IsAlwaysValid() const override { return true; }
  // Toggles the army in the city's army selection.
  void OnPointerClick(platform::PointerEventData& eventData) override;
  void OnOrderTimeLeftChanged(std::int32_t seconds);
  void OnOrderChanged();
  void ArmyMovementStarted();
  void ArmyMovementEnded();
  void SetTargetName(const std::string& name);

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();
  Subscription name_;
  Subscription icon_;
  Subscription timeLeft_;
  Subscription order_;
  Subscription selection_;
};

class UIActivityLogElementCombatGroup : public UIActivityLogElementCombatBase {
 public:
  ENGINE_TYPE_NAME(UIActivityLogElementCombatGroup)
  platform::Ref<platform::Text> _textArmyName;

  // The presentation name is a format: {0} is the number of armies in the group.
  void SetData(AbstractCombatEntity* entity) override;
  bool IsValidForRendering() const override { return true; }
  bool IsAlwaysValid() const override { return true; }
  // The camera jumps to the group and its cell shows its army count panel.
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

class UIActivityLogElementWorldTerraforming : public UIActivityLogElementCountdown {
 public:
  ENGINE_TYPE_NAME(UIActivityLogElementWorldTerraforming)
  platform::Ref<platform::Text> _textAction;
  platform::Ref<platform::Image> _iconAction;
  std::shared_ptr<WorldMapTerraformCellModel> _model;

  // Follows the model's change and removal (removed: the row goes).
  void SetData(const std::shared_ptr<WorldMapTerraformCellModel>& model);
  void UpdateModel();
  bool IsValidForRendering() const override { return true; }
  bool IsAlwaysValid() const override { return true; }
  // On the world map the camera moves to the cell and selects it.
  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  ActivityModelFollow follow_;
};
