/*
 * Fills the activity log's containers with rows for armies, buildings, terraforming, craft orders
 * and campaigns, and keeps the shown amounts current. Entries arrive either through TryAdding or
 * from model events subscribed to in Init. A row is built by MakeRow, given its data and entered
 * with RendererAdded, which recounts and refreshes the log; RendererRemoved undoes that. Campaign
 * rows also follow their own model, redraw when it changes and remove themselves when it
 * disappears. Handlers capture raw pointers to their container or row, so subscriptions have to
 * end before those objects do.
 */
#include "social/ActivityContainers.h"
#include "platform/Text.h"

#include <algorithm>
#include <string>

#include "city/combat/AbstractCombatEntity.h"
#include "city/CityComponents.h"
#include "data/events/EventManager.h"
#include "data/models/CityTerraformsModel.h"
#include "data/models/ModelManager.h"
#include "data/models/WorldMapTerraformCellModel.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/core/Logger.h"
#include "foundation/translations/TextPack.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "presentation/widgets/UI_Progress.h"
#include "server/ServerManager.h"
#include "server/requests/Anticipant.h"
#include "server/requests/CityRequests.h"
#include "social/ActivityLogElements.h"

namespace {

// Sends every model of kind M that the registry holds now, and each one it announces later, to the handler;
// answers the subscription to the announcements.
template <class M, class Action>
Subscription WatchModels(const EventSubscriber& container, Action appeared) {
  // Subscribing comes before the walk, so a model announced while the present ones are being
  // handled is not missed.
  Subscription subscription =
      EventManager::ServerModelEvent<M>::OnModelAppeared().Subscribe(container, appeared);
  The::modelManager().ForEachCopy<M>(appeared);
  return subscription;
}

// Empties the handle afterwards because both Release and OnDestroy come through here; the later
// call then does not present a subscription that has already ended.
template <class M>
void StopWatchingModels(const EventSubscriber& container, Subscription& subscription) {
  EventManager::ServerModelEvent<M>::OnModelAppeared().UnSubscribe(container, subscription);
  subscription = {};
}

}  // namespace

// ---- Base ----

void ActivityContainerBase::OnPointerClick(platform::PointerEventData& /*eventData*/) { SetState(!isExpanded); }

void ActivityContainerBase::Init(UIActivityLog* log) { manager = log; }

void ActivityContainerBase::Release() {
  // Walks a copy, since releasing a row can lead to RendererRemoved, which erases from renderers
  // and would invalidate the loop.
  const std::vector<UIActivityLogElement*> rows = renderers;
  for (UIActivityLogElement* row : rows) row->Release();
}

void ActivityContainerBase::Show(bool show) { gameObject()->SetActive(show); }

// Rows that are always valid are kept as a plain count, and only the others are asked again on
// each call. With 3 always-valid rows and 2 asked rows of which one is valid, the result is 4.
int ActivityContainerBase::GetActiveItemsAmount() const {
  return alwaysValid_ + static_cast<int>(std::count_if(askedRows_.begin(), askedRows_.end(), [](const UIActivityLogElement* row) {
           return row->IsValidForRendering();
         }));
}

void ActivityContainerBase::UpdateAmount() {
  if (platform::Text* label = amountLabel.get()) label->text = std::to_string(GetActiveItemsAmount());
  // The manager is null until Init has run, so rows added earlier change only the label.
  if (manager != nullptr) manager->Refresh();
}

void ActivityContainerBase::RendererAdded(UIActivityLogElement* row) {
  renderers.push_back(row);
  // RendererRemoved asks IsAlwaysValid again to pick the same branch, so a row's answer must not
  // change while it is in the container; otherwise the count and askedRows_ would drift apart from
  // renderers.
  if (row->IsAlwaysValid()) {
    ++alwaysValid_;
  } else {
    askedRows_.push_back(row);
  }
  UpdateAmount();
}

void ActivityContainerBase::RendererRemoved(UIActivityLogElement* row) {
  auto it = std::find(renderers.begin(), renderers.end(), row);
  // A row that is not listed, such as one removed a second time, leaves the counts alone.
  if (it != renderers.end()) {
    renderers.erase(it);
    if (row->IsAlwaysValid()) {
      --alwaysValid_;
    } else {
      std::erase(askedRows_, row);
    }
  }
  // Rows may leave while the container itself is going away; the label and the manager are not
  // touched then.
  if (!destroyed() && !isBeingDestroyed()) UpdateAmount();
}

void ActivityContainerBase::SetState(bool opened) {
  if (isExpanded == opened) return;
  // Opening shows only the rows valid at this moment, while closing hides them all. isExpanded
  // changes after the loop, so code run by SetActive still sees the old state.
  for (UIActivityLogElement* row : renderers) row->gameObject()->SetActive(opened && row->IsValidForRendering());
  isExpanded = opened;
}

// Returns null when the template yields no object or lacks the Row component; in the second case
// the new object is destroyed so that no stray entry stays under the parent. The row is not yet
// counted: the caller still has to pass it to RendererAdded.
template <class Row>
Row* ActivityContainerBase::MakeRow(const platform::Template& rowTemplate, platform::Transform* parent) {
  platform::GameObject* made = platform::Object::Instantiate(rowTemplate, parent);
  if (made == nullptr) return nullptr;
  Row* row = made->GetComponent<Row>();
  if (row == nullptr) {
    Engine::Logger::LogError(std::string("The row template has no ") + std::string(Row::kTypeName));
    platform::Object::Destroy(made);
    return nullptr;
  }
  row->SetContainer(this);
  return row;
}

// ---- Armies ----

void ActivityContainerArmies::TryAdding(const ActivityObject& obj, ActivityType /*type*/) {
  // The cast also gives null for an absent object, so activities without a combat entity are
  // dropped here along with those of another attitude.
  auto* entity = dynamic_cast<AbstractCombatEntity*>(obj.object);
  if (entity == nullptr || entity->model() == nullptr || entity->model()->attitude != attitude) return;
  UIActivityLogElementCombatBase* row = nullptr;
  switch (entity->type()) {
    case CombatEntityType::Object:
      row = MakeRow<UIActivityLogElementCombatArmy>(activityArmyTemplate, container);
      break;
    case CombatEntityType::Group:
      row = MakeRow<UIActivityLogElementCombatGroup>(activityGroupTemplate, container);
      break;
    default:
      Engine::Logger::LogError("Incorrect Entity Submitted!");
      return;
  }
  if (row == nullptr) return;
  // The data goes in before RendererAdded, because the recount there may ask the row whether it is
  // valid.
  row->SetData(entity);
  RendererAdded(row);
}

// ---- Buildings and the city's terraforming ----

void ActivityContainerBuildings::Init(UIActivityLog* log) {
  ActivityContainerBase::Init(log);
  using Events = EventManager::ServerModelEvent<CityTerraformsModel>;
  // Appearing and changing share one handler that rebuilds all the terraforming rows, so no
  // comparison with the old cells is needed.
  auto populate = [this](const std::shared_ptr<CityTerraformsModel>& model) { PopulateTerraformations(model); };
  appeared_ = Events::OnModelAppeared().Subscribe(this, populate);
  changed_ = Events::OnModelChanged().Subscribe(this, populate);
  // Covers a model registered before the subscriptions; a null result simply leaves no
  // terraforming rows.
  PopulateTerraformations(The::modelManager().GetFirst<CityTerraformsModel>());
}

void ActivityContainerBuildings::OnDestroy() {
  using Events = EventManager::ServerModelEvent<CityTerraformsModel>;
  Events::OnModelAppeared().UnSubscribe(this, appeared_);
  Events::OnModelChanged().UnSubscribe(this, changed_);
  ActivityContainerBase::OnDestroy();
}

void ActivityContainerBuildings::TryAdding(const ActivityObject& obj, ActivityType type) {
  if (type != ActivityType::Construction) return;
  // The terraform cell is looked at only when the object is not a building.
  if (auto* building = dynamic_cast<CityObjectBuilding*>(obj.object)) {
    auto* row = MakeRow<UIActivityLogElementBuilding>(activityBuildingTemplate, container);
    if (row == nullptr) return;
    row->SetData(building);
    RendererAdded(row);
  } else if (obj.terraformCell != nullptr) {
    AddTerraforming(obj.terraformCell);
  }
}

void ActivityContainerBuildings::AddTerraforming(const std::shared_ptr<CityTerraformCellModel>& cell) {
  auto* row = MakeRow<UIActivityLogElementTerraforming>(activityTerraformingTemplate, container);
  if (row == nullptr) return;
  row->SetData(cell);
  // Remembered separately from renderers so that the next rebuild can remove the terraforming rows
  // and leave the building rows in place. This includes rows that came through TryAdding.
  _instances.push_back(row);
  RendererAdded(row);
}

void ActivityContainerBuildings::PopulateTerraformations(const std::shared_ptr<CityTerraformsModel>& model) {
  // The old rows are moved out before any is destroyed, so code reached through DestroyRow finds
  // _instances already empty and cannot disturb the loop.
  const std::vector<UIActivityLogElementTerraforming*> old = std::move(_instances);
  _instances.clear();
  for (UIActivityLogElementTerraforming* row : old) row->DestroyRow();
  if (model == nullptr || model->terraforms == nullptr) return;
  for (const auto& cell : *model->terraforms) {
    if (cell != nullptr) AddTerraforming(cell);
  }
}

// ---- Craft orders ----

void ActivityContainerCraftOrders::TryAdding(const ActivityObject& obj, ActivityType type) {
  if (type != ActivityType::Crafting) return;
  auto* building = dynamic_cast<CityObjectBuilding*>(obj.object);
  if (building == nullptr) return;
  // One row per building, keyed by its instance id: a further order for the same building reuses
  // the row. The lookup inserts a null slot for a new id, which is why a failed MakeRow erases it
  // again.
  UIActivityLogElementBuildingCraftOrder*& slot = _instances[building->GetInstanceID()];
  if (slot == nullptr) {
    slot = MakeRow<UIActivityLogElementBuildingCraftOrder>(activityCraftOrderTemplate, container);
    if (slot == nullptr) {
      _instances.erase(building->GetInstanceID());
      return;
    }
    RendererAdded(slot);
  }
  slot->SetData(building);
  // A new row was counted before it had its data, and a reused one may have changed its validity,
  // so the amount is worked out again after SetData.
  UpdateAmount();
}

// The entry has to go with the row, or the next order for that building would write to a row that
// has left. The search is by value because the row is all that is passed in.
void ActivityContainerCraftOrders::RendererRemoved(UIActivityLogElement* row) {
  for (auto it = _instances.begin(); it != _instances.end(); ++it) {
    if (it->second == row) {
      _instances.erase(it);
      break;
    }
  }
  ActivityContainerBase::RendererRemoved(row);
}

// ---- Campaigns ----

void CampaignsContainer::Init(UIActivityLog* log) {
  ActivityContainerBase::Init(log);
  // Campaigns already registered pass through the handler during this call, so their rows exist
  // before appeared_ is assigned.
  appeared_ = WatchModels<CampaignModel>(
      this, [this](const std::shared_ptr<CampaignModel>& campaign) { OnCampaignAppeared(campaign); });
}

void CampaignsContainer::OnCampaignAppeared(const std::shared_ptr<CampaignModel>& campaign) {
  if (campaign == nullptr || campaign->attitude != attitude) return;
  // An empty types list accepts no campaign at all.
  if (std::find(types.begin(), types.end(), campaign->type) == types.end()) return;
  auto* row = MakeRow<ActivityCampaignRendererCombat>(activityCampaignTemplate, container);
  if (row == nullptr) return;
  row->SetData(campaign);
  RendererAdded(row);
}

void CampaignsContainer::Release() {
  // Rows are released first, then the watching stops; after that, new campaigns add no rows until
  // Init runs again.
  ActivityContainerBase::Release();
  StopWatchingModels<CampaignModel>(this, appeared_);
}

void CampaignsContainer::OnDestroy() {
  // Needed here too, for a container destroyed without Release: the handler captures this.
  StopWatchingModels<CampaignModel>(this, appeared_);
  ActivityContainerBase::OnDestroy();
}

// ---- World-map terraforming ----

void WorldTerraformingContainer::Init(UIActivityLog* log) {
  ActivityContainerBase::Init(log);
  appeared_ = WatchModels<WorldMapTerraformCellModel>(
      this, [this](const std::shared_ptr<WorldMapTerraformCellModel>& model) { OnTerraformAppeared(model); });
}

// Unlike campaigns, there is no filter: any non-null model announced gets a row.
void WorldTerraformingContainer::OnTerraformAppeared(const std::shared_ptr<WorldMapTerraformCellModel>& model) {
  if (model == nullptr) return;
  auto* row = MakeRow<UIActivityLogElementWorldTerraforming>(terraformingTemplate, container);
  if (row == nullptr) return;
  row->SetData(model);
  RendererAdded(row);
}

void WorldTerraformingContainer::Release() {
  ActivityContainerBase::Release();
  StopWatchingModels<WorldMapTerraformCellModel>(this, appeared_);
}

void WorldTerraformingContainer::OnDestroy() {
  StopWatchingModels<WorldMapTerraformCellModel>(this, appeared_);
  ActivityContainerBase::OnDestroy();
}

// ---- Events ----

void EventsContainer::Add(const std::shared_ptr<ServerModel>& /*eventModel*/) {
  platform::Object::Instantiate(eventTemplate, container);
}

// ---- Campaign rows ----

void ActivityCampaignRendererBase::Release() {
  if (campaign != nullptr) follow_.Drop(this);
  LeaveContainer();
}

void ActivityCampaignRendererBase::OnDestroy() {
  // Not tied to campaign as in Release: ModelChanged can set campaign to null while the row is
  // still following a model.
  follow_.Drop(this);
  UIActivityLogElement::OnDestroy();
}

void ActivityCampaignRendererCombat::SetData(const std::shared_ptr<CampaignModel>& model) {
  follow_.Follow(
      this, model, [this](const std::shared_ptr<ServerModel>& m) { ModelChanged(m); },
      [this](const std::shared_ptr<ServerModel>& m) { ModelDisappeared(m); });
  // Fills the row at once instead of leaving it blank until the model's first change.
  ModelChanged(model);
}

void ActivityCampaignRendererCombat::ModelChanged(const std::shared_ptr<ServerModel>& model) {
  // A model of another type sets campaign to null, which turns the timer and clicks into no-ops;
  // the texts already shown stay.
  campaign = std::dynamic_pointer_cast<CampaignModel>(model);
  if (campaign == nullptr) return;
  switch (campaign->state) {
    case CampaignState::MOVE_TO:
    case CampaignState::PROCESS:
      if (_textSource) _textSource->text = platform::PlayerText(campaign->sourceName.value_or(""));
      if (_textTarget) _textTarget->text = platform::PlayerText(campaign->targetName.value_or(""));
      break;
    // On the way back the two names swap. A campaign from "A" to "B" shows A then B while moving
    // out or in process, and B then A on the return, with the direction icon mirrored by an x
    // scale of -1. States outside these cases keep the names last shown.
    case CampaignState::MOVE_FROM:
      if (_textSource) _textSource->text = platform::PlayerText(campaign->targetName.value_or(""));
      if (_textTarget) _textTarget->text = platform::PlayerText(campaign->sourceName.value_or(""));
      break;
    default:
      break;
  }
  if (platform::Image* direction = _iconDirection.get()) {
    float x = campaign->state == CampaignState::MOVE_FROM ? -1.0f : 1.0f;
    direction->transform()->SetLocalScale({x, 1.0f, 1.0f});
  }
  if (platform::Image* action = _iconAction.get())
    action->sprite = campaign->type == CampaignType::ATTACK ? _attackIcon : _defenceIcon;
  // The two background lists run in parallel: the attitude's position picks the colour. With 3
  // attitudes and 2 colours, the third attitude has index 2, fails the size check and keeps the
  // present colour.
  auto found = std::find(_backgroundAttitudes.begin(), _backgroundAttitudes.end(), campaign->attitude);
  if (found != _backgroundAttitudes.end()) {
    auto index = static_cast<std::size_t>(found - _backgroundAttitudes.begin());
    if (index < _backgroundColors.size() && _background) _background->color = _backgroundColors[index];
  }
  ShowActivityProgress(_progress.get(), ActivityProgress(campaign->GetTimeLeft(), campaign->totalTime));
  // Also records the state and time just shown, so the next Update does not redraw them
  // needlessly.
  UpdateTimer();
}

void ActivityCampaignRendererCombat::UpdateTimer() {
  if (campaign == nullptr) return;
  shownState_ = campaign->state;
  // During PROCESS the time left is replaced by the fixed value -2, so a running clock does not
  // trigger redraws. Update has to compute its value in the same way, or the comparison there
  // would fail on every frame.
  shownLeft_ = campaign->state == CampaignState::PROCESS ? -2 : campaign->GetTimeLeft();
  if (campaign->state == CampaignState::PROCESS) {
    if (_textTimeLeft)
      _textTimeLeft->text = The::localization().Get("campaign.state." + Engine::EnumToString(campaign->state));
    ShowActivityProgress(_progress.get(), 1.0f);
    return;
  }
  std::int64_t left = campaign->GetTimeLeft();
  // Zero still shows as a time; only a negative value clears the text and fills the bar.
  if (left >= 0) {
    if (_textTimeLeft) _textTimeLeft->text = AppService::GetReadableTime(left);
    ShowActivityProgress(_progress.get(), ActivityProgress(left, campaign->totalTime));
  } else {
    if (_textTimeLeft) _textTimeLeft->text.clear();
    ShowActivityProgress(_progress.get(), 1.0f);
  }
}

// The texts change only when the whole seconds left or the state do.
void ActivityCampaignRendererCombat::Update() {
  if (campaign == nullptr) return;
  std::int64_t left = campaign->state == CampaignState::PROCESS ? -2 : campaign->GetTimeLeft();
  // With 12 shown, frames that still read 12 return here, and the first to read 11 redraws both
  // text and bar. The state is compared as well, since it can change while the number stays the
  // same.
  if (left == shownLeft_ && campaign->state == shownState_) return;
  UpdateTimer();
}

void ActivityCampaignRendererCombat::ModelDisappeared(const std::shared_ptr<ServerModel>& /*model*/) {
  // The following ends before the row is destroyed, so no later model event reaches it.
  follow_.Drop(this);
  DestroyRow();
}

void ActivityCampaignRendererCombat::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  // While an earlier request is still being anticipated, further clicks are ignored, so a double
  // click does not send two.
  if (AnticipantSimple::IsAnticipating(this, anticipant) || campaign == nullptr) return;
  std::shared_ptr<ResponsiveRequest> request;
  if (campaign->state == CampaignState::PROCESS) {
    request = The::serverManager().EnterCampaign(campaign->GetModelId());
  } else if (campaign->state == CampaignState::MOVE_TO) {
    request = The::serverManager().CancelCampaign(campaign->GetModelId());
  }
  if (request) request->AnticipateResponse(anticipant);
}
