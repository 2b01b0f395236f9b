// The city tutorial's step routines, played through with signals raised by hand: building add (hint,
// construction button, the one buildable entry, the placer with YES, the new building and its finish),
// upgrade, hire units, and the army routines with their superseding rule and the tap flag.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "city/combat/HeroPanels.h"
#include "city/BuildingPlacement.h"
#include "city/BuildingPlacer.h"
#include "city/BuildingPopups.h"
#include "data/core/AppService.h"
#include "presentation/gui/GuiFieldSlider.h"
#include "presentation/popups/GenericGuiPopup.h"
#include "presentation/popups/PopupManager.h"
#include "tests/tutorials/TutorialCityFixture.h"
#include "tutorials/Hint.h"

namespace {

using tutorial_test::KeyedButton;
using tutorial_test::TutorialCityTest;
using Tutorials::TutorialCallId;

// Plays the host's step routines against a city scene, with the test in the player's and the
// server's place. Each test starts a routine, raises the signal it waits for, steps the pump and
// compares Focused() with the name of the object that should be lit, or with an empty text once
// the focus is released. Signals and steps alternate because a signal counts for a wait that has
// already begun. Besides the expected signal, the tests end routines by a model reaching the
// wanted state, a time limit, a newer army step and the loss of the host.
class TutorialRoutinesTest : public TutorialCityTest {
 protected:
  // A construction popup with one entry per kind, each with its build button keyed by the kind and a
  // requirements container.
  GenericGuiPopup* ConstructionPopup(const std::vector<std::string>& kinds) {
    platform::RectTransform* root = platform::ui::CreateRect("POPUP_BUILDING_CONSTRUCTION", host->uiCanvas->transform());
    auto* popup = root->gameObject()->AddComponent<GuiPopupBuildingConstruction>();
    for (const std::string& kind : kinds) {
      platform::RectTransform* row = platform::ui::CreateRect("Entry" + kind, root);
      auto* entry = row->gameObject()->AddComponent<UI_Template_BuildingConstruction>();
      entry->SetType(kind);
      // The button raises the kind plus ".click", for example "foodfarm.click". A city building of
      // that kind is clicked by the same signal, so what the signal means depends on how far the
      // routine has come.
      KeyedButton* build = Button(kind, row);
      entry->_uiButtonBuild = build->GetComponent<platform::Button>();
      entry->_uiRequirementsContainer = platform::ui::CreateRect("Requirements" + kind, row);
    }
    // Registering raises no signal that the tests rely on; they raise
    // POPUP_BUILDING_CONSTRUCTION.show themselves when the entries are ready.
    AppService::PopupManager()->RegisterPopup(popup);
    return popup;
  }
  static UI_Template_BuildingConstruction* Entry(GenericGuiPopup* popup, const std::string& kind) {
    // Inactive entries are searched too, so an entry is found whatever the routine has done to its
    // row. The answer is null when no entry has the kind.
    for (auto* entry : popup->gameObject()->GetComponentsInChildren<UI_Template_BuildingConstruction>(true))
      if (entry->type() == kind) return entry;
    return nullptr;
  }
  // Starts a placement of a farm at the cell, as the construction popup's build button does.
  void Place(int x, int y) {
    auto task = std::make_shared<TaskCityPlaceNewBuilding>();
    task->cityId = std::make_shared<CityModelId>();
    task->cityId->id = 1;
    task->buildingType = std::string("foodfarm");
    task->buildingLevel = 1;
    task->prefferedPos = MapPosition::Create(x, y);
    // Done means that the placement has been started. The placer itself comes up in the frames
    // after it, so callers step the pump before looking for it.
    EXPECT_EQ(task->Update(), TaskResult::Done);
  }
  // Focused() answers with an object name, so a button has to be compared by its name and not by
  // its id.
  std::string Name(KeyedButton* button) const { return button->gameObject()->name(); }
};

TEST_F(TutorialRoutinesTest, BuildingAddEndsAtOnceWhenTheCityHasTheKindAndShowsTheHintOtherwise) {
  const std::string construction = host->GetGui("BUILDING_CONSTRUCTION")->gameObject()->name();  // the scene's
  // The city already has a castle, so the step ends inside Start and lights nothing.
  platform::RoutineHandle present = Start(host->RoutineBuildingAdd(TutorialCallId("Add.CASTLE"), "CASTLE", ""));
  EXPECT_FALSE(present.IsRunning());
  EXPECT_EQ(Focused(), "");

  platform::RoutineHandle add = Start(host->RoutineBuildingAdd(TutorialCallId("Add.foodfarm"), "foodfarm", ""));
  EXPECT_TRUE(add.IsRunning());
  EXPECT_EQ(Focused(), construction) << "an empty hint: the construction button in the first frame";
  // The castle step took number 1 although it ended at once, so the farm step is number 2.
  EXPECT_EQ(host->lastCallId, 2);

  // The farm step is still waiting on the construction button here; the hint of the new step takes
  // the focus from it.
  Start(host->RoutineBuildingAdd(TutorialCallId("Add.wall"), "wall", "tutorial.build"));
  pump.Step();
  EXPECT_EQ(Focused(), "Hint tutorial.build") << "the hint first";
  // Removing the hint directly stands for the player closing it. The routine notices in the
  // following frames and then moves on to the button.
  Tutorials::HintManager::Singleton()->RemoveHint(Tutorials::HintManager::Singleton()->entry.hint.get());
  pump.Step(2);
  EXPECT_EQ(Focused(), construction) << "then the construction button";
  // Both building steps still wait for a click that this test does not raise, so they are stopped
  // by hand.
  host->StopAllCoroutines();
}

TEST_F(TutorialRoutinesTest, BuildingAddLeadsThroughTheEntryThePlacerAndTheNewBuildingToItsFinish) {
  const std::string construction = host->GetGui("BUILDING_CONSTRUCTION")->gameObject()->name();  // the scene's
  platform::RoutineHandle add = Start(host->RoutineBuildingAdd(TutorialCallId("Add.foodfarm"), "foodfarm", ""));
  ASSERT_EQ(Focused(), construction);
  Signal("BUILDING_CONSTRUCTION.click");
  pump.Step();
  EXPECT_EQ(Focused(), "") << "released, waiting for the popup";

  // The popup must exist before its show signal, because the routine goes through the entries when
  // that signal arrives. The two unwanted kinds are there to show that their build buttons are
  // switched off and their requirements hidden.
  GenericGuiPopup* popup = ConstructionPopup({"CASTLE", "foodfarm", "wall"});
  Signal("POPUP_BUILDING_CONSTRUCTION.show");
  pump.Step();
  for (const char* kind : {"CASTLE", "wall"}) {
    UI_Template_BuildingConstruction* entry = Entry(popup, kind);
    EXPECT_FALSE(entry->_uiButtonBuild->interactable()) << kind;
    EXPECT_FALSE(entry->_uiRequirementsContainer->gameObject()->activeSelf()) << kind;
  }
  UI_Template_BuildingConstruction* wanted = Entry(popup, "foodfarm");
  EXPECT_TRUE(wanted->_uiButtonBuild->interactable());
  EXPECT_TRUE(wanted->_uiRequirementsContainer->gameObject()->activeSelf());
  EXPECT_EQ(Focused(), wanted->_uiButtonBuild->gameObject()->name()) << "the entry found by the kind";

  Signal("foodfarm.click");
  pump.Step();
  AppService::PopupManager()->CloseAll();
  // The placement raises GuiStateCityBuildingPlacePre.init on its own here, so the test does not
  // signal it.
  Place(5, 5);
  pump.Step(2);
  // The search includes inactive objects, so a placer that failed to start is reported by the
  // IsActivated check and not by a null pointer.
  BuildingPlacer* placer = platform::Object::FindObjectOfType<BuildingPlacer>(true);
  ASSERT_TRUE(placer->IsActivated());
  EXPECT_EQ(Focused(), "BuildingPlacer");
  EXPECT_EQ(placer->ev->building->gameObject()->layer(), LayerManager::LayerHighlighted) << "the ghost is lifted";
  EXPECT_EQ(view->cityGrid()->GetCell(8, 8)->gameObject()->layer(), LayerManager::LayerFaded) << "cells stay pickable";
  // The focus is named after the placer, but the element it points the player at is the YES
  // button.
  EXPECT_EQ(focus->currentTarget()->GetTarget()->gameObject()->name(),
            host->GetGui("BUILDING_BUILD_YES")->gameObject()->name());

  Signal("BUILDING_BUILD_YES.click");
  pump.Step();
  EXPECT_EQ(Focused(), "");
  EXPECT_NE(view->cityGrid()->GetCell(8, 8)->gameObject()->layer(), LayerManager::LayerFaded) << "cells back";
  // Half a second passes without a building, as with a slow server. The routine keeps polling and
  // picks up the farm soon after it is added.
  pump.StepSeconds(0.5);
  CityObjectBuilding* farm = AddBuilding(40, "foodfarm", 5, 5, 0);
  pump.StepSeconds(0.1);
  EXPECT_EQ(Focused(), farm->gameObject()->name()) << "the new building";
  // The finish button is in place before the building is clicked, so the lookup after the click
  // finds it.
  KeyedButton* finish = Button("BUILDING_UPGRADE_FINISH");
  // The signal that chose the popup entry earlier now means a click on the new building, because
  // the routine has moved on to that wait.
  Signal("foodfarm.click");
  pump.Step();
  EXPECT_EQ(Focused(), Name(finish));

  // Finishing now ends the rest at once.
  farm->model()->level = 1;
  // No click on the finish button is raised: the routine watches the level, and level 1 alone ends
  // it.
  pump.Step(2);
  EXPECT_FALSE(add.IsRunning());
  EXPECT_TRUE(log.Contains("Tutorial[#1 Add.foodfarm]\t stop: level 1"));
  pump.Step(2);
  EXPECT_EQ(Focused(), "");
}

TEST_F(TutorialRoutinesTest, BuildingAddEndsWithTheErrorWhenThePlacementOrTheBuildingNeverComes) {
  // No placer running when the placement state signals.
  platform::RoutineHandle add = Start(host->RoutineBuildingAdd(TutorialCallId("Add.foodfarm"), "foodfarm", ""));
  // The step after each signal lets the routine reach its next wait; raised in one go, the later
  // signals would be missed. The last one is raised by hand because no placement runs, which
  // leaves the routine with neither a building nor a YES button to light.
  for (const char* signal : {"BUILDING_CONSTRUCTION.click", "POPUP_BUILDING_CONSTRUCTION.show", "foodfarm.click",
                             "GuiStateCityBuildingPlacePre.init"}) {
    Signal(signal);
    pump.Step();
  }
  EXPECT_FALSE(add.IsRunning());
  EXPECT_TRUE(log.Contains("RoutineBuildingAdd: no building and no YES button"));

  // A purchase the server never answers with a building.
  log.Clear();
  platform::RoutineHandle second = Start(host->RoutineBuildingAdd(TutorialCallId("Add.foodfarm"), "foodfarm", ""));
  for (const char* signal : {"BUILDING_CONSTRUCTION.click", "POPUP_BUILDING_CONSTRUCTION.show", "foodfarm.click"}) {
    Signal(signal);
    pump.Step();
  }
  // This time a real placement runs, so the routine gets as far as YES and then waits for a farm
  // that no one adds.
  Place(5, 5);
  pump.Step(2);
  ASSERT_EQ(Focused(), "BuildingPlacer");
  Signal("BUILDING_BUILD_YES.click");
  // The wait for the building lasts about 8 seconds from the YES click: at 7.9 it still runs, and
  // at 7.9 + 0.3 = 8.2 it has given up with the log line.
  pump.StepSeconds(7.9);
  EXPECT_TRUE(second.IsRunning());
  pump.StepSeconds(0.3);
  EXPECT_FALSE(second.IsRunning());
  EXPECT_TRUE(log.Contains("WaitGetBuilding: no building with type 'foodfarm'"));
  EXPECT_EQ(Focused(), "");
}

TEST_F(TutorialRoutinesTest, UpgradePrefersTheReconstructButtonAndEndsWhenTheLevelIsThere) {
  struct Case {
    const char* name;
    bool reconstruct;
    const char* focused;
  };
  for (const Case& c : {Case{"both buttons", true, "BUILDING_RECONSTRUCTButton"},
                        Case{"only upgrade", false, "BUILDING_UPGRADEButton"}}) {
    // The buttons of a case share one parent so that they can be removed together. A reconstruct
    // button left from the first case would be preferred in the second and hide the fallback to
    // the upgrade button.
    platform::GameObject* parent = platform::ui::CreateRect("Buttons", host->uiCanvas->transform())->gameObject();
    if (c.reconstruct) Button("BUILDING_RECONSTRUCT", parent->transform());
    Button("BUILDING_UPGRADE", parent->transform());
    platform::RoutineHandle up =
        Start(host->RoutineBuildingUpgrade(TutorialCallId("Upgrade.CASTLE"), "CASTLE", 2, "", ""));
    ASSERT_EQ(Focused(), view->GetBuilding("CASTLE", INT_MAX)->gameObject()->name()) << c.name;
    Signal("CASTLE.click");
    pump.Step();
    EXPECT_EQ(Focused(), c.focused) << c.name;
    // The case has shown which button is chosen, so the routine is stopped without playing it out.
    // Its handle reports this at once, with no pump step.
    host->StopAllCoroutines();
    EXPECT_FALSE(up.IsRunning());
    platform::Object::DestroyImmediate(parent);
    pump.Step(2);
  }
  // The castle stands at level 1. Asking for 2 above gave the routine work to do, while asking for
  // 1 is already met and ends inside Start.
  platform::RoutineHandle done = Start(host->RoutineBuildingUpgrade(TutorialCallId("Upgrade.CASTLE"), "CASTLE", 1, "", ""));
  EXPECT_FALSE(done.IsRunning()) << "already at the level";
  EXPECT_EQ(Focused(), "");
}

TEST_F(TutorialRoutinesTest, HireUnitsSetsTheSliderToTenBeforeTheHireButton) {
  AddBuilding(50, "foodfarm", 5, 5, 1);
  Button("TRAINING");
  platform::RectTransform* panelRect = platform::ui::CreateRect("HirePanel", host->uiCanvas->transform());
  panelRect->gameObject()->AddComponent<UI_Template_HireTroop>();
  Button("TRAIN_archer", panelRect);
  platform::RectTransform* sliderRect = platform::ui::CreateRect("Slider", panelRect);
  auto* slider = sliderRect->gameObject()->AddComponent<UnnotifiyableSlider>();
  // A maximum of 50 leaves room for the 10 that the routine sets, so the value checked below is
  // not the result of clamping.
  slider->SetMaxValue(50.0f);
  KeyedButton* hire = Button("HIRE_archer");

  platform::RoutineHandle units = Start(host->RoutineHireUnits(TutorialCallId("HireUnits"), "foodfarm", "archer"));
  Signal("foodfarm.click");
  pump.Step();
  EXPECT_EQ(Focused(), "TRAININGButton");
  Signal("TRAINING.click");
  // The pause after the training click is bracketed: nothing is lit at 0.9 seconds, and the
  // troop's button is lit at 0.9 + 0.2 = 1.1.
  pump.StepSeconds(0.9);
  EXPECT_EQ(Focused(), "") << "a second of game time before the troop";
  pump.StepSeconds(0.2);
  EXPECT_EQ(Focused(), "TRAIN_archerButton");
  Signal("TRAIN_archer.click");
  pump.Step();
  // The amount is set once the troop is chosen and before the hire click, so the player finds it
  // ready.
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  EXPECT_EQ(Focused(), Name(hire));
  Signal("HIRE_archer.click");
  pump.Step();
  EXPECT_FALSE(units.IsRunning());
}

TEST_F(TutorialRoutinesTest, ArmySelectLiftsTheOwnArmyUntilItsClick) {
  // This runs before an army is added, to show that the step logs and ends instead of waiting for
  // one to appear.
  platform::RoutineHandle none = Start(host->RoutineArmySelect(TutorialCallId("ArmySelect")));
  EXPECT_FALSE(none.IsRunning());
  EXPECT_TRUE(log.Contains("RoutineArmySelect: no owned army model"));

  CityCombatEntityArmy* army = AddArmy(7, 4, 4);
  platform::RoutineHandle select = Start(host->RoutineArmySelect(TutorialCallId("ArmySelect")));
  EXPECT_EQ(Focused(), army->gameObject()->name());
  // The signal carries the army's number. Army 7 is lit, so 8 must leave the wait running.
  Signal("combatEntity.8.click");
  pump.Step();
  EXPECT_TRUE(select.IsRunning()) << "another army's click";
  Signal("combatEntity.7.click");
  pump.Step();
  EXPECT_FALSE(select.IsRunning());
  EXPECT_EQ(Focused(), "");
}

TEST_F(TutorialRoutinesTest, ANewerArmyStepEndsTheOlderWaitAndKeepsItsOwnHighlight) {
  CityCombatEntityArmy* army = AddArmy(7, 4, 4);
  KeyedButton* range = Button("ARMY_ATTACK_RANGE");
  platform::RoutineHandle select = Start(host->RoutineArmySelect(TutorialCallId("ArmySelect")));
  ASSERT_EQ(Focused(), army->gameObject()->name());
  // Both routines run for a moment: the new one has taken the focus inside Start, and the older
  // one learns that it is superseded at the next step.
  platform::RoutineHandle setRange = Start(host->RoutineArmySetRange(TutorialCallId("ArmySetRange.FAR"), "FAR"));
  EXPECT_EQ(Focused(), Name(range));
  pump.Step();
  EXPECT_FALSE(select.IsRunning()) << "superseded at its next check";
  EXPECT_TRUE(setRange.IsRunning());
  EXPECT_EQ(Focused(), Name(range)) << "the older step leaves the newer highlight";

  // No click is raised. The routine reads the range from the army's model, so a change from
  // elsewhere ends it as well.
  army->armyModel()->range = std::string("FAR");
  pump.Step();
  EXPECT_FALSE(setRange.IsRunning()) << "the wanted range has come";
  platform::RoutineHandle again = Start(host->RoutineArmySetRange(TutorialCallId("ArmySetRange.FAR"), "FAR"));
  EXPECT_FALSE(again.IsRunning()) << "already wanted: ends at once";
  EXPECT_TRUE(log.Contains("no GUI") == false);
}

TEST_F(TutorialRoutinesTest, TheAggressionStepLogsAsArmySetHold) {
  // No army is added, so the step ends inside Start.
  platform::RoutineHandle hold = Start(host->RoutineArmySetAggression(TutorialCallId("ArmySetAggression.HOLD"), "HOLD"));
  EXPECT_FALSE(hold.IsRunning());
  EXPECT_TRUE(log.Contains("ArmySetHold: no owned army model"));
}

TEST_F(TutorialRoutinesTest, TheJobStepClearsTheTapFlagOnEveryExit) {
  enum class Exit { NoBuilding, Finished, Superseded, HostGone };
  // HostGone has to stay last, because it destroys the host that the other passes start their
  // routines on.
  for (Exit exit : {Exit::NoBuilding, Exit::Finished, Exit::Superseded, Exit::HostGone}) {
    SCOPED_TRACE(static_cast<int>(exit));
    // The army numbers run from 1 to 4, one for each pass.
    CityCombatEntityArmy* army = AddArmy(static_cast<std::int32_t>(exit) + 1, 4, 4);
    ASSERT_NE(army, nullptr);
    // The city has a castle but no wall, so "wall" makes the building lookup run out of time.
    const std::string kind = exit == Exit::NoBuilding ? "wall" : "CASTLE";
    KeyedButton* job = Button("JOB_TRAIN");
    platform::RoutineHandle step = Start(host->RoutineBuildingJob(TutorialCallId("BuildingJob"), kind, "JOB_TRAIN"));
    EXPECT_TRUE(The::flagManager().IsActiveFlag("TAP_DOWN"));
    switch (exit) {
      case Exit::NoBuilding:
        // 8.2 seconds is just past the lookup's limit of about 8.
        pump.StepSeconds(8.2);
        EXPECT_TRUE(log.Contains("WaitGetBuilding: no building with type 'wall'"));
        break;
      case Exit::Finished:
        Signal("CASTLE.click");
        pump.Step();
        EXPECT_EQ(Focused(), Name(job));
        Signal("JOB_TRAIN.click");
        pump.Step();
        break;
      case Exit::Superseded:
        // The job step obeys the superseding rule too: starting a newer army step is enough to end
        // it, with no signal of its own.
        Start(host->RoutineArmySetRange(TutorialCallId("ArmySetRange.FAR"), "FAR"));
        pump.Step(2);
        break;
      case Exit::HostGone:
        // The flag is checked with no pump step after this, so it has to be cleared by the
        // stopping of the routine itself and cannot wait for another frame.
        platform::Object::DestroyImmediate(host->gameObject());
        break;
    }
    EXPECT_FALSE(step.IsRunning());
    EXPECT_FALSE(The::flagManager().IsActiveFlag("TAP_DOWN"));
    // The cleanup below uses the host, which is gone after this exit.
    if (exit == Exit::HostGone) break;
    // The superseding pass started a second routine, and the button and the army would be found by
    // the next pass, so what a pass leaves behind is removed before the next begins.
    host->StopAllCoroutines();
    platform::Object::DestroyImmediate(job->gameObject());
    platform::Object::DestroyImmediate(army->gameObject());
    pump.Step(2);
  }
}

}  // namespace
