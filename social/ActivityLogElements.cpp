/*
 * Fills the rows of the activity log from live city and world-map data and keeps them current
 * until they are destroyed. A row's SetData ends its former subscriptions, stores the new source,
 * subscribes again where the row listens to events, and paints the current values, because events
 * report later changes only. Building and terraforming rows also poll their time in Update, while
 * craft orders and armies get theirs from events. Handlers capture the row itself, so
 * subscriptions have to end in OnDestroy. Clicks lead back to the source by selecting it, moving
 * the camera or opening its menu.
 */
#include "social/ActivityLogElements.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "city/CityGuiStates.h"
#include "city/CityTerraform.h"
#include "city/CityView.h"
#include "city/GuiStateCityDefault.h"
#include "data/assets/SO_Database.h"
#include "data/config/BuildingConfig.h"
#include "data/config/CraftingSetup.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityTerraformsModel.h"
#include "data/models/ResRequirements.h"
#include "data/models/WorldMapTerraformCellModel.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"
#include "foundation/utils/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "presentation/views/ViewManager.h"
#include "presentation/widgets/UI_Progress.h"
#include "social/ActivityContainers.h"
#include "worldmap/WorldMapView.h"

namespace {

// Null without a database; SetIcon then disables the image rather than leave an old picture.
SO_Database::SpritePtr CanvasSprite(const std::string& name) {
  SO_Database* database = AppService::Database();
  return database != nullptr ? database->GetSpriteCanvasSpace(name) : nullptr;
}

// The image shows the sprite and is enabled only with one.
void SetIcon(platform::Image* image, SO_Database::SpritePtr sprite) {
  if (image == nullptr) return;
  image->sprite = std::move(sprite);
  image->SetEnabled(image->sprite != nullptr);
}

void SetText(const platform::Ref<platform::Text>& text, std::string value) {
  if (platform::Text* label = text.get()) label->text = std::move(value);
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.get()) o->SetActive(active);
}

std::string Translate(const std::string& key) { return The::localization().Get(key); }

}  // namespace

// The elapsed share: 30 seconds left of 120 gives 1 - 0.25 = 0.75. Both numbers are cast before
// the division, since whole-number division would give 0 for anything under the full time. A max
// of 0 gives an infinity or NaN, which ShowActivityProgress turns into a hidden bar.
float ActivityProgress(std::int64_t left, std::int64_t max) {
  return 1.0f - static_cast<float>(left) / static_cast<float>(max);
}

// The bar's object shows only for a finite value below 1, so it goes away when the time is up
// (left 0 gives exactly 1). A negative value, from more time left than max, still counts as
// running.
void ShowActivityProgress(UI_Progress* bar, float value) {
  if (bar == nullptr) return;
  bar->SetPercentage(value);
  bar->gameObject()->SetActive(std::isfinite(value) ? value < 1.0f : false);
}

// Moves the city camera to the point shifted by 1 on x and 0.7 on z. Without a city view or its
// camera mover the jump is dropped, and the rest of the click still takes effect.
void JumpCityCamera(const platform::Vector3& point) {
  CityView* view = CityView::View();
  if (view == nullptr) return;
  if (MoveCamOverMap* mover = view->uiMoveCamOverMap.get()) mover->MoveTo(point + platform::Vector3(1.0f, 0.0f, 0.7f), true);
}

// Rows call this from Update, so the text is formatted only when the number of seconds differs
// from the last one written. With a null label shown_ keeps its value, so the same second is still
// written once a label is there. A row that has to force a rewrite calls Reset first.
void ActivityTimeText::Set(platform::Text* text, std::int64_t seconds) {
  if (text == nullptr || seconds == shown_) return;
  shown_ = seconds;
  text->text = AppService::GetReadableTime(seconds);
}

// Follows one model at a time: the former one is dropped first, and a null model leaves the row
// following nothing. The model is kept because Drop needs it, together with both subscriptions, to
// unsubscribe.
void ActivityModelFollow::Follow(const EventSubscriber& row, const std::shared_ptr<ServerModel>& model,
                                 Handler changed, Handler removed) {
  Drop(row);
  if (model == nullptr) return;
  model_ = model;
  changed_ = model->SubscribeOnChanged(row, std::move(changed));
  removed_ = model->SubscribeOnRemoved(row, std::move(removed));
}

// Needs the same row that was given to Follow. May be called when nothing is followed, so a
// removal handler and a later OnDestroy can both call it.
void ActivityModelFollow::Drop(const EventSubscriber& row) {
  if (model_ != nullptr) {
    model_->UnsubscribeOnChanged(row, changed_);
    model_->UnsubscribeOnRemoved(row, removed_);
    model_.reset();
  }
  changed_ = removed_ = {};
}

// With 30 of 120 seconds left the time shows and the bar stands at 0.75; with 0 left both are
// hidden. The time object depends on left alone, so it still shows when max is 0 and the bar
// can't.
void UIActivityLogElementCountdown::ShowTimeLeft(std::int64_t left, std::int64_t max) {
  time_.Set(_textTimeLeft.get(), left);
  SetActive(_timeLeft, left > 0);
  ShowActivityProgress(_progress.get(), ActivityProgress(left, max));
}

// ---- Building ----

void UIActivityLogElementBuilding::SetData(CityObjectBuilding* building) {
  // A null building leaves the row on its present one.
  if (building == nullptr) return;
  // Has to come before _building changes, because Unsubscribe finds the old building through that
  // field.
  Unsubscribe();
  _building = building;
  // The row settles its own state first and the container counts afterwards, so the header's
  // number matches what the row now reports as valid.
  state_ = building->onStateChanged.Subscribe(this, [this](CityObjectBuilding*) {
    UpdateData();
    if (container != nullptr) container->UpdateAmount();
  });
  destroyed_ = building->onDestroyed.Subscribe(this, [this](CityObjectBuilding*) { DestroyRow(); });
  // Whether the row is marked comes from the city's current selection, not from the event's
  // argument, which is only tested for null.
  selection_ = building->onSelectionChanged.Subscribe(this, [this](CityObject* changed) {
    SetIsSelected(changed != nullptr && GuiStateCityDefault::selectedBuilding() == _building.get());
  });
  std::shared_ptr<BuildingConfig> kind = building->config();
  SetText(_textTarget, kind ? kind->LocalizedTitle() : std::string());
  if (platform::Image* icon = _iconTarget.get()) {
    SO_Database* database = AppService::Database();
    icon->sprite = database != nullptr && building->model() ? database->GetBuildingSprite(building->model()->type) : nullptr;
  }
  SetIsSelected(GuiStateCityDefault::selectedBuilding() == building);
  UpdateData();
}

// Shows the level the work leads to, not the present one: a level 4 building reads LVL 5 while
// building and LVL 3 while downgrading. Demolishing has no level, so its text is empty. In the OK
// state the icon stays null, which disables the image.
void UIActivityLogElementBuilding::UpdateData() {
  CityObjectBuilding* building = _building.get();
  if (building == nullptr) return;
  std::shared_ptr<const platform::Sprite> icon;
  switch (building->state()) {
    case BuildingState::OK:
      SetText(_textAction, Engine::Format("LVL {0}", building->level()));
      break;
    case BuildingState::BUILDING:
      SetText(_textAction, Engine::Format("LVL {0}", building->level() + 1));
      icon = _iconUpgrade;
      break;
    case BuildingState::DOWNGRADING:
      SetText(_textAction, Engine::Format("LVL {0}", building->level() - 1));
      icon = _iconDowngrade;
      break;
    case BuildingState::DEMOLISHING:
      SetText(_textAction, std::string());
      icon = _iconDemolish;
      break;
  }
  SetIcon(_iconAction.get(), icon);
  // A building that returns to OK only hides its row. The subscriptions stay, so the next change
  // of state brings the same row back.
  gameObject()->SetActive(IsValidForRendering());
}

// Tells both whether the row shows and whether it has work to report: a building in any state but
// OK does.
bool UIActivityLogElementBuilding::IsValidForRendering() const {
  const CityObjectBuilding* building = _building.get();
  return building != nullptr && building->state() != BuildingState::OK;
}

void UIActivityLogElementBuilding::Update() {
  CityObjectBuilding* building = _building.get();
  if (building == nullptr || building->model() == nullptr) return;
  const CityBuildingModel& model = *building->model();
  ShowTimeLeft(model.seconds, model.secondsMax);
}

// Works as a toggle: a click on the selected building deselects it and leaves the camera where it
// is; otherwise the building is selected and the camera goes there.
void UIActivityLogElementBuilding::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  CityObjectBuilding* building = _building.get();
  if (building == nullptr) return;
  if (GuiStateCityDefault::selectedBuilding() == building) {
    GuiStateCityDefault::DeselectBuilding();
    return;
  }
  GuiStateCityDefault::SelectBuilding(building);
  JumpCityCamera(building->rendererPosition());
}

// Leaves _building set, so a caller that moves to another building assigns it afterwards.
void UIActivityLogElementBuilding::Unsubscribe() {
  if (CityObjectBuilding* building = _building.get()) {
    building->onStateChanged.UnSubscribe(this, state_);
    building->onDestroyed.UnSubscribe(this, destroyed_);
    building->onSelectionChanged.UnSubscribe(this, selection_);
  }
  state_ = destroyed_ = selection_ = {};
}

void UIActivityLogElementBuilding::OnDestroy() {
  Unsubscribe();
  UIActivityLogElement::OnDestroy();
}

// ---- City terraforming ----

void UIActivityLogElementTerraforming::SetData(const std::shared_ptr<CityTerraformCellModel>& model) {
  // The text and the icon, named after the target tile's enum value, are set once here; only the
  // time changes later, in Update. The row subscribes to nothing on the model, so it doesn't learn
  // of the model's end by itself.
  if (model == nullptr) return;
  _model = model;
  SetText(_textAction, Translate("panel.activity.terraformingInProgress"));
  SetIcon(_iconAction.get(), CanvasSprite(Engine::EnumToString(model->toTile)));
  // Forgets the last written second, so the new model's time is written even if it equals the old
  // one's.
  time_.Reset();
}

void UIActivityLogElementTerraforming::Update() {
  if (_model != nullptr) ShowTimeLeft(_model->GetTimeLeft(), _model->secondsMax);
}

void UIActivityLogElementTerraforming::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  // The model holds a grid position, not a world point, so the cell is looked up first. Without a
  // position, view, grid or cell the click does nothing at all.
  if (_model == nullptr || _model->position == nullptr) return;
  CityView* view = CityView::View();
  if (view == nullptr || view->cityGrid() == nullptr) return;
  CityCell* cell = view->cityGrid()->GetCell(*_model->position);
  if (cell == nullptr) return;
  JumpCityCamera(cell->worldPosition());
  // The state is kept in a local so that the menu opens on the very instance the view has just
  // been given.
  auto state = std::make_shared<GuiStateCityTerraform>();
  view->SetGuiState(state);
  state->OpenCellTerraformationMenu(cell);
}

// ---- Craft order ----

void UIActivityLogElementBuildingCraftOrder::SetData(CityObjectBuilding* building) {
  // The row is reused for a building's next order, so all links to the former order and building
  // are cut first.
  Unsubscribe();
  _building = building;
  _order = nullptr;
  if (building != nullptr && building->model() != nullptr && building->model()->craftOrders != nullptr &&
      !building->model()->craftOrders->empty()) {
    // Only the front of the queue is shown; later orders stay out of sight until SetData runs
    // again.
    _order = building->model()->craftOrders->front();
  }
  // A null building ends here too, since an order can only be found through a building. That is
  // why the code below uses building without another test.
  if (_order == nullptr) {
    Finished();
    return;
  }
  std::shared_ptr<CraftingConfig> recipe = The::craftingSetup().GetConfigByKey(_order->recipe);
  // An absent key and an empty one are treated alike, so the key read below always has a value.
  if (recipe != nullptr && recipe->result != nullptr && !recipe->result->unitKey.value_or("").empty()) {
    const std::string& unit = *recipe->result->unitKey;
    SetText(_textCraftName, Translate("unit.title." + unit));
    if (platform::Image* icon = _imageCraftIcon.get()) {
      SO_Database* database = AppService::Database();
      icon->sprite = database != nullptr ? database->GetTroopRecipeIcon(unit) : nullptr;
    }
  }
  selectionSource_ = building;
  selection_ = building->onSelectionChanged.Subscribe(
      this, [this](CityObject*) { SetIsSelected(GuiStateCityDefault::selectedBuilding() == _building.get()); });
  // Kept apart from _order, which Finished clears while the subscriptions are still in place.
  // Unsubscribe needs the order they were made on.
  orderSource_ = _order;
  time_ = _order->OnTimeChanged().Subscribe(this, [this] { UpdateTime(); });
  amount_ = _order->OnAmountChanged().Subscribe(this, [this] { UpdateAmount(); });
  finished_ = _order->OnFinished().Subscribe(this, [this] { Finished(); });
  SetIsSelected(GuiStateCityDefault::selectedBuilding() == building);
  // Besides painting the time, this shows the row again if Finished had hidden it.
  UpdateTime();
  UpdateAmount();
}

// The text is the order's total time left, while the bar is timeCur over timeMax: 30 of 120 fills
// a quarter. A timeMax of 0 gives an empty bar. The finite test comes before the clamp because
// std::clamp lets NaN through. Unlike the countdown rows, this bar isn't hidden when full.
void UIActivityLogElementBuildingCraftOrder::UpdateTime() {
  if (_order == nullptr) return;
  SetText(_textTimeLeft, AppService::GetReadableTime(_order->GetTotalTimeLeft()));
  float value = _order->timeMax != 0.0f ? _order->timeCur / _order->timeMax : 0.0f;
  if (UI_Progress* bar = _progress.get()) bar->SetPercentage(std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f));
  gameObject()->SetActive(true);
}

void UIActivityLogElementBuildingCraftOrder::UpdateAmount() {
  if (_order != nullptr) SetText(_textCraftAmount, Engine::Format("x{0}", _order->amount));
}

// Also reached from SetData when there is no order. The order is cleared before the container
// recounts, so a look at _order during the count already finds none. The row is hidden, not
// destroyed, and waits for the next SetData.
void UIActivityLogElementBuildingCraftOrder::Finished() {
  _order = nullptr;
  if (container != nullptr) container->UpdateAmount();
  gameObject()->SetActive(false);
}

// Not a toggle, unlike the building row: a second click selects the building again and moves the
// camera back to it.
void UIActivityLogElementBuildingCraftOrder::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  CityObjectBuilding* building = _building.get();
  if (building == nullptr) return;
  GuiStateCityDefault::SelectBuilding(building);
  JumpCityCamera(building->rendererPosition());
}

// Works from selectionSource_ and orderSource_, the objects actually subscribed to, not from
// _building and _order, which may have changed or been cleared since.
void UIActivityLogElementBuildingCraftOrder::Unsubscribe() {
  if (CityObjectBuilding* building = selectionSource_.get()) building->onSelectionChanged.UnSubscribe(this, selection_);
  selectionSource_ = nullptr;
  if (orderSource_ != nullptr) {
    orderSource_->OnTimeChanged().UnSubscribe(this, time_);
    orderSource_->OnAmountChanged().UnSubscribe(this, amount_);
    orderSource_->OnFinished().UnSubscribe(this, finished_);
    orderSource_.reset();
  }
  selection_ = time_ = amount_ = finished_ = {};
}

void UIActivityLogElementBuildingCraftOrder::OnDestroy() {
  Unsubscribe();
  _building = nullptr;
  _order = nullptr;
  UIActivityLogElement::OnDestroy();
}

// ---- Armies and groups ----

void UIActivityLogElementCombatBase::SetData(AbstractCombatEntity* entity) {
  // The model is remembered in removalSource_, so the old subscription is taken off the model it
  // was made on, whatever the entity's model is by then. A null entity leaves the row without a
  // removal subscription.
  _army = entity;
  if (removalSource_ != nullptr) removalSource_->UnsubscribeOnRemoved(this, removed_);
  removalSource_ = entity != nullptr ? entity->model() : nullptr;
  if (removalSource_ != nullptr)
    removed_ = removalSource_->SubscribeOnRemoved(this, [this](const std::shared_ptr<ServerModel>&) { DestroyRow(); });
}

void UIActivityLogElementCombatBase::OnDestroy() {
  if (removalSource_ != nullptr) removalSource_->UnsubscribeOnRemoved(this, removed_);
  removalSource_.reset();
  UIActivityLogElement::OnDestroy();
}

// Unsubscribe reads the old entity from _army and the base call replaces it, so their order
// matters: swapped, the handlers would stay on the old entity.
void UIActivityLogElementCombatArmy::SetData(AbstractCombatEntity* entity) {
  Unsubscribe();
  UIActivityLogElementCombatBase::SetData(entity);
  if (entity == nullptr) return;
  name_ = entity->onArmyNameChanged.Subscribe(
      this, [this](AbstractCombatEntity*, const std::string& name) { SetText(_textArmyName, platform::PlayerText(name)); });
  icon_ = entity->onArmyIconChanged.Subscribe(this, [this](AbstractCombatEntity*, const std::string& icon) {
    if (platform::Image* image = _imageArmyIcon.get()) {
      SO_Database* database = AppService::Database();
      image->sprite = database != nullptr ? database->GetArmyIcon(icon) : nullptr;
    }
  });
  timeLeft_ = entity->onMovementTotalSecondsLeftChanged.Subscribe(
      this, [this](AbstractCombatEntity*, std::int32_t seconds) { OnOrderTimeLeftChanged(seconds); });
  order_ = entity->onArmyOrderChanged.Subscribe(this, [this](AbstractCombatEntity*) { OnOrderChanged(); });
  selection_ = entity->onSelectionChanged.Subscribe(
      this, [this](AbstractCombatEntity*, bool selected) { SetIsSelected(selected); });
  SetText(_textArmyName, platform::PlayerText(entity->PresentationName()));
  if (platform::Image* image = _imageArmyIcon.get()) {
    SO_Database* database = AppService::Database();
    image->sprite = database != nullptr && entity->model() ? database->GetArmyIcon(entity->model()->GetIcon()) : nullptr;
  }
  SetIsSelected(entity->IsSelected());
  // An entity that isn't a CityCombatEntityArmy shows a time of 0, and OnOrderChanged then returns
  // without touching the row. OnOrderChanged comes last because it decides which of the time, bar
  // and target parts show.
  auto* army = dynamic_cast<CityCombatEntityArmy*>(entity);
  OnOrderTimeLeftChanged(army != nullptr ? army->OrderTotalTimeLeftSeconds() : 0);
  OnOrderChanged();
}

// Sets the time and the bar's fill only; whether either is visible is settled in OnOrderChanged.
void UIActivityLogElementCombatArmy::OnOrderTimeLeftChanged(std::int32_t seconds) {
  SetText(_textTimeLeft, AppService::GetReadableTime(seconds));
  auto* army = dynamic_cast<CityCombatEntityArmy*>(_army.get());
  if (UI_Progress* bar = _progress.get()) bar->SetPercentage(army != nullptr ? army->MovementProgress() : 0.0f);
}

// Picks icon, time and target from two flags, moving and attacking. The bar shows whenever the
// army moves, and the target block only for an attack without movement.
void UIActivityLogElementCombatArmy::OnOrderChanged() {
  auto* army = dynamic_cast<CityCombatEntityArmy*>(_army.get());
  if (army == nullptr) return;
  const bool moving = army->IsMoving();
  const bool attacking = army->IsAttacking();
  std::shared_ptr<ArmyOrderModel> order = army->armyModel() != nullptr ? army->armyModel()->GetOrder() : nullptr;
  // The icon for an army that neither moves nor attacks: named after its order type in lower case,
  // or the idle icon without an order. The moving branches replace it.
  std::string stateIcon = order != nullptr ? "selection_button_icon_" + Engine::Utils::ToLowerInvariant(Engine::EnumToString(order->orderType))
                                           : std::string("icon_army_idle");
  if (UI_Progress* bar = _progress.get()) bar->gameObject()->SetActive(moving);
  const std::int32_t secondsLeft = army->OrderTotalTimeLeftSeconds();
  if (moving && attacking) {
    SetActive(_targetContainer, false);
    stateIcon = "icon_army_move-attack";
    SetActive(_timeLeft, true);
  } else if (moving) {
    SetActive(_targetContainer, false);
    stateIcon = "icon_army_move";
    SetText(_textTimeLeft, AppService::GetReadableTime(secondsLeft));
    SetActive(_timeLeft, true);
  } else if (attacking) {
    SetActive(_targetContainer, true);
    SetIcon(_iconArmyState.get(), CanvasSprite("icon_army_attack"));
    SetActive(_timeLeft, false);
    std::shared_ptr<WarTargetModel> target = order != nullptr ? order->warTarget : nullptr;
    // An attack without a war target, or with an unnamed one, shows an empty name.
    SetText(_textTargetName, platform::PlayerText(target != nullptr ? target->name.value_or("") : std::string()));
    if (target != nullptr && target->icon.has_value()) {
      if (platform::Image* image = _imageTargetIcon.get()) {
        SO_Database* database = AppService::Database();
        image->sprite = database != nullptr ? database->GetArmyIcon(target->icon) : nullptr;
      }
    }
    // The attack icon is already set; going on would replace it with the order's icon from
    // stateIcon.
    return;
  } else {
    // A standing army shows a time only if its order still has seconds left; without an order the
    // time is hidden.
    SetActive(_targetContainer, false);
    if (order != nullptr) {
      SetActive(_timeLeft, secondsLeft > 0);
      SetText(_textTimeLeft, AppService::GetReadableTime(secondsLeft));
    } else {
      SetActive(_timeLeft, false);
    }
  }
  SetIcon(_iconArmyState.get(), CanvasSprite(stateIcon));
  gameObject()->SetActive(true);
}

void UIActivityLogElementCombatArmy::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  if (AbstractCombatEntity* army = _army.get()) GuiStateCityArmySelected::ToggleArmy(army);
}

// Switches the bar alone, without looking at the order. The next OnOrderChanged sets it again from
// IsMoving().
void UIActivityLogElementCombatArmy::ArmyMovementStarted() {
  if (UI_Progress* bar = _progress.get()) bar->gameObject()->SetActive(true);
}

void UIActivityLogElementCombatArmy::ArmyMovementEnded() {
  if (UI_Progress* bar = _progress.get()) bar->gameObject()->SetActive(false);
}

void UIActivityLogElementCombatArmy::SetTargetName(const std::string& name) {
  SetText(_textTargetName, platform::PlayerText(name));
}

// Finds the entity through _army, so it has to run before that field is changed or cleared. The
// removal subscription isn't among these; the base class ends it.
void UIActivityLogElementCombatArmy::Unsubscribe() {
  if (AbstractCombatEntity* entity = _army.get()) {
    entity->onArmyNameChanged.UnSubscribe(this, name_);
    entity->onArmyIconChanged.UnSubscribe(this, icon_);
    entity->onMovementTotalSecondsLeftChanged.UnSubscribe(this, timeLeft_);
    entity->onArmyOrderChanged.UnSubscribe(this, order_);
    entity->onSelectionChanged.UnSubscribe(this, selection_);
  }
  name_ = icon_ = timeLeft_ = order_ = selection_ = {};
}

void UIActivityLogElementCombatArmy::OnDestroy() {
  // Comes before _army is cleared, or the entity would keep handlers that point to a destroyed
  // row.
  Unsubscribe();
  _army = nullptr;
  UIActivityLogElementCombatBase::OnDestroy();
}

void UIActivityLogElementCombatGroup::SetData(AbstractCombatEntity* entity) {
  // The removal subscription made here is the group row's only one, so name and count stay as they
  // are until SetData runs again.
  UIActivityLogElementCombatBase::SetData(entity);
  if (entity == nullptr) return;
  auto group = std::dynamic_pointer_cast<CombatEntityGroup>(entity->model());
  const std::size_t count = group != nullptr && group->ids != nullptr ? group->ids->size() : 0;
  // The group's name serves as the format string: a name like "Wolves {0}" with three ids becomes
  // "Wolves 3". A model that isn't a group, or has no ids, counts as 0.
  SetText(_textArmyName, Engine::Format(entity->PresentationName(), static_cast<std::int64_t>(count)));
}

// Moves the camera to the group even if it stands on no cell; the units' info opens only when
// there is one.
void UIActivityLogElementCombatGroup::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  AbstractCombatEntity* group = _army.get();
  if (group == nullptr) return;
  JumpCityCamera(group->transform()->position());
  if (CityCell* cell = group->CurrentCell()) cell->ShowUnitsInfo(true);
}

// ---- World-map terraforming ----

void UIActivityLogElementWorldTerraforming::SetData(
    const std::shared_ptr<WorldMapTerraformCellModel>& model) {
  // Set before Follow and UpdateModel, which paints from this field. With a null model the row
  // follows nothing and shows its text without an icon.
  _model = model;
  follow_.Follow(
      this, model,
      [this](const std::shared_ptr<ServerModel>& changed) {
        // The event may bring another object than the one held, so the row moves on to it. One of
        // a different type is ignored and the row repaints from the model it has.
        if (auto next = std::dynamic_pointer_cast<WorldMapTerraformCellModel>(changed)) _model = next;
        UpdateModel();
      },
      [this](const std::shared_ptr<ServerModel>&) {
        // The model is let go before the row is destroyed; the Drop in OnDestroy then finds
        // nothing left to do.
        follow_.Drop(this);
        DestroyRow();
      });
  UpdateModel();
}

void UIActivityLogElementWorldTerraforming::UpdateModel() {
  SetText(_textAction, Translate("panel.activity.terraformingInProgress"));
  SetIcon(_iconAction.get(), _model != nullptr ? CanvasSprite(_model->action.value_or("")) : nullptr);
  // A changed model may have a new time, so the last written second is forgotten and Update is
  // called directly, which shows the time at once.
  time_.Reset();
  Update();
}

// Reads the time from the model on each call, so the countdown runs on between change events.
void UIActivityLogElementWorldTerraforming::Update() {
  if (_model != nullptr) ShowTimeLeft(_model->GetTimeLeft(), _model->secondsMax);
}

// Needs both a position and an open world-map view; without either the click does nothing. The map
// moves to the tile first and then selects it.
void UIActivityLogElementWorldTerraforming::OnPointerClick(platform::PointerEventData& /*eventData*/) {
  if (_model == nullptr || _model->position == nullptr) return;
  WorldMapView* view = WorldMapView::View();
  if (view == nullptr) return;
  view->MoveTo(*_model->position);
  view->SelectTile(*_model->position);
}

void UIActivityLogElementWorldTerraforming::OnDestroy() {
  // Ends the model's hold on this row when it is destroyed for another reason than the model's
  // removal.
  follow_.Drop(this);
  UIActivityLogElement::OnDestroy();
}
