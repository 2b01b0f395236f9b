/*
 * Lets the player build a selection of armies and give it orders through a menu opened on the
 * tapped cell. The selection is one static list, so it outlives the state objects that come and go
 * around it. TapOn turns a pick into button lists and stores the pick in prev_hit; the button
 * handlers later read that pick, the cached armies and the current selection to send server
 * requests. Selecting an army installs this state when needed, and deselecting the last one can
 * return the city to its default state.
 */
#include <algorithm>
#include <utility>

#include "city/combat/AbstractCombatEntity.h"
#include "platform/Text.h"
#include "data/models/ArmiesGuiContext.h"
#include "data/models/ArmyOrderType.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "city/CityGrid.h"
#include "city/CityGuiStates.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityView.h"
#include "city/GuiStateCityDefault.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/models/CityModel.h"
#include "data/models/CombatModel.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/core/Object.h"
#include "city/RaycastHitResults.h"
#include "presentation/selection/SelectionButtonData.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/selection/SelectionMarker.h"
#include "presentation/ui/UI_Notifications.h"
#include "server/FlagManager.h"
#include "server/ServerManager.h"
#include "server/requests/ArmyRequests.h"
#include "tutorials/FocusManager.h"

namespace {

// Shared by all instances of this state and of states derived from it. References can go null when
// a view is destroyed, so readers must test each one before use.
std::vector<platform::Ref<AbstractCombatEntity>>& Selection() {
  static std::vector<platform::Ref<AbstractCombatEntity>> selection;
  return selection;
}

// Falls back to a scene search when the singleton does not exist; callers still have to handle
// null.
SelectionButtons* Menu() {
  return SelectionButtons::Exists() ? SelectionButtons::Singleton()
                                    : platform::Object::FindObjectOfType<SelectionButtons>(true);
}

CityView* CurrentCity() { return CityView::IsCurrent() ? CityView::View() : nullptr; }

AbstractCombatEntity* ViewOf(const std::shared_ptr<ModelId>& id) {
  CityView* city = CurrentCity();
  CityCombat* combat = city != nullptr ? city->uiCombat.get() : nullptr;
  return combat != nullptr ? combat->GetCombatEntity(id) : nullptr;
}

}  // namespace

bool GuiStateCityArmySelected::debug() const {
  if (AppService::Singleton() == nullptr) return false;
  SO_Debug* switches = AppService::Debug();
  return switches != nullptr && switches->debugGuiStateCityArmySelected();
}

std::string GuiStateCityArmySelected::FormatLog(const std::string& message) const {
  return AppService::ColorString("(GUISTATE - ARMY SELECTED) " + message, platform::Color32(99, 64, 0, 255));
}

void GuiStateCityArmySelected::OnInit() {
  GuiStateCity::OnInit();
  pick_.reset();
  if (debug()) Engine::Logger::Log(FormatLog("<<init>>"));
  if (SelectionButtons* menu = Menu()) {
    // The handler holds the state, so a state replaced during a click still runs it to the end.
    auto self = std::static_pointer_cast<GuiStateCityArmySelected>(shared_from_this());
    afterClick_ = menu->onAfterClick.AddListener([self](BaseSelectionButton* b) { self->OnSelectionButtonAfterClick(b); });
  }
  GuiStateCityDefault::DeselectBuilding();
  // Loops over a copy, since SelectArmy may append to the shared list and invalidate its
  // iterators. An army view already listed is not added again, but the call still closes the menu.
  std::vector<platform::Ref<AbstractCombatEntity>> again = Selection();
  for (const auto& entry : again) SelectArmy(entry.get());
  SetGridCellMode(CellMode::Hex);
}

void GuiStateCityArmySelected::OnRelease() {
  SetGridCellMode(CellMode::Quad);
  // The listener holds a shared pointer to this state, so it must be removed here or the menu
  // would keep the state alive. Zero in afterClick_ means that none is registered.
  if (SelectionButtons* menu = Menu(); menu != nullptr && afterClick_ != 0) menu->onAfterClick.RemoveListener(afterClick_);
  afterClick_ = 0;
  GuiStateCity::OnRelease();
  if (debug()) Engine::Logger::Log(FormatLog("<<released>>"));
}

void GuiStateCityArmySelected::OnSelectionButtonAfterClick(BaseSelectionButton* button) {
  if (debug()) Engine::Logger::Log(FormatLog("clicked button: " + (button != nullptr ? button->GetButtonId() : "")));
  // TapOn refills these only when the pick contains armies, so they are emptied after a click to
  // keep one menu's armies out of the next.
  cache_army_enemy.clear();
  cache_army_owned_new.clear();
}

const std::vector<platform::Ref<AbstractCombatEntity>>& GuiStateCityArmySelected::selectedArmies() {
  return Selection();
}

void GuiStateCityArmySelected::SelectArmy(const std::shared_ptr<ModelId>& id) {
  // Without a city on screen there is no view to select (a panel destroyed by a scene switch gets here).
  if (CurrentCity() == nullptr) return;
  SelectArmy(ViewOf(id));
}

void GuiStateCityArmySelected::DeselectArmy(const std::shared_ptr<ModelId>& id) {
  if (CurrentCity() != nullptr) DeselectArmy(ViewOf(id), true);
}

// The menu closes even when the entity is null and nothing gets selected.
void GuiStateCityArmySelected::SelectArmy(AbstractCombatEntity* entity) {
  SelectArmy(nullptr, entity);
  if (SelectionButtons* menu = Menu()) menu->Close();
}

void GuiStateCityArmySelected::SelectArmy(const std::shared_ptr<RaycastHitResults>& pick, AbstractCombatEntity* entity) {
  if (entity == nullptr) return;
  SelectArmy(pick, std::vector<AbstractCombatEntity*>{entity});
}

void GuiStateCityArmySelected::SelectArmy(const std::shared_ptr<RaycastHitResults>& pick,
                                          const std::vector<AbstractCombatEntity*>& list) {
  // Must return before GetState, which would otherwise switch the city to this state with no army
  // to add.
  if (list.empty()) return;
  GetState(pick)->AddToSelection(list);
}

void GuiStateCityArmySelected::SelectArmy(const std::shared_ptr<RaycastHitResults>& pick) {
  if (!pick) return;
  SelectArmy(pick, pick->GetArmies(AttitudeKind::Owner));
}

std::shared_ptr<GuiStateCityArmySelected> GuiStateCityArmySelected::GetState(
    const std::shared_ptr<RaycastHitResults>& pick) {
  CityView* city = CurrentCity();
  if (city != nullptr) {
    // A derived state such as path drawing also passes this cast and is kept.
    if (auto current = std::dynamic_pointer_cast<GuiStateCityArmySelected>(city->guiState())) return current;
  }
  auto state = std::make_shared<GuiStateCityArmySelected>(pick);
  if (state->debug()) Engine::Logger::Log(state->FormatLog("GuiStateCityArmySelected GetState returning new instance"));
  // Without a city the new state is returned but not installed; AddToSelection still works on it
  // because the list is static.
  if (city != nullptr) city->SetGuiState(state);
  return state;
}

void GuiStateCityArmySelected::AddToSelection(const std::vector<AbstractCombatEntity*>& list) {
  for (AbstractCombatEntity* entity : list) AddToSelection(entity);
}

void GuiStateCityArmySelected::AddToSelection(AbstractCombatEntity* entity) {
  if (entity == nullptr || IsSelected(entity)) return;
  Selection().emplace_back(entity);
  entity->INTERNAL_OnSelected();
  if (const std::shared_ptr<CombatEntity>& model = entity->model()) {
    // Owned by the entity's model; a repeated subscription only deselects once.
    model->SubscribeOnRemoved(entity, &GuiStateCityArmySelected::OnArmyRemoved);
  }
}

void GuiStateCityArmySelected::OnArmyRemoved(const std::shared_ptr<ServerModel>& model) {
  // Other model kinds are ignored. The view is looked up by id, and a null result makes
  // DeselectArmy do nothing.
  if (!std::dynamic_pointer_cast<CombatEntityArmy>(model)) return;
  if (CurrentCity() == nullptr) return;
  DeselectArmy(ViewOf(model->modelId), true);
}

void GuiStateCityArmySelected::DeselectArmy(AbstractCombatEntity* army, bool switchToDefault) {
  if (army == nullptr || !IsSelected(army)) return;
  auto& selection = Selection();
  // Erased before the hook and the state switch run, so both find the army no longer selected.
  std::erase_if(selection, [army](const platform::Ref<AbstractCombatEntity>& e) { return e.get() == army; });
  army->INTERNAL_OnDeselected();
  if (switchToDefault && selection.empty()) {
    if (CityView* city = CurrentCity()) city->SetGuiState(std::make_shared<GuiStateCityDefault>());
  }
}

void GuiStateCityArmySelected::DeselectAllArmies(bool switchToDefault) {
  auto& selection = Selection();
  // Walks backwards because each pass removes an entry. With armies A, B, C the order is C, B, A,
  // and only removing A empties the list and can trigger the default state. The upper bound is
  // tested on every pass in case a deselect hook shortens the list further.
  for (int i = static_cast<int>(selection.size()) - 1; i >= 0 && i < static_cast<int>(selection.size()); --i) {
    AbstractCombatEntity* entry = selection[static_cast<std::size_t>(i)].get();
    if (entry == nullptr) {
      selection.erase(selection.begin() + i);
    } else {
      DeselectArmy(entry, switchToDefault);
    }
  }
}

void GuiStateCityArmySelected::ToggleArmy(AbstractCombatEntity* army) {
  if (IsSelected(army)) {
    DeselectArmy(army, true);
  } else {
    SelectArmy(army);
  }
}

// Only army views are ever selected; a group view is not, even when its members are.
bool GuiStateCityArmySelected::IsSelected(const AbstractCombatEntity* entity) {
  // The cast yields null for a null entity as well, so a null argument never matches a dead
  // reference in the list.
  if (dynamic_cast<const CityCombatEntityArmy*>(entity) == nullptr) return false;
  const auto& selection = Selection();
  return std::any_of(selection.begin(), selection.end(),
                     [entity](const platform::Ref<AbstractCombatEntity>& e) { return e.get() == entity; });
}

// Empties the list without calling the deselect hooks or changing the city's state.
void GuiStateCityArmySelected::ResetForTesting() { Selection().clear(); }

// ---- The order menu ----

namespace {

// The command picks the title and sprite, while jobId is what a handler can read back from the
// clicked button's data. Without a database the button has no sprite.
SelectionButtonDataPtr OrderButton(const std::string& command, bool autoClose, std::optional<std::string> jobId,
                                   bool autoSubmit, SelectionButtonData::ClickHandlers::Listener onClick) {
  SO_Database* database = AppService::Database();
  return std::make_shared<SelectionButtonData>(autoClose, AppService::GetSelectionButtonTitle(command),
                                               database != nullptr ? database->GetSpriteSelectionButton(command) : nullptr,
                                               std::move(onClick), std::move(jobId), false, autoSubmit);
}

void CloseMenu() {
  if (SelectionButtons* menu = Menu()) menu->Close();
}

std::shared_ptr<MapPosition> PositionOf(CityCell* cell) {
  if (cell == nullptr || cell->position() == nullptr) return nullptr;
  return MapPosition::Create(cell->position()->x, cell->position()->y);
}

// The server's error texts as one line: tabs and line breaks would break the notice.
std::string OneLine(std::string text) {
  // A tab between two words joins them, as it is dropped and not replaced by a space.
  std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  return text;
}

}  // namespace

std::function<void(BaseSelectionButton*)> GuiStateCityArmySelected::Handler(
    void (GuiStateCityArmySelected::*method)(BaseSelectionButton*)) {
  // Needs the state to be owned by a shared_ptr already, as shared_from_this throws otherwise, so
  // this cannot be called from a constructor. The captured pointer keeps the state alive for as
  // long as the handler exists.
  auto self = std::static_pointer_cast<GuiStateCityArmySelected>(shared_from_this());
  return [self, method](BaseSelectionButton* button) { ((*self).*method)(button); };
}

void GuiStateCityArmySelected::PointerDown(const platform::Vector2& point) {
  // A press on the interface must not start a path on the map behind it.
  if (AppService::IsOverUI(point)) return;
  PointerDownOn(std::make_shared<RaycastHitResults>(point), point);
}

void GuiStateCityArmySelected::PointerDownOn(const std::shared_ptr<RaycastHitResults>& pick,
                                             const platform::Vector2& /*point*/) {
  if (!pick || !pick->ContainsArmies()) return;
  const bool selected = std::any_of(pick->armies.begin(), pick->armies.end(), [](const auto& army) {
    return army.get() != nullptr && army->IsSelected();
  });
  // A path can start only on an army that is already selected; pressing any other leaves this
  // state in place.
  if (!selected) return;
  if (CityView* city = CurrentCity()) city->SetGuiState(std::make_shared<GuiStateCityArmyDrawPath>(pick));
}

void GuiStateCityArmySelected::Tap(const platform::Vector2& point) {
  TapOn(std::make_shared<RaycastHitResults>(point));
}

void GuiStateCityArmySelected::TapOn(const std::shared_ptr<RaycastHitResults>& pick) {
  if (!pick) return;
  // A click below may replace this state; it stays alive to the end of the tap.
  std::shared_ptr<GuiState> keep = shared_from_this();
  // World buttons take the whole tap, so the cell behind them gets no menu.
  if (pick->ContainsWorldButtons()) {
    if (SelectionButton* button = pick->ClosestWorldButton()) button->ClickButton();
    return;
  }
  CityCell* cell = pick->ClosestCell();
  if (cell == nullptr) {
    // While a tutorial forbids closing, an off-grid tap changes nothing, the cached armies
    // included.
    if (Tutorials::FocusManager::Exists() && !Tutorials::FocusManager::Singleton()->AllowSelectionButtonsClose()) return;
    cache_army_enemy.clear();
    cache_army_owned_new.clear();
    CloseMenu();
    return;
  }
  SelectionButtons* menu = Menu();
  // A repeat tap on the same cell steps through the open menu. When SelectNext returns false, the
  // menu is rebuilt from the new pick below.
  if (prev_hit && prev_hit->ClosestCell() == cell && menu != nullptr && menu->IsOpen()) {
    if (debug()) Engine::Logger::Log(FormatLog("clicked same cell"));
    if (menu->SelectNext()) return;
  }

  const std::vector<AbstractCombatEntity*> owned = pick->GetArmies(AttitudeKind::Owner);
  const std::size_t n = owned.size();
  CityView* city = CurrentCity();
  CityCombat* combat = city != nullptr ? city->uiCombat.get() : nullptr;
  const std::size_t ownedInCity = combat != nullptr ? combat->GetOwnedCombatEntities().size() : 0;

  std::vector<SelectionButtonDataPtr> upper;
  std::vector<SelectionButtonDataPtr> lower;
  upper.push_back(OrderButton("ADVANCE", true, Engine::EnumToString(ArmyOrderType::ADVANCE), true,
                              Handler(&GuiStateCityArmySelected::OnAdvance)));
  // No job id is needed here, because OnMove names the order itself.
  upper.push_back(OrderButton("MOVE", true, std::nullopt, true, Handler(&GuiStateCityArmySelected::OnMove)));
  if (pick->ContainsArmies()) {
    cache_army_enemy.clear();
    for (AbstractCombatEntity* enemy : pick->GetArmies(AttitudeKind::Enemy)) cache_army_enemy.emplace_back(enemy);
    // Kept as references, since an army may vanish between opening the menu and clicking.
    cache_army_owned_new.clear();
    for (AbstractCombatEntity* own : owned)
      if (!IsSelected(own)) cache_army_owned_new.emplace_back(own);
    if (!cache_army_enemy.empty()) {
      upper.push_back(OrderButton("ATTACK", true, Engine::EnumToString(ArmyOrderType::ATTACK), true,
                                  Handler(&GuiStateCityArmySelected::OnAttack)));
    }
    auto self = std::static_pointer_cast<GuiStateCityArmySelected>(shared_from_this());
    if (n > 1) {
      upper.push_back(OrderButton("SELECT_ALL_ARMIES", false, std::nullopt, true, [self](BaseSelectionButton*) {
        // Passing false keeps the emptied selection from switching the city to its default state
        // before the new armies are added.
        DeselectAllArmies(false);
        CloseMenu();
        std::vector<AbstractCombatEntity*> fresh;
        for (const auto& own : self->cache_army_owned_new)
          if (own.get() != nullptr) fresh.push_back(own.get());
        self->AddToSelection(fresh);
        self->ActionSelected();
      }));
    }
    // One or two armies get a button each, unless already selected; bigger stacks rely on the
    // multi-select entry. With n = 3 the menu has the select-all and multi-select buttons and no
    // named ones. With n = 1 and five owned in the city, it has multi-select and, if that army is
    // unselected, its named button.
    if (n == 1 || n == 2) {
      SO_Database* database = AppService::Database();
      for (AbstractCombatEntity* army : owned) {
        if (IsSelected(army)) continue;
        const std::shared_ptr<CombatEntity>& model = army->model();
        std::optional<std::string> title;
        if (model && model->presentation) title = platform::PlayerText(model->presentation->GetShortName());
        SelectionButtonData::SpritePtr icon = database != nullptr && model ? database->GetArmyIcon(model->GetIcon()) : nullptr;
        // An army gone by the time of the click gives null, and SelectArmy then adds nothing.
        platform::Ref<AbstractCombatEntity> only(army);
        upper.push_back(std::make_shared<SelectionButtonData>(
            false, title, icon,
            [only](BaseSelectionButton*) {
              DeselectAllArmies(false);
              SelectArmy(only.get());
              CloseMenu();
            },
            std::nullopt, false, true));
      }
    }
    if (n > 2 || ownedInCity > 2) {
      upper.push_back(OrderButton("SELECT_MULTI_ARMIES", false, std::nullopt, true,
                                  [self](BaseSelectionButton* b) { self->OnSelectionButtonSelectMultiArmies(b); }));
    }
  }
  if (pick->ContainsBuildings()) AddBuildingButtons(pick, upper, lower);
  // Removing the last army with true lets the city fall back to its default state.
  upper.push_back(OrderButton("CANCEL", true, std::nullopt, true, [](BaseSelectionButton*) { DeselectAllArmies(true); }));

  // Stored before the menu opens, since the handlers read it on click and the next tap compares
  // its cell.
  prev_hit = pick;
  if (debug()) Engine::Logger::Log(FormatLog("clicked new cell"));
  const platform::Vector3 at = cell->worldPosition();
  if (menu != nullptr) menu->Open(at, &upper, &lower);
  if (SelectionMarker::Exists()) SelectionMarker::Singleton()->Open(at, true);
}

void GuiStateCityArmySelected::AddBuildingButtons(const std::shared_ptr<RaycastHitResults>& pick,
                                                  std::vector<SelectionButtonDataPtr>& upper,
                                                  std::vector<SelectionButtonDataPtr>& lower) {
  CityObjectBuilding* building = pick->ClosestBuilding();
  if (building == nullptr || !building->isBuilding()) return;
  CityView* city = CurrentCity();
  const std::shared_ptr<CityModel> model = city != nullptr ? city->model() : nullptr;
  auto self = std::static_pointer_cast<GuiStateCityArmySelected>(shared_from_this());
  // Only the city's owner gets the select button; the orders further down do not depend on
  // ownership.
  if (model != nullptr && model->isOwner()) {
    auto select = OrderButton("BUILDING_SELECT", false, std::nullopt, false, [self](BaseSelectionButton*) {
      GuiStateCityDefault::SelectBuilding(self->prev_hit ? self->prev_hit->ClosestBuilding() : nullptr);
      self->ActionSelected();
    });
    select->title = building->selectionTitle();
    lower.push_back(std::move(select));
  }
  const std::string kind = building->GetBuildingKind();
  Wire::List<Wire::Text> orders;
  if (model != nullptr && model->combat != nullptr && model->combat->orders != nullptr) {
    if (const auto* found = model->combat->orders->Find(kind)) orders = *found;
  }
  std::string offered;
  // Fixed while the menu is built, so the order goes to this cell even if prev_hit changes before
  // the click.
  const std::shared_ptr<MapPosition> position = PositionOf(pick->selectedCityCell.get());
  if (orders != nullptr) {
    for (const Wire::Text& order : *orders) {
      if (!order) continue;
      // For an order named X the flag asked for is JobBuilding.X.deny, and an active flag leaves
      // the button out.
      if (The::flagManager().IsActiveFlag("JobBuilding." + *order + ".deny")) {
        Engine::Logger::Log("Job " + *order + " is denied by flag");
        continue;
      }
      upper.push_back(OrderButton(*order, false, *order, true, [self, position](BaseSelectionButton* b) {
        self->OnBuildingOrder(b, position);
      }));
      offered += " -" + *order;
    }
  }
  // The count is the full list, while the names are just the offered orders: three orders with one
  // denied log 3 and two names.
  if (debug()) {
    Engine::Logger::Log(FormatLog(Engine::Format("Building '{0}' contains {1} orders", kind,
                                                 orders != nullptr ? static_cast<int>(orders->size()) : 0) +
                                  offered));
  }
}

std::shared_ptr<ArmiesGuiContext> GuiStateCityArmySelected::ArmiesContext() {
  // Built afresh on each call, so an order covers the armies selected at the click. Dead views and
  // views without a model are left out.
  auto ids = std::make_shared<std::vector<std::shared_ptr<ModelId>>>();
  for (const auto& entry : Selection()) {
    AbstractCombatEntity* army = entry.get();
    if (army != nullptr && army->model() != nullptr) ids->push_back(army->model()->modelId);
  }
  return std::make_shared<ArmiesGuiContext>(ids);
}

std::shared_ptr<GuiContext> GuiStateCityArmySelected::GetContext() { return ArmiesContext(); }

void GuiStateCityArmySelected::OnMove(BaseSelectionButton* /*button*/) {
  if (!prev_hit) {
    Engine::Logger::LogWarning("Previous hit was not written in cache, this should not happen");
    return;
  }
  if (prev_hit->ContainsCityCells()) {
    auto request = The::serverManager().ArmyOrder(ArmiesContext(), std::string("MOVE"), PositionOf(prev_hit->ClosestCell()));
    if (request != nullptr) {
      // Captures nothing from the state, which may be gone when the answer arrives; the
      // notification object is checked for the same reason.
      request->OnResponse([](ResponsiveRequest& answered, const WWWRequest&) {
        if (!answered.HasError()) return;
        const std::string message =
            Engine::Format("Army move request FAILED!\nREASON - {0}", OneLine(answered.errors().GetAll().value_or("")));
        Engine::Logger::LogWarning(message);
        if (UI_Notifications::Exists()) UI_Notifications::Singleton()->AddNotification(message);
      });
    }
  }
  ActionSelected();
}

void GuiStateCityArmySelected::OnAdvance(BaseSelectionButton* /*button*/) {
  CloseMenu();
  // Without a stored pick or cells no order is sent, but ActionSelected still runs.
  if (prev_hit && prev_hit->ContainsCityCells()) {
    The::serverManager().ArmyOrder(ArmiesContext(), Engine::EnumToString(ArmyOrderType::ADVANCE),
                                   PositionOf(prev_hit->ClosestCell()));
  }
  ActionSelected();
}

void GuiStateCityArmySelected::OnAttack(BaseSelectionButton* /*button*/) {
  CloseMenu();
  // The cache can stem from an earlier pick, as TapOn leaves it alone for a cell without armies,
  // so the present pick must show an enemy too. The first cached enemy is the target.
  if (prev_hit && !prev_hit->GetArmies(AttitudeKind::Enemy).empty() && !cache_army_enemy.empty()) {
    AbstractCombatEntity* enemy = cache_army_enemy.front().get();
    std::shared_ptr<ModelId> target = enemy != nullptr && enemy->model() != nullptr ? enemy->model()->modelId : nullptr;
    The::serverManager().ArmyOrder(ArmiesContext(), Engine::EnumToString(ArmyOrderType::ATTACK), target);
  }
  ActionSelected();
}

void GuiStateCityArmySelected::OnBuildingOrder(BaseSelectionButton* button, const std::shared_ptr<MapPosition>& position) {
  CloseMenu();
  Wire::Text jobId;
  // The job id travels in the button's data, put there by AddBuildingButtons; without data it
  // stays null.
  if (button != nullptr && button->data() != nullptr) jobId = button->data()->jobId;
  The::serverManager().ArmyOrder(ArmiesContext(), jobId, position);
  ActionSelected();
}
