#pragma once
// The activity log: the side panel that lists what is running for the player, one container of rows per
// kind of activity under its content, and a row of tabs that each stand for a list of kinds. Selecting a
// tab shows the containers of its kinds and hides the others; every tab shows how many active rows its
// kinds hold. Buildings and army views hand themselves to the log when they appear; the containers of
// campaigns and terraforming find their models themselves.

#include <functional>
#include <memory>
#include <vector>

#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/core/SingletonBehaviour.h"
#include "foundation/utils/EnumNames.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"

class AbstractCombatEntity;
class CityObjectBuilding;
class CityTerraformCellModel;
class IActivityContainer;
class UIChangeColor;
class UIRepositioner;

namespace platform {
class GameObject;
class RectTransform;
class Text;
class Toggle;
}  // namespace platform

enum class ActivityType {
  Armies = 0,
  Construction = 1,
  Crafting = 2,
  CombatCampaigns = 3,
  TradeCampaigns = 4,
  Terraforming = 5,
  Events = 6
};
ENUM_NAMES(ActivityType, Armies, Construction, Crafting, CombatCampaigns, TradeCampaigns, Terraforming, Events)

using ActivityTypeList = std::vector<ActivityType>;

// What the log offers a container: a scene object (a building, an army view) or a city terraform process.
struct ActivityObject {
  platform::Object* object = nullptr;
  std::shared_ptr<CityTerraformCellModel> terraformCell;
};

// One tab: its kinds are set in the scene; a click hands them to the log.
class UIActivityLogTabButton : public BaseBehaviour, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(UIActivityLogTabButton)

  platform::Ref<platform::Toggle> _toggle;
  platform::Ref<platform::Text> _textCount;
  platform::Ref<platform::GameObject> _count;
  ActivityTypeList _activityTypes;
  std::function<void(const ActivityTypeList&)> _callback;

  void SetSelected(bool selected);
  // The count in decimal; the badge shows only above 0.
  void SetCount(int n);
  void SetCallback(std::function<void(const ActivityTypeList&)> callback) { _callback = std::move(callback); }
  const ActivityTypeList& GetActivityTypes() const { return _activityTypes; }
  void OnPointerClick(platform::PointerEventData& eventData) override;
};

// A row of the log. It belongs to one container from the moment the container takes it to the moment it
// leaves; a row that goes leaves its container first, so the counts never include it.
class UIActivityLogElement : public BaseBehaviour, public platform::IPointerClickHandler {
 public:
  ENGINE_TYPE_NAME(UIActivityLogElement)

  platform::Ref<UIChangeColor> selection;
  IActivityContainer* container = nullptr;

  void OnPointerClick(platform::PointerEventData& eventData) override = 0;
  // Whether the row counts as active and may be shown.
  virtual bool IsValidForRendering() const = 0;
  // A row of a kind that always counts, so its container counts it once as it comes and goes.
  virtual bool IsAlwaysValid() const { return false; }
  virtual void Release() {}

  bool isSelected() const;
  void SetIsSelected(bool selected);
  void SetContainer(IActivityContainer* owner);
  // Leaves the owner's row list (once); the owner recounts.
  void LeaveContainer();
  // Leaves the owner, then goes at the end of the frame.
  void DestroyRow();

 protected:
  void OnDestroy() override;

 private:
  platform::Ref<platform::Component> containerObject_;
};

class UIActivityLog : public SingletonBehaviour<UIActivityLog> {
 public:
  ENGINE_TYPE_NAME(UIActivityLog)

  platform::Ref<platform::RectTransform> _content;
  platform::Ref<platform::RectTransform> _buttonsContainer;
  std::vector<platform::Ref<UIActivityLogTabButton>> _tabButtons;
  std::vector<IActivityContainer*> _containers;
  // The selected tab's own list (its identity tells the tab); an empty list before start.
  const ActivityTypeList* _activityTypes = &NoTypes();
  bool destroying = false;
  platform::Ref<UIRepositioner> repositioner;

  // Slides the panel open unless its repositioner is pinned; nothing without a panel.
  static void Activate();
  // The city's multi-selection opens the log on these armies.
  static void Activate(const std::vector<AbstractCombatEntity*>& armies);
  // Offers an army or group view to the Armies containers; none is ignored.
  static void Add(AbstractCombatEntity* entity);
  // Offers a building to the Construction containers and follows its craft orders; none is ignored.
  static void Add(CityObjectBuilding* building);

  void AddEntity(AbstractCombatEntity* entity);
  void AddBuilding(CityObjectBuilding* building);
  void OnBuildingCraftOrderChanged(CityObjectBuilding* building);
  // Offers the object to every direct child of the content that carries a container of that kind.
  void FindContainer(const ActivityObject& object, ActivityType type);
  void OnTabButton(const ActivityTypeList& types);
  void Refresh();
  const ActivityTypeList& ActivityTypes() const { return *_activityTypes; }

  // Every container under the content, inactive ones included, in hierarchy order.
  std::vector<IActivityContainer*> Containers() const;

  // What was offered to the log, with or without a panel, since the last reset (entries read null once
  // their object is gone); tests read these.
  static const std::vector<platform::Ref<CityObjectBuilding>>& addedBuildings();
  static const std::vector<platform::Ref<AbstractCombatEntity>>& addedEntities();
  static const std::vector<platform::Ref<AbstractCombatEntity>>& activatedArmies();
  static int activations();
  static void ResetForTesting();

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static const ActivityTypeList& NoTypes();
  // Collects the tabs and containers and starts the containers, once; offers that come before the
  // panel's first frame start it early, so no offer finds its containers unstarted.
  void EnsureStarted();
  bool started_ = false;
  void ReleaseContainers();
  struct BuildingHook {
    platform::Ref<CityObjectBuilding> building;
    Subscription subscription;
  };
  std::vector<BuildingHook> buildingHooks_;
  bool released_ = false;
};
