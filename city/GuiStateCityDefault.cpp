/*
 * Turns taps in the city into building and army selections and menus, and flies the camera to a
 * target. A tap becomes a pick, and TapOn works through it in a fixed order: world buttons, own
 * armies, other players' armies, buildings of the player's own city, then empty ground. The
 * selected building sits in one static reference shared by all state objects, while prev_hit
 * belongs to one state and is what its menu handlers act on. OnInit subscribes to the menu's
 * before-click event and OnRelease must undo that. A finished camera flight installs a fresh
 * default state, whose OnInit clears the building selection.
 */
#include "city/GuiStateCityDefault.h"
#include "platform/Text.h"

#include <utility>

#include "city/combat/AbstractCombatEntity.h"
#include "data/models/CombatEntity.h"
#include "city/BuildingRenderers.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityModel.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ValueAnimation.h"
#include "city/RaycastHitResults.h"
#include "city/DefaultSelectionButtons.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/selection/SelectionMarker.h"
#include "presentation/views/ViewManager.h"
#include "server/ServerManager.h"
#include "tutorials/FocusManager.h"

namespace {

// The selected building lives beyond any one state object.
platform::Ref<CityObjectBuilding>& Selected() {
  static platform::Ref<CityObjectBuilding> selected;
  return selected;
}

// The scene's menu, also before it has woken (the view may wake first); none outside a scene with one.
SelectionButtons* Menu() {
  return SelectionButtons::Exists() ? SelectionButtons::Singleton()
                                    : platform::Object::FindObjectOfType<SelectionButtons>(true);
}

void CloseMenu() {
  if (SelectionButtons* menu = Menu()) menu->Close();
}

// A command button of the army menu: titled and drawn by the command, carrying no job id; the
// auto-selector may start on it.
SelectionButtonDataPtr CommandButton(const std::string& command, SelectionButtonData::ClickHandlers::Listener onClick) {
  SO_Database* database = AppService::Database();
  // Without a database the button is still made, only with no sprite; the title comes from the app
  // service in either case.
  return std::make_shared<SelectionButtonData>(false, AppService::GetSelectionButtonTitle(command),
                                               database != nullptr ? database->GetSpriteSelectionButton(command) : nullptr,
                                               std::move(onClick), std::nullopt, false, true);
}

// Answers false while the app service or its debug asset is absent, so the states can log through
// debug() at any time.
bool DebugOn() {
  if (AppService::Singleton() == nullptr) return false;
  SO_Debug* switches = AppService::Debug();
  return switches != nullptr && switches->debugGuiStateCityDefault();
}

}  // namespace

// ---- GuiStateCityDefault ----

bool GuiStateCityDefault::debug() const { return DebugOn(); }

std::string GuiStateCityDefault::FormatLog(const std::string& message) const {
  return AppService::ColorString("(GUISTATE - DEFAULT) " + message, platform::Color32(55, 136, 206, 255));
}

void GuiStateCityDefault::OnInit() {
  GuiStateCity::OnInit();
  if (debug()) Engine::Logger::Log(FormatLog("<<init>>"));
  // With no menu in the scene nothing is subscribed and beforeClick_ stays 0, which OnRelease
  // reads as "nothing to remove".
  if (SelectionButtons* menu = Menu()) {
    // The handler holds the state, so a state replaced during a click still runs it to the end.
    std::shared_ptr<GuiStateCityDefault> self = std::static_pointer_cast<GuiStateCityDefault>(shared_from_this());
    beforeClick_ = menu->onBeforeClick.AddListener([self](BaseSelectionButton* b) { self->OnSelectionButtonBeforeClick(b); });
  }
  // Entering the default state always starts with no selected building, a closed menu and no
  // selected army. SelectBuilding depends on this order: it fetches the state first and stores its
  // building afterwards.
  DeselectBuilding();
  GuiStateCityArmySelected::DeselectAllArmies(false);
  SetGridCellMode(CellMode::Quad);
}

void GuiStateCityDefault::OnRelease() {
  // The listener holds a shared pointer to this state, so removing it here is what lets the state
  // be freed while the menu lives on.
  if (SelectionButtons* menu = Menu(); menu != nullptr && beforeClick_ != 0) menu->onBeforeClick.RemoveListener(beforeClick_);
  beforeClick_ = 0;
  if (debug()) Engine::Logger::Log(FormatLog("<<released>>"));
  GuiStateCity::OnRelease();
}

// A current city view with another kind of state gets a new default state installed. Without a
// current city view the new state is returned but belongs to no view.
std::shared_ptr<GuiStateCityDefault> GuiStateCityDefault::GetState() {
  CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr;
  if (view != nullptr) {
    if (auto current = std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState())) return current;
  }
  auto state = std::make_shared<GuiStateCityDefault>();
  if (view != nullptr) view->SetGuiState(state);
  return state;
}

CityObjectBuilding* GuiStateCityDefault::selectedBuilding() { return Selected().get(); }

bool GuiStateCityDefault::IsBuildingSelected(const CityObjectBuilding* building) {
  // The null test matters when nothing is selected: two null pointers would compare equal and a
  // missing building would count as selected.
  return building != nullptr && building == Selected().get();
}

void GuiStateCityDefault::ResetForTesting() { Selected() = nullptr; }

// Ends the old selection before it looks at the new one, so passing null while a building is
// selected still deselects it and closes the menu. Selecting the building that is already selected
// returns at once and leaves its menu and effects as they are.
void GuiStateCityDefault::SelectBuilding(CityObject* object) {
  auto* building = object != nullptr ? object->GetBuilding() : nullptr;
  if (building != nullptr && IsBuildingSelected(building)) return;
  DeselectBuilding();
  // Must come before the selection is stored, because a default state clears the selection in its
  // OnInit.
  GetState();
  if (building == nullptr) {
    Engine::Logger::Log("Select building is null skipping..");
    return;
  }
  if (UIDefaultSelectionButtons::Exists()) {
    // A building with a pending default button has that button clicked and nothing more: the
    // selection stays empty and no job menu is opened from here.
    if (DefaultSelectionButton* pending = UIDefaultSelectionButtons::Singleton()->GetBuildingService(building)) {
      pending->ClickButton();
      return;
    }
  }
  // Stored before the selection event below, so a listener that asks IsBuildingSelected already
  // gets the new answer.
  Selected() = building;
  if (std::shared_ptr<SO_Environment_Building> asset = building->so(); asset && asset->audioPickup()) {
    asset->audioPickup()->Play();
  }
  platform::GameObject* looks = building->renderersDynamic()->gameObject();
  // A punch stopped half-way would leave the building taller for good: finish it first.
  platform::ValueAnimation::StopAll(looks, true);
  platform::ValueAnimation::PunchScale(looks->transform(), {0.0f, 0.1f, 0.0f}, 0.8f);
  EnvironmentSelectColorPulse::Play(looks);
  building->FireEventOnSelectionChanged();
  if (SelectionButtons* menu = Menu()) menu->Open(building);
}

void GuiStateCityDefault::DeselectBuilding() {
  if (CityObjectBuilding* building = Selected().get()) {
    EnvironmentSelectColorPulse::Stop(building->renderersDynamic()->gameObject());
    // Cleared before the event, so the building's listeners see it as no longer selected; the
    // local pointer still reaches it for the call.
    Selected() = nullptr;
    building->FireEventOnSelectionChanged();
  }
  // Also drops a building that a listener may have selected during the event, so the selection is
  // empty when the menu closes.
  Selected() = nullptr;
  CloseMenu();
}

void GuiStateCityDefault::Tap(const platform::Vector2& point) {
  TapOn(std::make_shared<RaycastHitResults>(point), point);
}

// A tap with two fingers counts as a tap at the first one.
void GuiStateCityDefault::Tap(const platform::Vector2& point1, const platform::Vector2& /*point2*/) { Tap(point1); }

void GuiStateCityDefault::SetHit(std::shared_ptr<RaycastHitResults> pick) {
  prev_hit = std::move(pick);
  // Writes the selection directly: neither the old nor the new building gets its selection event,
  // and no menu opens or closes. A null pick clears both the pick and the selection.
  Selected() = prev_hit ? prev_hit->ClosestBuilding() : nullptr;
}

void GuiStateCityDefault::TapOn(const std::shared_ptr<RaycastHitResults>& pick, const platform::Vector2& point) {
  if (!pick) return;
  // The state may be replaced during the tap (an army gets selected); it stays alive to the end of it.
  std::shared_ptr<GuiState> keep = shared_from_this();
  // A second tap on the selected building deselects it: compare with the selection before this tap.
  platform::Ref<CityObjectBuilding> selectedBefore(Selected().get());
  if (debug() || platform::Application::isEditor()) Engine::Logger::Log(pick->ToString());

  // A world button takes the whole tap: the selection and prev_hit stay untouched by this method,
  // even if a building or an army lies behind the button.
  if (pick->ContainsWorldButtons()) {
    if (debug()) Engine::Logger::Log(FormatLog("clicked world button"));
    if (SelectionButton* button = pick->ClosestWorldButton()) button->ClickButton();
    return;
  }
  // Runs before the armies are looked at, so tapping an own army that stands on a building also
  // ends the building selection. From here on only selectedBefore remembers what was selected.
  if (pick->ContainsBuildings()) DeselectBuilding();

  std::vector<AbstractCombatEntity*> owned = pick->GetArmies(AttitudeKind::Owner);
  if (!owned.empty()) {
    // A repeated tap on the same armies and buildings steps to the next menu entry instead of
    // rebuilding the menu. Both sets must match, since the menu has an entry for the building too.
    // When SelectNext reports false, the menu is opened anew.
    if (prev_hit && prev_hit->ContainsSame(pick->armies) && prev_hit->ContainsSame(pick->buildings)) {
      if (debug()) Engine::Logger::Log(FormatLog("clicked same"));
      SelectionButtons* menu = Menu();
      if (menu != nullptr && menu->SelectNext()) return;
    }
    OpenArmyMenu(pick, owned);
    return;
  }

  // While a tutorial forbids closing the menu the tap ends here, before prev_hit is dropped, so
  // the buttons still on show keep the pick they act on.
  if (Tutorials::FocusManager::Exists() && !Tutorials::FocusManager::Singleton()->AllowSelectionButtonsClose()) return;
  // Forgetting the pick means that the next tap on own armies opens a new menu rather than
  // stepping through the old one.
  prev_hit.reset();
  CloseMenu();

  if (!pick->GetArmies(AttitudeKind::Enemy).empty() || !pick->GetArmies(AttitudeKind::Ally).empty()) {
    if (CityCell* cell = pick->ClosestCell()) cell->ShowUnitsInfo(true);
    // Returning here gives these armies precedence over a building in the same pick.
    return;
  }

  CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr;
  // False without a view or a model as well as in another player's city; a tapped building then
  // falls through to the empty-ground branch at the end.
  bool ownCity = view != nullptr && view->model() && view->model()->isOwner();
  if (pick->ContainsBuildings() && ownCity) {
    CityObjectBuilding* building = pick->FarthestBuilding();
    // Something that is not a real building is ignored without a puff, though the earlier
    // selection is already gone by now.
    if (building == nullptr || !building->isBuilding()) return;
    // The toggle: with A selected, a tap on A has already emptied the selection above, so
    // SelectBuilding would not recognise A and would select it again. Comparing with
    // selectedBefore ends the tap with nothing selected.
    if (building == selectedBefore.get()) {
      if (debug()) Engine::Logger::Log(FormatLog("clicked same building"));
      DeselectBuilding();
      return;
    }
    if (debug()) {
      Engine::Logger::Log(FormatLog(Engine::Format("clicked building {0} lvl {1}", building->GetBuildingKind(),
                                                   building->GetBuildingLevel())));
    }
    SelectBuilding(building);
    return;
  }

  if (Selection_Puff::Exists()) Selection_Puff::Singleton()->Play(AppService::GetWorldPosition(point));
  // Needed for picks without a building, where the early deselection above did not run.
  DeselectBuilding();
  if (debug()) Engine::Logger::Log(FormatLog("clicked none"));
}

// Expects at least one own army. One army is selected at once and gets no button; two give "all"
// plus one button each, three in total; three or more give just "all" and "multi", so five armies
// still make two buttons.
void GuiStateCityDefault::OpenArmyMenu(const std::shared_ptr<RaycastHitResults>& pick,
                                       const std::vector<AbstractCombatEntity*>& owned) {
  // Stored first, because the handlers built below read the armies and the building from prev_hit
  // when they are clicked, not from the tap.
  prev_hit = pick;
  CityCell* cell = pick->ClosestCell();
  // The cell's position keeps the menu fixed to the cell wherever in it the tap landed; the raw
  // pick point serves only when no cell was hit.
  platform::Vector3 menuPoint = cell != nullptr ? cell->transform()->position() : pick->point;
  auto self = std::static_pointer_cast<GuiStateCityDefault>(shared_from_this());

  std::vector<SelectionButtonDataPtr> upper;
  std::vector<SelectionButtonDataPtr> lower;
  if (owned.size() == 1) {
    // Clears earlier armies first, so the tapped one replaces the selection instead of joining it.
    GuiStateCityArmySelected::DeselectAllArmies(false);
    GuiStateCityArmySelected::SelectArmy(pick);
  } else {
    upper.push_back(CommandButton("SELECT_ALL_ARMIES", [self](BaseSelectionButton* b) { self->OnSelectionButtonSelectAllArmies(b); }));
    if (owned.size() == 2) {
      SO_Database* database = AppService::Database();
      for (AbstractCombatEntity* army : owned) {
        const std::shared_ptr<CombatEntity>& model = army->model();
        // Stays unset when the army has no model or no presentation; the button is added all the
        // same and still selects the army.
        std::optional<std::string> title;
        if (model && model->presentation) title = platform::PlayerText(model->presentation->GetShortName());
        SelectionButtonData::SpritePtr icon =
            database != nullptr && model ? database->GetArmyIcon(model->GetIcon()) : nullptr;
        // Each button captures its own reference by value and resolves it at the click, long after
        // this loop and its list of raw pointers are gone.
        platform::Ref<AbstractCombatEntity> only(army);
        upper.push_back(std::make_shared<SelectionButtonData>(
            false, title, icon,
            [only](BaseSelectionButton*) {
              GuiStateCityArmySelected::DeselectAllArmies(false);
              GuiStateCityArmySelected::SelectArmy(only.get());
              CloseMenu();
            },
            std::nullopt, false, true));
      }
    } else {
      upper.push_back(CommandButton("SELECT_MULTI_ARMIES", [self](BaseSelectionButton* b) { self->OnSelectionButtonSelectMultiArmies(b); }));
    }
  }
  if (CityObjectBuilding* building = pick->ClosestBuilding()) {
    auto select = CommandButton("BUILDING_SELECT", [self](BaseSelectionButton* b) { self->OnSelectionButtonSelectBuilding(b); });
    // Replaces the general command title with the building's own; the sprite and the handler stay
    // those of the command.
    select->title = building->selectionTitle();
    lower.push_back(std::move(select));
  }
  // With one army and no building both lists are empty, and the menu is opened at the point all
  // the same.
  if (SelectionButtons* menu = Menu()) menu->Open(menuPoint, &upper, &lower);
  if (SelectionMarker::Exists()) SelectionMarker::Singleton()->Open(menuPoint, true);
}

void GuiStateCityDefault::OnSelectionButtonSelectAllArmies(BaseSelectionButton* /*button*/) {
  Engine::Logger::Log("Selecting all armies");
  GuiStateCityArmySelected::SelectArmy(prev_hit);
  CloseMenu();
}

void GuiStateCityDefault::OnSelectionButtonSelectBuilding(BaseSelectionButton* /*button*/) {
  // Without a stored pick this is null, and SelectBuilding then only clears the selection and
  // logs.
  CityObjectBuilding* building = prev_hit ? prev_hit->FarthestBuilding() : nullptr;
  Engine::Logger::Log(Engine::Format("Selecting building '{0}'", building != nullptr ? building->GetBuildingKind() : std::string()));
  SelectBuilding(building);
}

void GuiStateCityDefault::OnSelectionButtonBeforeClick(BaseSelectionButton* button) {
  Engine::Logger::Log("(GuiStateCityDefault) SelectionButton click");
  if (button == nullptr) return;
  const SelectionButtonDataPtr& data = button->data();
  std::string jobId = data ? data->jobId.value_or("") : std::string();
  // A model id marks a building's job button. The job id goes on as the optional itself, so a
  // missing id stays missing; the empty string made above is for the log only.
  if (data && data->modelId) {
    if (debug()) Engine::Logger::Log(FormatLog("OnSelectionButton (building): " + jobId));
    The::serverManager().ClickJobButton(data->jobId, data->modelId, GetContext());
  } else if (debug()) {
    Engine::Logger::Log(FormatLog("OnSelectionButton (non-building): " + jobId));
  }
}

// ---- GuiStateCityBuilding ----

void GuiStateCityBuilding::OnInit() {
  GuiStateCity::OnInit();
  // Without a pick or a building the state starts with no menu or marker. The shared selected
  // building is not changed here.
  CityObjectBuilding* building = raycast ? raycast->ClosestBuilding() : nullptr;
  if (building == nullptr) return;
  if (SelectionButtons* menu = Menu()) menu->Open(building);
  if (SelectionMarker::Exists()) SelectionMarker::Singleton()->Open(building->rendererPosition(), true);
}

void GuiStateCityBuilding::Tap(const platform::Vector2& point) { RaycastHitResults pick(point); }

// ---- GuiStateFollowTarget ----

GuiStateFollowTarget::GuiStateFollowTarget(platform::Transform* target) : _target(target) {}
GuiStateFollowTarget::GuiStateFollowTarget(const platform::Vector3& point) : _targetPosition(point) {}

bool GuiStateFollowTarget::ContainsTarget() const { return _target.get() != nullptr || _targetPosition.has_value(); }

// Read anew in each AfterUpdate, so a moving transform is followed. The zero fallback is not
// reached from there, as ContainsTarget is checked first.
platform::Vector3 GuiStateFollowTarget::TargetPosition() const {
  if (platform::Transform* t = _target.get()) return t->position();
  return _targetPosition.value_or(platform::Vector3::zero);
}

void GuiStateFollowTarget::UpdateTarget(platform::Transform* target) {
  _target = target;
  // Only one kind of target is held at a time: if the transform goes away, the flight ends instead
  // of turning to an older point.
  _targetPosition.reset();
}

void GuiStateFollowTarget::UpdateTarget(const platform::Vector3& point) {
  // TargetPosition prefers the transform, so it has to be cleared or the new point would be
  // ignored.
  _target = nullptr;
  _targetPosition = point;
}

void GuiStateFollowTarget::AfterUpdate() {
  if (!ContainsTarget()) {
    Quit();
    return;
  }
  platform::Vector3 a = AppService::GetWorldPosition();
  platform::Vector3 b = TargetPosition();
  // Measured before the move, so arrival is noticed in the update after the camera gets there.
  float distance = platform::Vector3::Distance(a, b);
  if (platform::Camera* camera = platform::Camera::main()) {
    platform::Transform* t = camera->transform();
    // Adds the step to the camera's position rather than placing the camera on the target, which
    // keeps its offset from the ground point. At 60 frames a second the share is 6 / 60 = 0.1:
    // with 10 units left the step is 1, then 0.9, so the way left shrinks but needs MinDistance to
    // end.
    t->SetPosition(t->position() + (platform::Vector3::Lerp(a, b, platform::Time::deltaTime() * Speed) - a));
  }
  if (distance <= MinDistance) Quit();
}

void GuiStateFollowTarget::PointerDown(const platform::Vector2& screenPosition) {
  if (!AppService::IsOverUI(screenPosition)) Quit();
}

// Without a current city view no state is installed; this one is left with no target, and each
// further AfterUpdate calls Quit again until a city view is current.
void GuiStateFollowTarget::Quit() {
  _target = nullptr;
  _targetPosition.reset();
  if (CityView::IsCurrent()) {
    if (CityView* view = CityView::View()) view->SetGuiState(std::make_shared<GuiStateCityDefault>());
  }
}

void GuiStateFollowTarget::SetTarget(platform::Transform* target) {
  View* view = The::viewManager().currentView();
  if (view == nullptr) return;
  // A flight under way is redirected rather than replaced, so repeated calls do not restart the
  // state. A null target makes the flight end at its next AfterUpdate.
  if (auto follow = std::dynamic_pointer_cast<GuiStateFollowTarget>(view->guiState())) {
    follow->UpdateTarget(target);
  } else {
    view->SetGuiState(std::make_shared<GuiStateFollowTarget>(target));
  }
}

void GuiStateFollowTarget::SetTarget(const platform::Vector3& point) {
  View* view = The::viewManager().currentView();
  if (view == nullptr) return;
  if (auto follow = std::dynamic_pointer_cast<GuiStateFollowTarget>(view->guiState())) {
    follow->UpdateTarget(point);
  } else {
    view->SetGuiState(std::make_shared<GuiStateFollowTarget>(point));
  }
}
