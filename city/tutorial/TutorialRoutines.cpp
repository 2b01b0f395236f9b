// The step routines of the city tutorial: each leads the player through one action (build, upgrade, hire,
// select an army, advance it, set its range or aggression, start a building job) with the host's waits.
// The player's clicks go through the ordinary controls; a routine only points and waits.

#include <climits>
#include <memory>
#include <string>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/CityCombat.h"
#include "data/models/CombatEntity.h"
#include "city/combat/HeroPanels.h"
#include "city/BuildingPlacer.h"
#include "city/BuildingPopups.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGuiStates.h"
#include "city/CityView.h"
#include "data/models/CityModel.h"
#include "data/models/ModelManager.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "presentation/gui/GuiFieldSlider.h"
#include "presentation/popups/GenericGuiPopup.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"
#include "server/FlagManager.h"
#include "tutorials/FocusManager.h"
#include "tutorials/OwnFocus.h"
#include "tutorials/Tutorial.h"

namespace Tutorials {

namespace {

// Given as the level limit of a building search when the level does not matter.
constexpr int kAnyLevel = INT_MAX;

// "TAP_DOWN" for the life of a routine: a touch on the city counts as a tap while it is set. Clearing it in
// the destructor also covers a routine stopped with its host; left set, every later press would be a tap.
class TapDownFlag {
 public:
  TapDownFlag() = default;
  // A copy would clear the flag when it is destroyed, while the routine holding the other object
  // still relies on it.
  TapDownFlag(const TapDownFlag&) = delete;
  TapDownFlag& operator=(const TapDownFlag&) = delete;
  ~TapDownFlag() {
    // An object that never called Set leaves the flag alone, so it cannot clear one that was set
    // elsewhere.
    if (set_) The::flagManager().Unset(kFlag);
  }
  void Set() {
    The::flagManager().Set(std::string(kFlag));
    set_ = true;
  }

 private:
  static constexpr std::string_view kFlag = "TAP_DOWN";
  bool set_ = false;
};

// Prefers the registered placer and otherwise searches for one. The result can still be null, so
// the caller tests it.
BuildingPlacer* Placer() {
  return BuildingPlacer::Exists() ? BuildingPlacer::Singleton() : platform::Object::FindObjectOfType<BuildingPlacer>(true);
}

std::shared_ptr<CityModel> CurrentCityModel() {
  CityView* city = CityView::View();
  return city != nullptr ? city->model() : nullptr;
}

void LogRoutine(const TutorialCallId& cid, const std::string& name, const std::string& arguments) {
  if (Tutorial::logTutorial())
    Engine::Logger::Log(Engine::Format("{0} {1}: {2}", cid.ToString(), name, arguments));
}

void NoArmyError(const TutorialCallId& cid, const std::string& name) {
  Engine::Logger::LogError(Engine::Format("{0} {1}: no owned army model", cid.ToString(), name));
}

std::shared_ptr<CombatEntityArmy> ArmyModel(const std::shared_ptr<ModelId>& id) {
  // Looked up by id at each call instead of keeping the pointer, so the predicates notice when the
  // army has left the model manager.
  return The::modelManager().Get<CombatEntityArmy>(id);
}

// True while no newer tutorial call has started and the army still exists.
FuncContinue ArmyPredicate(Tutorial* host, int callId, std::shared_ptr<ModelId> armyId) {
  // Held as a Ref because the predicate may be called after the host is destroyed; it then answers
  // false.
  platform::Ref<Tutorial> self(host);
  return [self, callId, armyId]() {
    Tutorial* tutorial = self.get();
    // The host is tested before lastCallId is read. A step with call id 7 goes on while lastCallId
    // is 7 and stops once another step has registered as 8.
    return tutorial != nullptr && callId == tutorial->lastCallId && ArmyModel(armyId) != nullptr;
  };
}

// The start of a step in the city: logs it, registers its call and, in the city view, closes what is open.
// False outside the city view: the step does nothing there.
bool BeginCityStep(Tutorial* host, const TutorialCallId& cid, const std::string& name,
                   const std::string& arguments) {
  LogRoutine(cid, name, arguments);
  // Registered before the view check, so even a step that does nothing outside the city ends the
  // waits of earlier steps that compare their id with lastCallId.
  host->RegisterCallId(cid);
  if (!CityView::IsCurrent()) return false;
  host->ClosePopupsAndPanels();
  return true;
}

// The start of a step with the player's army: logs it and registers its call; answers the call's id and the
// army, or no army (with the error logged under errorName).
struct ArmyStep {
  int callId;
  std::shared_ptr<CombatEntityArmy> army;
};

ArmyStep BeginArmyStep(Tutorial* host, const TutorialCallId& cid, const std::string& name,
                       const std::string& arguments, const std::string& errorName) {
  LogRoutine(cid, name, arguments);
  // Braced initialisers run from left to right, so the call is registered before the army is
  // looked up, and a step without an army still takes over from earlier ones.
  ArmyStep step{host->RegisterCallId(cid), Tutorial::GetCombatEntityArmy()};
  if (!step.army) NoArmyError(cid, errorName);
  return step;
}

// Finds a building of the kind, points at it and then at the control that opens the panel; *found stays false
// when there is no such building.
platform::Routine WaitBuildingPanel(Tutorial* host, TutorialCallId cid, std::string buildingType,
                                    std::string panelKey, std::shared_ptr<bool> found) {
  auto building = std::make_shared<Reference<platform::Ref<CityObjectBuilding>>>();
  {
    // Each wait has its own braces, so its routine object is destroyed before the next wait
    // begins. The time of 0 means one lookup: the building has to be there already.
    platform::Routine get = host->WaitGetBuilding(cid, buildingType, building, 0.0f, kAnyLevel);
    co_await std::move(get);
  }
  // WaitGetBuilding has already logged the missing building. Leaving here keeps *found false,
  // which tells the caller to skip the rest of its step.
  if (building->value.get() == nullptr) co_return;
  *found = true;
  {
    platform::Routine highlight = host->WaitHighlightBuilding(cid, building->value, {});
    co_await std::move(highlight);
  }
  platform::Routine panel = host->WaitHighlightGui(cid, panelKey, {}, 0.0f, 15);
  co_await std::move(panel);
}

// The end of a building's level-up while levelUp holds: points at the building, its finish button, and the
// message's yes button once the message shows.
platform::Routine WaitLevelUpFinished(Tutorial* host, TutorialCallId cid,
                                      std::shared_ptr<Reference<platform::Ref<CityObjectBuilding>>> found,
                                      FuncContinue levelUp, float finishDelay) {
  {
    // The same predicate guards all the waits here. For a building that was at level 1 when the
    // predicate was made, it turns false at level 2, and this wait then returns at once without
    // moving the camera.
    platform::Routine building = host->WaitHighlightBuilding(cid, found->value, levelUp);
    co_await std::move(building);
  }
  {
    platform::Routine finish =
        host->WaitHighlightGui(cid, "BUILDING_UPGRADE_FINISH", levelUp, finishDelay, 15);
    co_await std::move(finish);
  }
  {
    // This wait can also end without the message having shown, for instance when levelUp turns
    // false, so the popup itself is checked next.
    platform::Routine message = host->WaitSignal(cid, "POPUP_MESSAGE.show", levelUp, 1.0f);
    co_await std::move(message);
  }
  if (!::PopupManager::IsActiveInstance<GuiPopupMessage>()) co_return;
  platform::Routine confirm = host->WaitHighlightGui(cid, "POPUP_MESSAGE.BUTTON_YES", levelUp, 1.0f, 15);
  co_await std::move(confirm);
}

}  // namespace

platform::Routine Tutorial::RoutineBuildingAdd(TutorialCallId cid, std::string buildingType, std::string hintId) {
  if (!BeginCityStep(this, cid, "RoutineBuildingAdd", buildingType + ", " + hintId)) co_return;
  // The hint is optional in this step. It comes before the check for an existing building, so a
  // given hint is shown even when there is nothing left to build.
  if (!hintId.empty()) {
    platform::Routine hint = WaitHint(cid, hintId, {});
    co_await std::move(hint);
  }
  // A building of this kind in the city model means the step is already done.
  if (std::shared_ptr<CityModel> city = CurrentCityModel(); city && city->GetBuildingModel(buildingType)) co_return;
  {
    platform::Routine construction = WaitHighlightGui(cid, "BUILDING_CONSTRUCTION", {}, 1.0f, 3);
    co_await std::move(construction);
  }
  {
    // The entries changed below belong to the popup, so it has to be showing before they are
    // looked for.
    platform::Routine shown = WaitSignal(cid, "POPUP_BUILDING_CONSTRUCTION.show", {}, 0.0f);
    co_await std::move(shown);
  }
  // Only the wanted entry stays buildable; the others lose their build button and requirements.
  if (::PopupManager* popups = AppService::PopupManager())
    if (IngamePopupGeneral* popup = popups->GetLastVisiblePopup())
      for (UI_Template_BuildingConstruction* entry :
           popup->gameObject()->GetComponentsInChildren<UI_Template_BuildingConstruction>(false)) {
        // Entries are told apart by their type. The wanted one is left untouched, since the player
        // must still press its build button.
        if (entry->type() == buildingType) continue;
        if (platform::Button* build = entry->_uiButtonBuild.get()) build->SetInteractable(false);
        if (platform::RectTransform* requirements = entry->_uiRequirementsContainer.get())
          requirements->gameObject()->SetActive(false);
      }
  {
    // The kind itself is the GUI key of its entry in the popup.
    platform::Routine entry = WaitHighlightGui(cid, buildingType, {}, 0.0f, 15);
    co_await std::move(entry);
  }
  {
    // The yes button and the placer are looked up only after placing has begun, because both are
    // needed in their active state below.
    platform::Routine placing = WaitSignal(cid, "GuiStateCityBuildingPlacePre.init", {}, 0.0f);
    co_await std::move(placing);
  }
  platform::RectTransform* yes = GetGui("BUILDING_BUILD_YES");
  BuildingPlacer* placer = Placer();
  // All three are needed: the focus target is built from the placer and the button, and the camera
  // move reads the placer's building.
  if (placer == nullptr || !placer->IsActivated() || yes == nullptr) {
    Engine::Logger::LogError(
        Engine::Format("{0} RoutineBuildingAdd: no building and no YES button", cid.ToString()));
    co_return;
  }
  {
    // The placer's building is read straight after the IsActivated check, with no wait in between
    // that could let the placement end.
    platform::Routine move = WaitMoveCamera(placer->ev->building->rendererPosition());
    co_await std::move(move);
  }
  {
    OwnFocus focus;
    auto target = std::make_shared<FocusTargetBuildingPlacer>(cid, placer->gameObject(), yes);
    focus.Focus(target);
    // The lambda shares ownership of the target, so the target outlives the wait. The wait ends on
    // the click or when the target reports itself finished, so its end alone does not prove a
    // purchase.
    platform::Routine bought =
        WaitSignal(cid, "BUILDING_BUILD_YES.click", [target]() { return !target->IsFinished(); }, 0.0f);
    co_await std::move(bought);
    // The placement focus is dropped before the search for the new building, which may take
    // several seconds, instead of staying on for that time.
    focus.Release();
  }
  auto found = std::make_shared<Reference<platform::Ref<CityObjectBuilding>>>();
  {
    // The new building gets up to 8 seconds to appear in the city. If placing ended without a
    // purchase and there is none of this kind, the step ends here.
    platform::Routine get = WaitGetBuilding(cid, buildingType, found, 8.0f, kAnyLevel);
    co_await std::move(get);
  }
  if (found->value.get() == nullptr) co_return;
  // Taken as soon as the building is found, so the level it starts from is the one that the
  // level-up is measured against.
  FuncContinue levelUp = GetFuncContinueForBuildingLevelUp(cid, found);
  platform::Routine finished = WaitLevelUpFinished(this, cid, found, levelUp, 0.0f);
  co_await std::move(finished);
}

platform::Routine Tutorial::RoutineBuildingUpgrade(TutorialCallId cid, std::string buildingType, int level,
                                                   std::string hintId, std::string hintId2) {
  if (!BeginCityStep(this, cid, "RoutineBuildingUpgrade",
                     Engine::Format("{0}, {1}, {2}, {3}", buildingType, level, hintId, hintId2)))
    co_return;
  {
    // The first hint comes before the level check, so it is asked for even when the upgrade turns
    // out to be done.
    platform::Routine hint = WaitHint(cid, hintId, {});
    co_await std::move(hint);
  }
  // The step has nothing to do once the city model has a building of this kind at the wanted level
  // or above.
  if (std::shared_ptr<CityModel> city = CurrentCityModel();
      city && city->GetBuildingModelWithMinLevel(buildingType, level))
    co_return;
  auto found = std::make_shared<Reference<platform::Ref<CityObjectBuilding>>>();
  {
    // Here the wanted level is the search limit, not kAnyLevel, so that the building picked is one
    // the step can still raise.
    platform::Routine get = WaitGetBuilding(cid, buildingType, found, 0.0f, level);
    co_await std::move(get);
  }
  if (found->value.get() == nullptr) co_return;
  // Must be made before the player starts the upgrade. For a building at level 2 it holds until
  // the model reads 3; made after the level-up it would wait for level 4.
  FuncContinue levelUp = GetFuncContinueForBuildingLevelUp(cid, found);
  {
    platform::Routine building = WaitHighlightBuilding(cid, found->value, {});
    co_await std::move(building);
  }
  {
    platform::Routine upgrade = WaitHighlightGui(cid, "BUILDING_RECONSTRUCT", "BUILDING_UPGRADE", {}, 1.0f);
    co_await std::move(upgrade);
  }
  {
    // The button highlighted next sits in this popup, so the routine waits for the popup to show
    // first.
    platform::Routine shown = WaitSignal(cid, "POPUP_BUILDING_UPGRADE.show", {}, 0.0f);
    co_await std::move(shown);
  }
  {
    platform::Routine button = WaitHighlightGui(cid, "POPUP_BUILDING_UPGRADE.BUTTON_UPGRADE", {}, 0.0f, 15);
    co_await std::move(button);
  }
  {
    // The second hint follows the press of the upgrade button and comes before the player is led
    // back to the building to finish.
    platform::Routine hint = WaitHint(cid, hintId2, {});
    co_await std::move(hint);
  }
  // The finish button is given a delay of 1 here, while the step that adds a building passes 0.
  platform::Routine finished = WaitLevelUpFinished(this, cid, found, levelUp, 1.0f);
  co_await std::move(finished);
}

platform::Routine Tutorial::RoutineHireHero(TutorialCallId cid, std::string hintId, std::string buildingType) {
  if (!BeginCityStep(this, cid, "RoutineHireHero", hintId + ", " + buildingType)) co_return;
  // A coroutine of this type hands back no value, so the helper reports through this flag. Shared
  // ownership keeps it valid for as long as either routine lives.
  auto found = std::make_shared<bool>(false);
  {
    platform::Routine heroes = WaitBuildingPanel(this, cid, buildingType, "HEROES", found);
    co_await std::move(heroes);
  }
  // Without the building there is no panel to recruit from, so neither the hint nor the recruit
  // button is waited for.
  if (!*found) co_return;
  {
    platform::Routine hint = WaitHint(cid, hintId, {});
    co_await std::move(hint);
  }
  platform::Routine recruit = WaitHighlightGui(cid, "BUTTON_RECRUIT", {}, 1.0f, 1);
  co_await std::move(recruit);
}

platform::Routine Tutorial::RoutineHireUnits(TutorialCallId cid, std::string buildingType, std::string unit) {
  if (!BeginCityStep(this, cid, "RoutineHireUnits", buildingType + ", " + unit)) co_return;
  auto found = std::make_shared<bool>(false);
  {
    platform::Routine training = WaitBuildingPanel(this, cid, buildingType, "TRAINING", found);
    co_await std::move(training);
  }
  if (!*found) co_return;
  co_await platform::WaitForSeconds(1.0);
  // Both GUI keys come from the unit's name: "X" gives "TRAIN_X" for choosing the troop and
  // "HIRE_X" for the hire button.
  const std::string train = "TRAIN_" + unit;
  {
    platform::Routine troop = WaitHighlightGui(cid, train, {}, 0.0f, 15);
    co_await std::move(troop);
  }
  platform::RectTransform* element = GetGui(train);
  // Goes up from the training control to the hire panel around it, then down to the panel's
  // slider. Each step passes null on, so the single test of slider covers them all.
  UI_Template_HireTroop* panel = element != nullptr ? element->GetComponentInParent<UI_Template_HireTroop>(true) : nullptr;
  UnnotifiyableSlider* slider = panel != nullptr ? panel->GetComponentInChildren<UnnotifiyableSlider>(true) : nullptr;
  if (slider == nullptr) co_return;
  // The amount is set to 10 for the player before the hire button is pointed at, so the step asks
  // only for the press.
  slider->SetValue(10.0f);
  platform::Routine hire = WaitHighlightGui(cid, "HIRE_" + unit, {}, 0.0f, 15);
  co_await std::move(hire);
}

platform::Routine Tutorial::RoutineArmySelect(TutorialCallId cid) {
  const auto [callId, army] = BeginArmyStep(this, cid, "RoutineArmySelect", "", "RoutineArmySelect");
  if (!army) co_return;
  CityView* city = CityView::View();
  AbstractCombatEntity* view = nullptr;
  // The checks run from left to right, so the combat part is used only when it exists.
  // GetCombatEntity fills in view, which is read only after it has answered true.
  if (city == nullptr || city->uiCombat.get() == nullptr || !city->uiCombat->GetCombatEntity(army->modelId, view)) {
    Engine::Logger::LogError(Engine::Format("{0} RoutineArmySelect: no owned army view", cid.ToString()));
    co_return;
  }
  // The camera goes to the rendered figure when there is one and otherwise to the view itself; the
  // focus below uses the view's own transform in both cases.
  platform::Transform* figure = view->rendererTransform() != nullptr ? view->rendererTransform() : view->transform();
  {
    platform::Routine move = WaitMoveCamera(figure->position());
    co_await std::move(move);
  }
  OwnFocus focus;
  focus.Focus(std::make_shared<FocusTargetTransform>(cid, view->transform()));
  auto entityId = std::dynamic_pointer_cast<CombatEntityId>(army->modelId);
  const std::string armyText = entityId ? entityId->GetStringId() : std::string();
  // For an army with id text "12" the signal is "combatEntity.12.click". The wait also ends when a
  // newer step registers or the army's model goes away.
  platform::Routine clicked = WaitSignal(cid, "combatEntity." + armyText + ".click",
                                         ArmyPredicate(this, callId, army->modelId), 0.0f);
  co_await std::move(clicked);
  focus.Release();
}

platform::Routine Tutorial::RoutineArmyAdvance(TutorialCallId cid, std::string buildingType) {
  const auto [callId, army] =
      BeginArmyStep(this, cid, "RoutineArmyAdvance", buildingType, "RoutineArmyAdvance");
  if (!army) co_return;
  // The army is selected for the player, so the step starts with the choice of a cell and not with
  // a click on the army.
  GuiStateCityArmySelected::SelectArmy(army->modelId);
  CityView* city = CityView::View();
  CityObjectBuilding* building = city != nullptr ? city->GetBuilding(buildingType, kAnyLevel) : nullptr;
  if (building == nullptr) {
    Engine::Logger::LogError(
        Engine::Format("{0} RoutineArmyAdvance: no building of type '{1}'", cid.ToString(), buildingType));
    co_return;
  }
  // Picks the building's cell nearest to the army, which needs a known army position. Without one,
  // or without a cell that has a position, the step ends quietly.
  CityCell* cell = army->position ? building->GetNearestCityCell(*army->position) : nullptr;
  if (cell == nullptr || !cell->position()) co_return;
  const MapPosition at = *cell->position();
  ClosePopupsAndPanels();
  {
    platform::Routine move = WaitMoveCamera(cell->worldPosition());
    co_await std::move(move);
  }
  {
    OwnFocus focus;
    focus.Focus(std::make_shared<FocusTargetTransform>(cid, cell->transform()));
    // The signal carries the cell's coordinates: a cell at x 3, y 5 gives "cityCell.3.5.click", so
    // the wait is for this one cell.
    platform::Routine clicked = WaitSignal(cid, Engine::Format("cityCell.{0}.{1}.click", at.x, at.y),
                                           ArmyPredicate(this, callId, army->modelId), 0.0f);
    co_await std::move(clicked);
    focus.Release();
  }
  // No predicate is passed here, so unlike the cell wait this one is not tied to the army or to
  // the call id.
  platform::Routine advance = WaitHighlightGui(cid, "ADVANCE", {}, 1.0f, 15);
  co_await std::move(advance);
}

namespace {

// The army's stance setting: its range or its aggression.
using ArmySetting = Wire::Text CombatEntityArmy::*;

// False once the army is gone or already has the wanted value; else true while no newer call has started.
FuncContinue SettingPredicate(Tutorial* host, int callId, std::shared_ptr<ModelId> armyId, ArmySetting setting,
                              std::string wanted) {
  platform::Ref<Tutorial> self(host);
  return [self, callId, armyId, setting, wanted]() {
    // The army is fetched anew at each call, so the comparison sees the current setting and not
    // the one from the start of the step.
    std::shared_ptr<CombatEntityArmy> army = ArmyModel(armyId);
    // An absent setting reads as empty text, so it counts as reached when the wanted value is
    // empty too.
    if (!army || ((*army).*setting).value_or("") == wanted) return false;
    Tutorial* tutorial = self.get();
    return tutorial != nullptr && callId == tutorial->lastCallId;
  };
}

// Selects the player's army and points at the control of the setting until the army has the wanted value.
platform::Routine RoutineArmySetting(Tutorial* host, TutorialCallId cid, std::string name,
                                     std::string errorName, std::string controlKey, ArmySetting setting,
                                     std::string wanted) {
  const auto [callId, army] = BeginArmyStep(host, cid, name, wanted, errorName);
  if (!army) co_return;
  // Selected before the highlight because the control pointed at below changes the stance of the
  // selected army.
  GuiStateCityArmySelected::SelectArmy(army->modelId);
  host->ClosePopupsAndPanels();
  // The predicate watches the army's value, not the press, so a press that gives another value
  // does not meet the goal. If the army already has the wanted value, it is false from the start.
  platform::Routine highlight = host->WaitHighlightGui(
      cid, controlKey, SettingPredicate(host, callId, army->modelId, setting, wanted), 1.0f, 15);
  co_await std::move(highlight);
}

}  // namespace

platform::Routine Tutorial::RoutineArmySetRange(TutorialCallId cid, std::string range) {
  // This is a plain function that returns the helper's routine. The strings are moved into
  // parameters the helper takes by value, so they stay alive in its frame while it is suspended.
  return RoutineArmySetting(this, std::move(cid), "RoutineArmySetRange", "RoutineArmySetRange",
                            "ARMY_ATTACK_RANGE", &CombatEntityArmy::range, std::move(range));
}

platform::Routine Tutorial::RoutineArmySetAggression(TutorialCallId cid, std::string aggression) {
  // The log names differ from the method's name: look for RoutineArmySetHold in the step's log
  // line and ArmySetHold in the missing army error.
  return RoutineArmySetting(this, std::move(cid), "RoutineArmySetHold", "ArmySetHold", "ARMY_AGGRESSION",
                            &CombatEntityArmy::aggression, std::move(aggression));
}

platform::Routine Tutorial::RoutineBuildingJob(TutorialCallId cid, std::string buildingType, std::string jobId) {
  const auto [callId, army] =
      BeginArmyStep(this, cid, "RoutineBuildingJob", buildingType + ", " + jobId, "RoutineBuildingJob");
  if (!army) co_return;
  // Declared after the army check, so a step without an army never touches the flag. From here on,
  // every way out of the routine clears it.
  TapDownFlag tapDown;
  tapDown.Set();
  GuiStateCityArmySelected::SelectArmy(army->modelId);
  ClosePopupsAndPanels();
  auto found = std::make_shared<Reference<platform::Ref<CityObjectBuilding>>>();
  {
    // The building may still be on its way, so the search goes on for up to 8 seconds before the
    // step gives up.
    platform::Routine get = WaitGetBuilding(cid, buildingType, found, 8.0f, kAnyLevel);
    co_await std::move(get);
  }
  if (found->value.get() == nullptr) co_return;
  // It compares the call id taken at the start, so a newer step that registered during the search
  // makes it false at once and the highlight below is skipped.
  FuncContinue stillWanted = ArmyPredicate(this, callId, army->modelId);
  {
    platform::Routine building = WaitHighlightBuilding(cid, found->value, stillWanted);
    co_await std::move(building);
  }
  // The job's id serves as the GUI key of its control, which is looked for only after the building
  // has been pointed at.
  platform::Routine job = WaitHighlightGui(cid, jobId, stillWanted, 1.0f, 15);
  co_await std::move(job);
}

}  // namespace Tutorials
