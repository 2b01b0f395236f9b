/*
 * Records what the city offers to the activity log and, while a panel exists, passes it on to the
 * containers that build the rows. The static calls write to lists shared by the whole process and
 * then go to the panel, which starts itself on the first offer if its first frame has not come
 * yet. Every path that changes the tab or adds an object ends in a refresh, which recounts the
 * containers, shows those of the selected tab and updates the tabs. On teardown the containers are
 * released before their rows leave, and refreshes are blocked from then on.
 */
#include "social/UIActivityLog.h"

#include <map>
#include <string>

#include "city/combat/AbstractCombatEntity.h"
#include "city/CityComponents.h"
#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Toggle.h"
#include "presentation/ui/ScreenComponents.h"
#include "presentation/ui/UIRepositioner.h"
#include "social/ActivityContainers.h"

namespace {
std::vector<platform::Ref<CityObjectBuilding>>& Buildings() {
  static std::vector<platform::Ref<CityObjectBuilding>> list;
  return list;
}
std::vector<platform::Ref<AbstractCombatEntity>>& Entities() {
  static std::vector<platform::Ref<AbstractCombatEntity>> list;
  return list;
}
std::vector<platform::Ref<AbstractCombatEntity>>& Armies() {
  static std::vector<platform::Ref<AbstractCombatEntity>> list;
  return list;
}
int& Activations() {
  static int count = 0;
  return count;
}

UIActivityLog* Panel() { return UIActivityLog::Exists() ? UIActivityLog::Singleton() : nullptr; }
}  // namespace

// ---- Tab button ----

void UIActivityLogTabButton::SetSelected(bool selected) {
  // Set without notifying, so a refresh that marks the tab does not run the toggle's own
  // listeners.
  if (platform::Toggle* toggle = _toggle.get()) toggle->SetIsOnWithoutNotify(selected);
}

void UIActivityLogTabButton::SetCount(int n) {
  if (platform::Text* text = _textCount.get()) text->text = std::to_string(n);
  if (platform::GameObject* badge = _count.get()) badge->SetActive(n > 0);
}

void UIActivityLogTabButton::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  // Hands over the tab's own list, not a copy, because the log recognises the selected tab by that
  // list's address.
  if (_callback) _callback(_activityTypes);
}

// ---- Row ----

bool UIActivityLogElement::isSelected() const {
  const UIChangeColor* highlight = selection.get();
  return highlight != nullptr && highlight->isColored();
}

void UIActivityLogElement::SetIsSelected(bool selected) {
  if (UIChangeColor* highlight = selection.get()) highlight->SetIsColored(selected);
}

void UIActivityLogElement::SetContainer(IActivityContainer* owner) {
  container = owner;
  // The raw container pointer cannot tell whether its object still exists; this handle to the same
  // object can. The cast goes across from the interface to the component and gives null for a null
  // owner.
  containerObject_ = dynamic_cast<platform::Component*>(owner);
}

void UIActivityLogElement::LeaveContainer() {
  IActivityContainer* owner = container;
  if (owner == nullptr) return;
  // Cleared before the owner is told, so a second call, nested or from OnDestroy after DestroyRow,
  // finds nothing to leave. An owner that is already gone is not called.
  container = nullptr;
  if (containerObject_.get() != nullptr) owner->RendererRemoved(this);
}

void UIActivityLogElement::DestroyRow() {
  // Leaves at once because the destruction is deferred; otherwise the row would still be counted
  // until the end of the frame.
  LeaveContainer();
  platform::Object::Destroy(gameObject());
}

void UIActivityLogElement::OnDestroy() {
  LeaveContainer();
  BaseBehaviour::OnDestroy();
}

// ---- Log ----

const ActivityTypeList& UIActivityLog::NoTypes() {
  static const ActivityTypeList none;
  return none;
}

void UIActivityLog::Activate() {
  // Counted even when there is no panel or it is pinned.
  ++Activations();
  UIActivityLog* log = Panel();
  if (log == nullptr) return;
  UIRepositioner* slider = log->repositioner.get();
  if (slider == nullptr || slider->pinCurrentState) return;
  slider->SetIsOpen(true);
}

void UIActivityLog::Activate(const std::vector<AbstractCombatEntity*>& armies) {
  auto& kept = Armies();
  // Each call replaces the armies of the one before; null entries are dropped.
  kept.clear();
  for (AbstractCombatEntity* army : armies) {
    if (army != nullptr) kept.emplace_back(army);
  }
  Activate();
}

void UIActivityLog::Add(AbstractCombatEntity* entity) {
  if (entity == nullptr) return;
  Entities().emplace_back(entity);
  if (UIActivityLog* log = Panel()) log->AddEntity(entity);
}

void UIActivityLog::Add(CityObjectBuilding* building) {
  if (building == nullptr) return;
  Buildings().emplace_back(building);
  if (UIActivityLog* log = Panel()) log->AddBuilding(building);
}

void UIActivityLog::AddEntity(AbstractCombatEntity* entity) {
  if (entity == nullptr || destroying) return;
  EnsureStarted();
  FindContainer({entity, nullptr}, ActivityType::Armies);
  Refresh();
}

// Offers the building as construction, then follows its craft orders. The handler is also called
// once directly, since orders already running would not raise a change event.
void UIActivityLog::AddBuilding(CityObjectBuilding* building) {
  if (building == nullptr || destroying) return;
  EnsureStarted();
  FindContainer({building, nullptr}, ActivityType::Construction);
  platform::Ref<CityObjectBuilding> handle(building);
  Subscription subscription = building->onCraftOrdersChanged.Subscribe(
      this, [this](CityObjectBuilding* changed) { OnBuildingCraftOrderChanged(changed); });
  // The handle is kept beside the subscription so that teardown can skip a building that has gone
  // in the meantime.
  buildingHooks_.push_back({handle, subscription});
  OnBuildingCraftOrderChanged(building);
  Refresh();
}

void UIActivityLog::OnBuildingCraftOrderChanged(CityObjectBuilding* building) {
  // A building without a model is not offered as crafting; a later change of its orders offers it
  // again.
  if (building == nullptr || building->model() == nullptr || destroying) return;
  FindContainer({building, nullptr}, ActivityType::Crafting);
}

void UIActivityLog::FindContainer(const ActivityObject& object, ActivityType type) {
  platform::RectTransform* content = _content.get();
  if (content == nullptr) return;
  for (const auto& child : content->gameObject()->childObjects()) {
    for (IActivityContainer* found : child->GetComponents<IActivityContainer>()) {
      if (found->GetActivityType() == type) found->TryAdding(object, type);
    }
  }
}

void UIActivityLog::OnTabButton(const ActivityTypeList& types) {
  // Keeps the address only, so the list must belong to a tab and outlive its selection; a
  // temporary would leave a dangling pointer.
  _activityTypes = &types;
  Refresh();
  // Another tab can show as many blocks as the last one: the content's column only notices a change in its
  // number of children, so it is told to place the blocks now shown.
  platform::LayoutRebuilder::MarkLayoutForRebuild(_content.get());
}

std::vector<IActivityContainer*> UIActivityLog::Containers() const {
  platform::RectTransform* content = _content.get();
  if (content == nullptr) return {};
  return content->gameObject()->GetComponentsInChildren<IActivityContainer>(true);
}

// Adds up the active rows per kind, then gives each tab the sum over its kinds: with 2 armies and
// 3 constructions, a tab for both shows 5. Containers of unselected kinds are hidden but still
// counted.
void UIActivityLog::Refresh() {
  if (destroying) return;
  std::map<ActivityType, int> totals;
  const ActivityTypeList& selected = *_activityTypes;
  // The containers collected at start: they live as long as the panel, and walking the content for them
  // would visit every row on each recount.
  const std::vector<IActivityContainer*> containers = started_ ? _containers : Containers();
  for (IActivityContainer* found : containers) {
    ActivityType type = found->GetActivityType();
    // Added rather than assigned, because several containers may share a kind.
    totals[type] += found->GetActiveItemsAmount();
    bool shown = std::find(selected.begin(), selected.end(), type) != selected.end();
    found->Show(shown);
  }
  for (const auto& handle : _tabButtons) {
    UIActivityLogTabButton* tab = handle.get();
    if (tab == nullptr) continue;
    int count = 0;
    for (ActivityType type : tab->GetActivityTypes()) {
      auto it = totals.find(type);
      if (it != totals.end()) count += it->second;
    }
    // Compares addresses, not contents, so two tabs with equal lists are not both marked. Before a
    // tab is chosen the pointer leads to the shared empty list and no tab matches.
    tab->SetSelected(&tab->GetActivityTypes() == _activityTypes);
    tab->SetCount(count);
  }
}

void UIActivityLog::EnsureStarted() {
  if (started_) return;
  // Set first, so a call that comes back here while the containers are being initialised returns
  // instead of starting over.
  started_ = true;
  repositioner = gameObject()->GetComponent<UIRepositioner>();
  _tabButtons.clear();
  if (platform::RectTransform* buttons = _buttonsContainer.get()) {
    for (UIActivityLogTabButton* tab : buttons->gameObject()->GetComponentsInChildren<UIActivityLogTabButton>(true))
      _tabButtons.emplace_back(tab);
  }
  // Collected before any Init, because from now on a refresh reads this list instead of walking
  // the content.
  _containers = Containers();
  for (const auto& handle : _tabButtons) {
    handle->SetCallback([this](const ActivityTypeList& types) { OnTabButton(types); });
  }
  for (IActivityContainer* found : _containers) found->Init(this);
  // The first tab in the hierarchy is selected at the start, before the refresh that applies it.
  // Without tabs the empty list stays and every container is hidden.
  if (!_tabButtons.empty() && _tabButtons.front().get() != nullptr)
    _activityTypes = &_tabButtons.front()->GetActivityTypes();
  Refresh();
}

void UIActivityLog::Start() { EnsureStarted(); }

// Runs once, from OnDisable or OnDestroy, whichever comes first during destruction. The flag that
// blocks refreshes and new offers is set before anything is let go, and the buildings are
// unsubscribed because their handlers hold this panel. A panel that never started has not
// initialised its containers, so it releases none.
void UIActivityLog::ReleaseContainers() {
  if (released_) return;
  released_ = true;
  destroying = true;
  for (const auto& hook : buildingHooks_) {
    if (CityObjectBuilding* building = hook.building.get()) building->onCraftOrdersChanged.UnSubscribe(this, hook.subscription);
  }
  buildingHooks_.clear();
  if (!started_) return;
  for (IActivityContainer* found : Containers()) found->Release();
}

// The panel is disabled before any of its rows go when its scene ends: the containers let go of their
// rows then, so no refresh runs while the rows leave.
void UIActivityLog::OnDisable() {
  // A panel that is merely hidden keeps its rows and subscriptions.
  if (isBeingDestroyed()) ReleaseContainers();
  SingletonBehaviour<UIActivityLog>::OnDisable();
}

void UIActivityLog::OnDestroy() {
  ReleaseContainers();
  SingletonBehaviour<UIActivityLog>::OnDestroy();
}

const std::vector<platform::Ref<CityObjectBuilding>>& UIActivityLog::addedBuildings() { return Buildings(); }
const std::vector<platform::Ref<AbstractCombatEntity>>& UIActivityLog::addedEntities() { return Entities(); }
const std::vector<platform::Ref<AbstractCombatEntity>>& UIActivityLog::activatedArmies() { return Armies(); }
int UIActivityLog::activations() { return Activations(); }

// Empties the shared records only; an existing panel keeps its rows and its building
// subscriptions.
void UIActivityLog::ResetForTesting() {
  Buildings().clear();
  Entities().clear();
  Armies().clear();
  Activations() = 0;
}
