/*
 * Shows the stance of the selected armies and sends the requests that change it. Refresh reads the
 * selection anew from the city combat registry, so the stance buttons keep no selection of their
 * own, only event subscriptions. The base class holds that logic, and its two subclasses supply
 * the value, icon, change event and request. A click sends army numbers and leaves the icon alone;
 * the icon follows later, when a watched army's change event or a selection event calls Refresh.
 * Initialize has to run before events arrive, and OnDestroy drops the subscriptions.
 */
#include "city/combat/ArmyStanceButtons.h"

#include <algorithm>
#include <utility>

#include "data/models/ArmiesGuiContext.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "city/combat/PanelValues.h"
#include "city/combat/UIArmyFormation.h"
#include "city/CityGuiStates.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "presentation/popups/PopupManager.h"
#include "server/ServerManager.h"
#include "server/requests/ArmyRequests.h"
#include "server/requests/RequestSender.h"

std::vector<CityCombatEntityArmy*> SelectedArmiesInRegistryOrder() {
  if (!CityView::IsCurrent()) return {};
  CityView* city = CityView::View();
  CityCombat* combat = city != nullptr ? city->uiCombat.get() : nullptr;
  return combat != nullptr ? combat->GetCombatEntitiesObjectsBySelection(true) : std::vector<CityCombatEntityArmy*>{};
}

// ---- The stance buttons ----

void ButtonChangeArmyStance::Initialize() {
  // The flag keeps a second call from subscribing twice; a repeated call only refreshes.
  if (!initialized_) {
    initialized_ = true;
    selection_ = AbstractCombatEntity::onEntitySelection().Subscribe(
        this, {this, [this](AbstractCombatEntity* const& entity, const bool& selected) {
                 OnEntitySelection(entity, selected);
               }});
    // Armies selected before the panel started are watched as well.
    for (CityCombatEntityArmy* army : SelectedArmiesInRegistryOrder()) WatchArmy(army);
  }
  Refresh();
}

// The first army's value is the reference for the others. Ranges "Melee", "Melee", "Ranged" stop
// the loop at the third army and give "mixed", which is then looked up as an icon like any other
// value.
void ButtonChangeArmyStance::Refresh() {
  const std::vector<CityCombatEntityArmy*> armies = SelectedArmiesInRegistryOrder();
  if (armies.empty()) {
    gameObject()->SetActive(false);
    return;
  }
  std::string value = ValueOf(*armies.front());
  for (std::size_t i = 1; i < armies.size(); ++i) {
    if (ValueOf(*armies[i]) != value) {
      value = "mixed";
      break;
    }
  }
  if (platform::Image* icon = _icon.get()) {
    icon->sprite = IconOf(value);
    // A value without a sprite turns off only the image; the button itself stays active and can
    // still be clicked.
    icon->SetEnabled(icon->sprite != nullptr);
  }
  gameObject()->SetActive(true);
}

void ButtonChangeArmyStance::OnEntitySelection(AbstractCombatEntity* entity, bool selected) {
  // Refreshing before the watch list is updated is fine, because Refresh reads the registry and
  // not watched_.
  Refresh();
  auto* army = entity != nullptr ? entity->GetEntityObject() : nullptr;
  // The army must be the entity itself; an entity that answers with another view, or with none, is
  // not watched.
  if (army == nullptr || static_cast<AbstractCombatEntity*>(army) != entity) return;
  if (selected) {
    WatchArmy(army);
  } else {
    UnwatchArmy(entity);
  }
}

void ButtonChangeArmyStance::WatchArmy(CityCombatEntityArmy* army) {
  // Dead entries go first, so a new view at a reused address is not taken for a watched one.
  std::erase_if(watched_, [](const Watch& w) { return w.army.get() == nullptr; });
  // One watch per view: a second subscription would log and refresh twice for each change.
  if (std::any_of(watched_.begin(), watched_.end(), [army](const Watch& w) { return w.army.get() == army; })) return;
  Watch watch;
  watch.army = army;
  watch.subscription = ChangeEventOf(*army).Subscribe(
      this, {this, [this](AbstractCombatEntity* const& view, const std::string& value) {
               Engine::Logger::Log(
                   Engine::Format(ChangedLog(), view != nullptr ? view->PresentationName() : std::string(), value));
               Refresh();
             }});
  watched_.push_back(std::move(watch));
}

// Removes the watch of this view and, on the same pass, entries whose view is gone. Those have no
// event left to unsubscribe from, so they are only erased.
void ButtonChangeArmyStance::UnwatchArmy(const AbstractCombatEntity* army) {
  for (auto it = watched_.begin(); it != watched_.end();) {
    CityCombatEntityArmy* view = it->army.get();
    if (view == nullptr || static_cast<const AbstractCombatEntity*>(view) == army) {
      if (view != nullptr) ChangeEventOf(*view).UnSubscribe(this, it->subscription);
      // Erasing yields the next entry, so the iterator advances by itself only when nothing was
      // erased.
      it = watched_.erase(it);
    } else {
      ++it;
    }
  }
}

void ButtonChangeArmyStance::UnwatchAll() {
  for (Watch& watch : watched_) {
    if (CityCombatEntityArmy* view = watch.army.get()) ChangeEventOf(*view).UnSubscribe(this, watch.subscription);
  }
  watched_.clear();
}

// Sends whose stance is to change, not which value to take. Armies without an id are skipped:
// three selected armies, one of them without an id, give a list and a logged count of 2.
void ButtonChangeArmyStance::OnButtonClick() {
  auto ids = std::make_shared<std::vector<std::int64_t>>();
  for (CityCombatEntityArmy* army : SelectedArmiesInRegistryOrder()) {
    std::shared_ptr<CombatEntityArmyId> id = army->armyId();
    if (id != nullptr) ids->push_back(id->armyId);
  }
  Engine::Logger::Log(Engine::Format(RequestLog(), ids->size()));
  Send(std::move(ids));
}

// The handlers capture this button, so they must be gone before it is. The token is tested because
// a button that was never initialized has none.
void ButtonChangeArmyStance::OnDestroy() {
  if (selection_) AbstractCombatEntity::onEntitySelection().UnSubscribe(this, selection_);
  selection_ = {};
  UnwatchAll();
  ButtonListener::OnDestroy();
}

// A missing model and a missing value both read as the empty text. Two such armies count as equal,
// while one beside an army with a value makes the selection "mixed".
std::string ButtonChangeArmyAggression::ValueOf(const CityCombatEntityArmy& army) const {
  return army.armyModel() != nullptr ? army.armyModel()->aggression.value_or(std::string()) : std::string();
}

std::shared_ptr<const platform::Sprite> ButtonChangeArmyAggression::IconOf(const std::string& value) const {
  SO_Database* database = AppService::Database();
  return database != nullptr ? database->GetArmyAggressionIcon(value) : nullptr;
}

EventListener<AbstractCombatEntity*, std::string>& ButtonChangeArmyAggression::ChangeEventOf(
    CityCombatEntityArmy& army) const {
  return army.onArmyAggressionChanged;
}

void ButtonChangeArmyAggression::Send(Wire::List<std::int64_t> ids) const {
  The::serverManager().ArmyChangeAggression(std::move(ids));
}

std::string ButtonChangeArmyRange::ValueOf(const CityCombatEntityArmy& army) const {
  return army.armyModel() != nullptr ? army.armyModel()->range.value_or(std::string()) : std::string();
}

std::shared_ptr<const platform::Sprite> ButtonChangeArmyRange::IconOf(const std::string& value) const {
  SO_Database* database = AppService::Database();
  return database != nullptr ? database->GetArmyRangeIcon(value) : nullptr;
}

EventListener<AbstractCombatEntity*, std::string>& ButtonChangeArmyRange::ChangeEventOf(
    CityCombatEntityArmy& army) const {
  return army.onArmyRangeChanged;
}

void ButtonChangeArmyRange::Send(Wire::List<std::int64_t> ids) const {
  The::serverManager().ArmyChangeRange(std::move(ids));
}

// ---- The other controls ----

void ButtonArmyOptions::OnButtonClick() {
  // The armies come from the GUI state's context here, not from the combat registry as for the
  // stance buttons.
  if (!CityView::IsCurrent()) return;
  CityView* city = CityView::View();
  std::shared_ptr<GuiState> state = city != nullptr ? city->guiState() : nullptr;
  // The cast gives null for a missing state as well as for a context of another kind, so one check
  // covers both.
  auto context = std::dynamic_pointer_cast<ArmiesGuiContext>(state != nullptr ? state->GetContext() : nullptr);
  if (context == nullptr) {
    Engine::Logger::LogError("Wrong context!");
    return;
  }
  RequestSender::Send(std::make_shared<RequestShowArmyOptions>(context->selectedArmies));
}

void ButtonDeselectAllArmies::OnButtonClick() { GuiStateCityArmySelected::DeselectAllArmies(true); }

void ButtonShowFormationPopup::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  slot = panel_values::IntOf(value);
}

void ButtonShowFormationPopup::OnPointerClick(platform::PointerEventData&) {
  PopupManager* manager = AppService::PopupManager();
  IngamePopupGeneral* popup = nullptr;
  if (manager == nullptr || !manager->GetOrCreatePopup("TASK_POPUP_SELECT_UNIT_FOR_SLOT", popup)) return;
  auto* choice = dynamic_cast<PopupSelectUnitForSlot*>(popup);
  if (choice == nullptr) return;
  std::vector<AbstractCombatEntity*> armies;
  // Copied one by one, since a vector of army pointers does not convert to a vector of base
  // pointers.
  for (CityCombatEntityArmy* army : SelectedArmiesInRegistryOrder()) armies.push_back(army);
  choice->SetData(armies, slot);
}
