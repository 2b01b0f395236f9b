#pragma once
// The activity log's containers: one column block per kind of activity. A container decides what it
// accepts, makes one row per accepted thing from its row template, keeps its rows in creation order,
// counts the active ones on its header and collapses or expands on a click. Armies, buildings and craft
// orders come from the log; campaigns, world-map terraforming and the city's terraforming are watched in
// the model registry. The campaign row, the only row that sends requests, is here too.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/events/EventListener.h"
#include "data/models/CampaignModel.h"
#include "data/models/SharedEnums.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/math/Color.h"
#include "social/ActivityLogElements.h"
#include "social/UIActivityLog.h"

class CityTerraformsModel;
class IAnticipant;
class ServerModel;
class UI_Progress;
class WorldMapTerraformCellModel;

namespace platform {
class Image;
class Sprite;
class Transform;
}  // namespace platform

class IActivityContainer {
 public:
  virtual ~IActivityContainer() = default;
  virtual void Init(UIActivityLog* parent) = 0;
  virtual void Release() = 0;
  virtual ActivityType GetActivityType() const = 0;
  virtual int GetActiveItemsAmount() const = 0;
  virtual void Show(bool show) = 0;
  virtual void TryAdding(const ActivityObject& obj, ActivityType type) = 0;
  virtual void UpdateAmount() = 0;
  virtual void RendererAdded(UIActivityLogElement* row) = 0;
  virtual void RendererRemoved(UIActivityLogElement* row) = 0;
};

class ActivityContainerBase : public BaseBehaviour, public IActivityContainer, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(ActivityContainerBase)

  platform::Ref<platform::Text> amountLabel;
  bool isExpanded = true;
  std::vector<UIActivityLogElement*> renderers;  // rows leave before they go, so none is stale
  UIActivityLog* manager = nullptr;

  void OnPointerClick(platform::PointerEventData& eventData) override;
  void Init(UIActivityLog* log) override;
  // Releases every row, over a copy of the list: a row may leave while this runs.
  void Release() override;
  void TryAdding(const ActivityObject& /*obj*/, ActivityType /*type*/) override {}
  // Shows or hides the container's own object.
  void Show(bool show) override;

  int GetActiveItemsAmount() const override;
  void UpdateAmount() override;
  void RendererAdded(UIActivityLogElement* row) override;
  void RendererRemoved(UIActivityLogElement* row) override;
  // Expanded: exactly the active rows show; collapsed: none.
  void SetState(bool opened);

 protected:
  // A row from the template under the parent, owned by this container (not yet in the list).
  template <class Row>
  Row* MakeRow(const platform::Template& rowTemplate, platform::Transform* parent);

 private:
  // The count is taken after every row that comes or goes: rows of kinds that always count are kept as a
  // number, the others are asked each time.
  int alwaysValid_ = 0;
  std::vector<UIActivityLogElement*> askedRows_;
};

class ActivityContainerArmies : public ActivityContainerBase {
 public:
  ENGINE_TYPE_NAME(ActivityContainerArmies)
  AttitudeKind attitude = AttitudeKind::Owner;
  platform::Transform* container = nullptr;
  platform::Template activityArmyTemplate;
  platform::Template activityGroupTemplate;

  ActivityType GetActivityType() const override { return ActivityType::Armies; }
  // Every offer of an army or group view of the container's attitude makes a new row.
  void TryAdding(const ActivityObject& obj, ActivityType type) override;
};

class ActivityContainerBuildings : public ActivityContainerBase {
 public:
  ENGINE_TYPE_NAME(ActivityContainerBuildings)
  platform::Transform* container = nullptr;
  platform::Template activityBuildingTemplate;
  platform::Template activityTerraformingTemplate;
  std::vector<UIActivityLogElementTerraforming*> _instances;

  ActivityType GetActivityType() const override { return ActivityType::Construction; }
  void Init(UIActivityLog* log) override;
  void TryAdding(const ActivityObject& obj, ActivityType type) override;
  // Replaces every terraforming row by one per process of the model.
  void PopulateTerraformations(const std::shared_ptr<CityTerraformsModel>& model);

 protected:
  void OnDestroy() override;

 private:
  void AddTerraforming(const std::shared_ptr<CityTerraformCellModel>& cell);
  Subscription appeared_;
  Subscription changed_;
};

class ActivityContainerCraftOrders : public ActivityContainerBase {
 public:
  ENGINE_TYPE_NAME(ActivityContainerCraftOrders)
  platform::Transform* container = nullptr;
  platform::Template activityCraftOrderTemplate;
  // One row per building, kept for its next order; keyed by the building's instance id.
  std::map<int, UIActivityLogElementBuildingCraftOrder*> _instances;

  ActivityType GetActivityType() const override { return ActivityType::Crafting; }
  void TryAdding(const ActivityObject& obj, ActivityType type) override;
  void RendererRemoved(UIActivityLogElement* row) override;
};

class CampaignsContainer : public ActivityContainerBase {
 public:
  ENGINE_TYPE_NAME(CampaignsContainer)
  AttitudeKind attitude = AttitudeKind::Owner;
  std::vector<CampaignType> types;
  platform::Transform* container = nullptr;
  platform::Template activityCampaignTemplate;

  // Also for a container set up for trade campaigns.
  ActivityType GetActivityType() const override { return ActivityType::CombatCampaigns; }
  void Init(UIActivityLog* log) override;
  void Release() override;
  void OnCampaignAppeared(const std::shared_ptr<CampaignModel>& campaign);

 protected:
  void OnDestroy() override;

 private:
  Subscription appeared_;
};

class WorldTerraformingContainer : public ActivityContainerBase {
 public:
  ENGINE_TYPE_NAME(WorldTerraformingContainer)
  platform::Transform* container = nullptr;
  platform::Template terraformingTemplate;

  ActivityType GetActivityType() const override { return ActivityType::Terraforming; }
  void Init(UIActivityLog* log) override;
  void Release() override;
  void OnTerraformAppeared(const std::shared_ptr<WorldMapTerraformCellModel>& model);

 protected:
  void OnDestroy() override;

 private:
  Subscription appeared_;
};

// Nothing feeds it: its count stays 0.
class EventsContainer : public ActivityContainerBase {
 public:
  ENGINE_TYPE_NAME(EventsContainer)
  platform::Transform* container = nullptr;
  platform::Template eventTemplate;

  ActivityType GetActivityType() const override { return ActivityType::Events; }
  // An object from the template, without data and without a row entry.
  void Add(const std::shared_ptr<ServerModel>& eventModel);
  void OnEventDisappeared(const std::shared_ptr<ServerModel>& /*eventModel*/) {}
};

class ActivityCampaignRendererBase : public UIActivityLogElement {
 public:
  ENGINE_TYPE_NAME(ActivityCampaignRendererBase)
  std::shared_ptr<CampaignModel> campaign;

  virtual void SetData(const std::shared_ptr<CampaignModel>& model) = 0;
  virtual void ModelChanged(const std::shared_ptr<ServerModel>& model) = 0;
  virtual void ModelDisappeared(const std::shared_ptr<ServerModel>& model) = 0;
  // Stops following the campaign and leaves the container.
  void Release() override;

 protected:
  void OnDestroy() override;
  ActivityModelFollow follow_;
};

class ActivityCampaignRendererCombat : public ActivityCampaignRendererBase {
 public:
  ENGINE_TYPE_NAME(ActivityCampaignRendererCombat)
  platform::Ref<platform::Image> _background;
  platform::Ref<platform::Text> _textTarget;
  platform::Ref<platform::Text> _textSource;
  platform::Ref<platform::Image> _iconDirection;
  platform::Ref<platform::Image> _iconAction;
  platform::Ref<platform::Text> _textTimeLeft;
  platform::Ref<UI_Progress> _progress;
  std::shared_ptr<const platform::Sprite> _attackIcon;
  std::shared_ptr<const platform::Sprite> _defenceIcon;
  std::vector<AttitudeKind> _backgroundAttitudes;
  std::vector<platform::Color> _backgroundColors;
  std::shared_ptr<IAnticipant> anticipant;

  void SetData(const std::shared_ptr<CampaignModel>& model) override;
  void ModelChanged(const std::shared_ptr<ServerModel>& model) override;
  void ModelDisappeared(const std::shared_ptr<ServerModel>& model) override;
  bool IsValidForRendering() const override { return true; }
  bool IsAlwaysValid() const override { return true; }
  // PROCESS enters the campaign, MOVE_TO cancels it; nothing while an earlier click's answer is out.
  void OnPointerClick(platform::PointerEventData& eventData) override;
  void UpdateTimer();

 protected:
  void Update() override;

 private:
  std::int64_t shownLeft_ = INT64_MIN;
  CampaignState shownState_ = CampaignState::None;
};
