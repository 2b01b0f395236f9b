// The city's starting state: selecting a building (punch, menu, a second selection ignored), a pending
// default button sending its job instead, job clicks without a context, obstacles and nothing ignored;
// the tap on what lies under it (menu buttons, own, enemy and allied armies, own and foreign buildings,
// bare ground) and the army menu's handlers; and the camera flight's three ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/ArmyCountInfoPanel.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGuiStates.h"
#include "city/GuiStateCityDefault.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityModel.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/ids/ModelIds.h"
#include "platform/render/ValueAnimation.h"
#include "city/RaycastHitResults.h"
#include "social/UIActivityLog.h"
#include "tutorials/FocusManager.h"
#include "tests/support/FocusTargets.h"
#include "tests/data/WireForms.h"
#include "tests/presentation/GuiServerFixture.h"
#include "tests/presentation/SelectionMenuFixture.h"
#include "tests/support/LogCapture.h"

using platform::Vector3;

namespace {

// Runs the starting state against a local server and a full selection scene. Helpers make
// buildings, armies and cells directly and put them into a hand-made pick, which the tests pass to
// TapOn in place of a real ray cast. Results are read from the two menu rings, the static
// selections, the puff counter and the requests the server received. The statics are shared by all
// tests, so SetUp and TearDown both reset them.
class GuiStateCityDefaultTest : public gui_test::GuiServerTest, public selection_test::SelectionSceneParts {
 protected:
  void SetUp() override {
    GuiServerTest::SetUp();
    // The answer is scripted before any building exists, because tests that send a job wait in
    // AwaitAnswered for the reply.
    fixture.server().Script("rest/ui/jobClick", localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    hub = std::make_unique<asset_test::AssetHub>(Database());
    Build(true);
    // These resets follow Build, so they also wipe whatever the waking view left in the statics.
    GuiStateCityDefault::ResetForTesting();
    GuiStateCityArmySelected::ResetForTesting();
    UIActivityLog::ResetForTesting();
    SetCityOwner(AttitudeKind::Owner);
    // The view woke before the menu existed: enter the state again now that it does.
    view->SetGuiState(std::make_shared<GuiStateCityDefault>());
    // Tests tap through this pointer. Once a test enters a new state it must fetch that one from
    // the view, since this one is no longer current.
    state = GuiStateCityDefault::GetState();
    // Each instance made from the template raises the counter, so Puffs() tells how many puffs a
    // tap produced.
    platform::Template::Register("TestPuff", [] {
      ++Puffs();
      return platform::GameObject::Create("Puff");
    });
    // The counter is a function static that keeps its value from the previous test.
    Puffs() = 0;
    auto* puff = platform::GameObject::Create("PuffPlayer")->AddComponent<Selection_Puff>();
    puff->_template = platform::Template("TestPuff");
    platform::Template::Register("TestInfoPanel", [] {
      platform::GameObject* root = platform::GameObject::Create<platform::RectTransform>("InfoPanel");
      root->AddComponent<ArmyCountInfoPanel>();
      return root;
    });
  }
  void TearDown() override {
    // The statics are cleared first, then the hub goes before the base tear-down, the reverse of
    // the order in SetUp.
    GuiStateCityDefault::ResetForTesting();
    GuiStateCityArmySelected::ResetForTesting();
    UIActivityLog::ResetForTesting();
    GuiState::ResetInputControllerForTesting();
    hub.reset();
    GuiServerTest::TearDown();
  }
  // A foodfarm: its jobs are HARVEST and UPGRADE.
  CityObjectBuilding* Building(int64_t id) {
    platform::GameObject* object = platform::GameObject::Create("Building" + std::to_string(id));
    auto* building = object->AddComponent<CityObjectBuilding>();
    building->_model = std::make_shared<CityBuildingModel>();
    auto modelId = std::make_shared<BuildingModelId>();
    // This id comes back in the body of a job click, where JobBody builds the expected text from
    // the same number.
    modelId->buildingId = id;
    building->_model->modelId = modelId;
    building->_model->type = "foodfarm";
    building->_model->level = 1;
    return building;
  }
  // A function static, so the template's lambda can reach it without capturing the fixture.
  static int& Puffs() {
    static int count = 0;
    return count;
  }
  // Replaces the view's whole city model with one that carries nothing but the owner's attitude,
  // which decides whether a tapped building counts as the player's own.
  void SetCityOwner(AttitudeKind owner) {
    auto city = std::make_shared<CityModel>();
    city->ownerAttitude = owner;
    view->SetModelForTesting(city);
  }
  // An army view of the attitude, named by its presentation.
  AbstractCombatEntity* Army(int64_t id, AttitudeKind attitude, const std::string& name = "Black Wolf Riders") {
    auto* army = platform::GameObject::Create("Army" + std::to_string(id))->AddComponent<CityCombatEntityArmy>();
    auto model = std::make_shared<CombatEntityArmy>();
    auto modelId = std::make_shared<CombatEntityArmyId>();
    modelId->armyId = static_cast<std::int32_t>(id);
    model->modelId = modelId;
    model->attitude = attitude;
    model->presentation = std::make_shared<CombatEntityPresentation>();
    // The name matters in the menu for two armies, where a button shows the initials: "Black Wolf
    // Riders" gives "BWR".
    model->presentation->name = name;
    army->_model = model;
    army->_data = model;
    return army;
  }
  CityCell* Cell() {
    auto* cell = platform::GameObject::Create("Cell")->AddComponent<CityCell>();
    // Without a template the cell would have nothing to build its army count panel from when an
    // enemy or allied army is tapped.
    cell->_infoPanelTemplate = platform::Template("TestInfoPanel");
    return cell;
  }
  // A pick of what the test puts under the tap, on one cell.
  std::shared_ptr<RaycastHitResults> Pick(CityCell* cell, const std::vector<AbstractCombatEntity*>& armies,
                                          const std::vector<CityObjectBuilding*>& buildings) {
    // Starts from an empty list of ray hits and is filled by hand, so the result does not depend
    // on cameras or colliders.
    auto pick = std::make_shared<RaycastHitResults>(std::vector<platform::RaycastHit>{});
    if (cell != nullptr) pick->Add(cell);
    pick->Add(armies);
    for (CityObjectBuilding* building : buildings) pick->Add(building);
    // Without a cell there is no position to take, so the point falls back to the origin.
    pick->point = cell != nullptr ? cell->transform()->position() : Vector3::zero;
    return pick;
  }
  // A ring's buttons: "#" + the job id of a job button, else the title.
  static std::vector<std::string> Titles(const SelectionButtonsPacker* ring) {
    std::vector<std::string> titles;
    for (const auto& button : ring->buttons) {
      // Slots whose button is gone or has no data are skipped, so the list can be shorter than the
      // ring.
      if (button.get() == nullptr || !button->data()) continue;
      const SelectionButtonData& data = *button->data();
      titles.push_back(data.jobId ? "#" + *data.jobId : data.title.value_or("<none>"));
    }
    return titles;
  }
  static std::string Command(const std::string& command) {
    return AppService::GetSelectionButtonTitle(command).value_or("<none>");
  }
  std::string JobBody(const std::string& job, int64_t id) {
    return wire_test::Printed(R"({"jobId":")" + job + R"(","modelId":{"_t":"BuildingModelId","buildingId":)" +
                              std::to_string(id) + "}}");
  }

  // The taps at (960, 540) in the tests below are the centre of this 1920 by 1080 screen.
  platform::HeadlessBackend backend{platform::BackendOptions{1920, 1080}};
  std::unique_ptr<asset_test::AssetHub> hub;
  std::shared_ptr<GuiStateCityDefault> state;
};

}  // namespace

TEST_F(GuiStateCityDefaultTest, SelectingABuildingPunchesItAndOpensItsJobMenuOnce) {
  ASSERT_EQ(view->guiState(), state);
  CityObjectBuilding* farm = Building(1);
  GuiStateCityDefault::SelectBuilding(farm);
  EXPECT_TRUE(GuiStateCityDefault::IsBuildingSelected(farm));
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_EQ(lower->buttons.size(), 2u);
  EXPECT_EQ(menu->currentBuilding.get(), farm);
  // A few frames bring the punch under way, so the scale must differ from one by now.
  pump.Step(5);
  EXPECT_NE(farm->transform()->localScale(), Vector3::one) << "the punch runs";

  // A second selection of the same building does nothing; selecting it anew after a stop leaves no trace.
  SelectionButton* first = lower->buttons[0].get();
  GuiStateCityDefault::SelectBuilding(farm);
  // The same button object shows that the menu was left alone; a rebuilt menu would hold a new
  // one.
  EXPECT_EQ(lower->buttons[0].get(), first);
  GuiStateCityDefault::DeselectBuilding();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(GuiStateCityDefault::selectedBuilding(), nullptr);
  GuiStateCityDefault::SelectBuilding(farm);
  // Deselecting two frames in cuts the punch short. If the next punch took the scale of that
  // moment as its base, the building would end slightly off its size, which the exact comparison
  // after one second would reveal.
  pump.Step(2);
  GuiStateCityDefault::DeselectBuilding();
  GuiStateCityDefault::SelectBuilding(farm);
  pump.StepSeconds(1.0);
  EXPECT_EQ(farm->transform()->localScale(), Vector3::one) << "ends exactly on its size";
}

TEST_F(GuiStateCityDefaultTest, AJobButtonSendsItsJobWithoutContextAndACommandSendsNothing) {
  CityObjectBuilding* farm = Building(3);
  GuiStateCityDefault::SelectBuilding(farm);
  ASSERT_EQ(lower->buttons.size(), 2u);
  menu->ClickButton(lower->buttons[0].get());
  ASSERT_TRUE(AwaitAnswered(1));
  // This menu is opened directly and not by a tap on armies, so there is no pick for the command
  // to act on.
  auto items = std::vector<SelectionButtonDataPtr>{Data("SELECT_ALL_ARMIES")};
  std::vector<SelectionButton*> made = menu->Open(Vector3::zero, &items, nullptr);
  menu->ClickButton(made[0]);
  // A request that should not happen cannot be awaited, so the loop runs for 150 ms to let a stray
  // one arrive. Only the HARVEST click from before may then be in the list.
  testing_support::LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(150));
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/rest/ui/jobClick");
  EXPECT_EQ(sent[0].BodyText(), JobBody("HARVEST", 3));
}

TEST_F(GuiStateCityDefaultTest, APendingDefaultButtonSendsItsJobInsteadOfSelecting) {
  CityObjectBuilding* farm = Building(4);
  auto service = std::make_shared<JobButtonDetails>("COLLECT");
  // With a service pending on the building, the selection call sends COLLECT and neither selects
  // nor opens the menu.
  defaults->AddOrRefreshBuilding(farm, service);
  GuiStateCityDefault::SelectBuilding(farm);
  EXPECT_EQ(GuiStateCityDefault::selectedBuilding(), nullptr);
  EXPECT_EQ(defaults->GetBuildingService(farm), nullptr) << "the button is used up";
  EXPECT_FALSE(menu->IsOpen());
  ASSERT_TRUE(AwaitAnswered(1));
  EXPECT_EQ(Sent()[0].BodyText(), JobBody("COLLECT", 4));

  // The next selection opens the menu as usual.
  GuiStateCityDefault::SelectBuilding(farm);
  EXPECT_TRUE(GuiStateCityDefault::IsBuildingSelected(farm));
}

TEST_F(GuiStateCityDefaultTest, NothingOrAnObstacleIsNotSelected) {
  testing_support::LogCapture log;
  GuiStateCityDefault::SelectBuilding(nullptr);
  auto* rock = platform::GameObject::Create("Rock")->AddComponent<CityObjectObstacle>();
  GuiStateCityDefault::SelectBuilding(rock);
  // The null and the obstacle end on the same path, one log line each, which makes two.
  EXPECT_EQ(selection_test::CountLines(log, "Select building is null skipping.."), 2);
  EXPECT_EQ(GuiStateCityDefault::selectedBuilding(), nullptr);
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(GuiStateCityDefaultTest, ACameraFlightEndsOnArrivalWithoutTargetOrOnAPressOutsideTheInterface) {
  Vector3 target = AppService::GetWorldPosition() + Vector3(4, 0, 2);
  GuiStateFollowTarget::SetTarget(target);
  auto flight = std::dynamic_pointer_cast<GuiStateFollowTarget>(view->guiState());
  ASSERT_NE(flight, nullptr);
  pump.Step();
  float left = Vector3::Distance(AppService::GetWorldPosition(), target);
  // The way is the length of (4, 0, 2), about 4.472. One frame of 1/60 s covers 6/60, a tenth of
  // it, so about 4.025 is left.
  EXPECT_NEAR(left, Vector3::Distance(Vector3(), Vector3(4, 0, 2)) * (1.0f - 6.0f / 60.0f), 1e-3f)
      << "covers six times the frame time of the way";
  // The limit of 600 frames turns a flight that never lands into a failed check instead of an
  // endless loop. At a tenth of the remaining way per frame, 4.472 drops below 0.02 after about 52
  // frames, so the limit leaves ample room.
  for (int i = 0; i < 600 && std::dynamic_pointer_cast<GuiStateFollowTarget>(view->guiState()); ++i) pump.Step();
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr) << "arrived";
  EXPECT_LE(Vector3::Distance(AppService::GetWorldPosition(), target), 0.02f);

  GuiStateFollowTarget::SetTarget(target + Vector3(10, 0, 0));
  auto pressed = std::dynamic_pointer_cast<GuiStateFollowTarget>(view->guiState());
  ASSERT_NE(pressed, nullptr);
  // The press alone must end the flight: no frame is stepped before the checks, and the target is
  // still about ten units away.
  pressed->PointerDown({100, 100});
  EXPECT_FALSE(pressed->ContainsTarget());
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr) << "a press outside the UI";

  // The cast gives the null a definite pointer type for the constructor. The state is entered
  // without a target and gives way to the starting state within the one frame stepped below.
  auto empty = std::make_shared<GuiStateFollowTarget>(static_cast<platform::Transform*>(nullptr));
  view->SetGuiState(empty);
  pump.Step();
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr) << "no target";
}

namespace {

// One row of the tap table: what lies on the cell and who owns the city, then everything the tap
// is expected to leave behind.
struct TapCase {
  const char* name;
  // Number of own armies on the cell; at most three, because the test has three names to give out.
  int owned;
  AttitudeKind other;  // an army of another attitude on the cell; None for none
  bool building;
  AttitudeKind cityOwner;
  std::vector<std::string> upper;  // titles; "@" + command for a command's title
  // "%building" stands for the building's own title, which is known only once the row's building
  // has been made.
  std::vector<std::string> lower;
  bool armyState;
  int selectedArmies;
  bool unitsInfo;
  // A puff is expected only where the tap found nothing to act on, which includes a building in a
  // foreign city.
  int puffs;
  bool buildingSelected;
};

}  // namespace

// The rows together show which thing wins. Own armies come first: a single one is selected at
// once, two get a button each beside the select-all button, and three get only the two commands. A
// building under them is offered in the lower ring. Without own armies, an enemy or allied one
// shows the count panel, even on a building. Then comes an own building, and whatever is left
// gives a puff.
TEST_F(GuiStateCityDefaultTest, ATapActsOnWhatLiesUnderIt) {
  const AttitudeKind own = AttitudeKind::Owner;
  const AttitudeKind none = AttitudeKind::None;
  const AttitudeKind foreign = AttitudeKind::Enemy;
  const std::vector<TapCase> cases = {
      {"bare ground", 0, none, false, own, {}, {}, false, 0, false, 1, false},
      {"own building", 0, none, true, own, {}, {"#HARVEST", "#UPGRADE"}, false, 0, false, 0, true},
      {"foreign building", 0, none, true, foreign, {}, {}, false, 0, false, 1, false},
      {"enemy army", 0, AttitudeKind::Enemy, false, own, {}, {}, false, 0, true, 0, false},
      {"allied army on a building", 0, AttitudeKind::Ally, true, own, {}, {}, false, 0, true, 0, false},
      {"one own army", 1, none, false, own, {}, {}, true, 1, false, 0, false},
      {"one own army on a building", 1, none, true, own, {}, {"%building"}, true, 1, false, 0, false},
      {"two own armies", 2, AttitudeKind::Enemy, false, foreign, {"@SELECT_ALL_ARMIES", "BWR", "GL"}, {}, false, 0,
       false, 0, false},
      {"three own armies on a building", 3, none, true, own, {"@SELECT_ALL_ARMIES", "@SELECT_MULTI_ARMIES"},
       {"%building"}, false, 0, false, 0, false},
  };
  // Counts on across all rows, for armies and buildings alike, so no id comes up twice and nothing
  // from an earlier row can be mistaken for the current one.
  int64_t next = 10;
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetCityOwner(c.cityOwner);
    // Entering the state anew clears the army selection of the row before, so the expected counts
    // start from zero.
    view->SetGuiState(std::make_shared<GuiStateCityDefault>());
    auto tapped = std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState());
    ASSERT_NE(tapped, nullptr);
    Puffs() = 0;
    CityCell* cell = Cell();
    std::vector<AbstractCombatEntity*> armies;
    const char* names[] = {"Black Wolf Riders", "Grey Lances", "Red Company"};
    for (int i = 0; i < c.owned; ++i) armies.push_back(Army(++next, own, names[i]));
    // The other army keeps the default name, which never shows up in the expected titles: only own
    // armies get buttons.
    if (c.other != none) armies.push_back(Army(++next, c.other));
    std::vector<CityObjectBuilding*> buildings;
    if (c.building) buildings.push_back(Building(++next));

    tapped->TapOn(Pick(cell, armies, buildings), {960, 540});

    std::vector<std::string> upper = c.upper;
    std::vector<std::string> lower = c.lower;
    // Works through pointers so that the placeholders are replaced in the two local lists
    // themselves. These locals hide the fixture's rings of the same name, hence the this-> in the
    // comparisons below.
    for (auto* ring : {&upper, &lower}) {
      for (std::string& title : *ring) {
        if (title.starts_with("@")) title = Command(title.substr(1));
        // Reads the first building, so a row may use this placeholder only if its building flag is
        // set.
        if (title == "%building") title = buildings[0]->selectionTitle();
      }
    }
    EXPECT_EQ(Titles(this->upper), upper);
    EXPECT_EQ(Titles(this->lower), lower);
    EXPECT_EQ(std::dynamic_pointer_cast<GuiStateCityArmySelected>(view->guiState()) != nullptr, c.armyState);
    EXPECT_EQ(GuiStateCityArmySelected::selectedArmies().size(), static_cast<std::size_t>(c.selectedArmies));
    // A panel that was never made and one that is hidden both count as not shown.
    EXPECT_EQ(cell->infoPanel() != nullptr && cell->infoPanel()->gameObject()->activeSelf(), c.unitsInfo);
    EXPECT_EQ(Puffs(), c.puffs);
    EXPECT_EQ(GuiStateCityDefault::selectedBuilding() != nullptr, c.buildingSelected);
    // Only rows that expect buttons are checked. An army menu needs its pick later, when one of
    // its buttons is clicked, while the job menu of a selected building leaves none behind.
    if (!c.upper.empty() || !c.lower.empty()) {
      EXPECT_EQ(tapped->hit() != nullptr, !c.buildingSelected) << "an army menu keeps its pick";
    }
  }
}

TEST_F(GuiStateCityDefaultTest, ASecondTapOnTheSelectedBuildingDeselectsItAndAPendingDefaultButtonSendsItsJob) {
  CityObjectBuilding* farm = Building(20);
  CityCell* cell = Cell();
  state->TapOn(Pick(cell, {}, {farm}), {960, 540});
  EXPECT_TRUE(GuiStateCityDefault::IsBuildingSelected(farm));
  EXPECT_TRUE(menu->IsOpen());
  // A new pick with the same building: the tap is recognised by what it hits, and now deselects.
  state->TapOn(Pick(cell, {}, {farm}), {960, 540});
  EXPECT_EQ(GuiStateCityDefault::selectedBuilding(), nullptr);
  EXPECT_FALSE(menu->IsOpen());
  // Neither tap was on bare ground, so closing the menu this way gives no puff.
  EXPECT_EQ(Puffs(), 0);
  state->TapOn(Pick(cell, {}, {farm}), {960, 540});
  EXPECT_TRUE(GuiStateCityDefault::IsBuildingSelected(farm)) << "the third tap selects it again";

  // Another building moves the selection; with a pending default button its job goes out instead.
  CityObjectBuilding* mill = Building(21);
  defaults->AddOrRefreshBuilding(mill, std::make_shared<JobButtonDetails>("COLLECT"));
  state->TapOn(Pick(Cell(), {}, {mill}), {960, 540});
  // The farm was selected before this tap. It is dropped although the mill, whose job was sent
  // instead, does not take its place.
  EXPECT_EQ(GuiStateCityDefault::selectedBuilding(), nullptr);
  ASSERT_TRUE(AwaitAnswered(1));
  EXPECT_EQ(Sent()[0].BodyText(), JobBody("COLLECT", 21));
}

TEST_F(GuiStateCityDefaultTest, TheSamePickStepsTheAutoSelectorInsteadOfRebuildingTheMenu) {
  CityCell* cell = Cell();
  std::vector<AbstractCombatEntity*> armies = {Army(1, AttitudeKind::Owner), Army(2, AttitudeKind::Owner)};
  state->TapOn(Pick(cell, armies, {}), {960, 540});
  // Select-all plus one button for each of the two armies.
  ASSERT_EQ(upper->buttons.size(), 3u);
  pump.Step();
  ASSERT_EQ(selector->target(), upper->buttons[0].get()) << "the auto-selector starts on the first button";
  SelectionButton* first = upper->buttons[0].get();

  // The pick is a new object with the same cell and armies, so sameness goes by content and not by
  // pointer. The selector moves from button 0 to button 1.
  state->TapOn(Pick(cell, armies, {}), {960, 540});
  EXPECT_EQ(upper->buttons[0].get(), first) << "not rebuilt";
  EXPECT_EQ(selector->target(), upper->buttons[1].get());

  // Another pick opens a fresh menu.
  state->TapOn(Pick(cell, {armies[0], armies[1], Army(3, AttitudeKind::Owner)}, {}), {960, 540});
  // With three armies the single buttons give way to the two commands, so the ring shrinks from
  // three to two.
  ASSERT_EQ(upper->buttons.size(), 2u);
  EXPECT_NE(upper->buttons[0].get(), first);
}

TEST_F(GuiStateCityDefaultTest, TheArmyMenuSelectsAllLivingArmiesOneArmyOrOffersThemToTheActivityLog) {
  CityCell* cell = Cell();
  std::vector<AbstractCombatEntity*> three = {Army(1, AttitudeKind::Owner), Army(2, AttitudeKind::Owner),
                                              Army(3, AttitudeKind::Owner)};
  state->TapOn(Pick(cell, three, {}), {960, 540});
  ASSERT_EQ(upper->buttons.size(), 2u);
  // With three armies, button 0 selects all and button 1 is the multi-army command, which hands
  // them to the activity log.
  menu->ClickButton(upper->buttons[1].get());
  EXPECT_EQ(UIActivityLog::activations(), 1);
  EXPECT_EQ(UIActivityLog::activatedArmies().size(), 3u);
  EXPECT_FALSE(menu->IsOpen());

  // The click closed the menu, so the same armies have to be tapped again to bring it back.
  state->TapOn(Pick(cell, three, {}), {960, 540});
  // The army dies while the menu is open and the pick behind it still lists it, so the handler has
  // to pass over it when the button is clicked.
  platform::Object::DestroyImmediate(three[1]->gameObject());
  menu->ClickButton(upper->buttons[0].get());
  auto armyState = std::dynamic_pointer_cast<GuiStateCityArmySelected>(view->guiState());
  ASSERT_NE(armyState, nullptr);
  const auto& selected = GuiStateCityArmySelected::selectedArmies();
  ASSERT_EQ(selected.size(), 2u) << "a destroyed view is left out";
  EXPECT_EQ(selected[0].get(), three[0]);
  EXPECT_EQ(selected[1].get(), three[2]);
  EXPECT_FALSE(menu->IsOpen());

  // With two armies, an army's own button selects it alone.
  view->SetGuiState(std::make_shared<GuiStateCityDefault>());
  // The view now holds another state object than the fixture's, so the tap goes to this one.
  auto fresh = std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState());
  EXPECT_TRUE(GuiStateCityArmySelected::selectedArmies().empty()) << "entering the state clears the selection";
  fresh->TapOn(Pick(cell, {three[0], three[2]}, {}), {960, 540});
  ASSERT_EQ(upper->buttons.size(), 3u);
  // Button 0 selects all, 1 is the first army and 2 the second of this pick, which is three[2].
  menu->ClickButton(upper->buttons[2].get());
  ASSERT_EQ(GuiStateCityArmySelected::selectedArmies().size(), 1u);
  EXPECT_EQ(GuiStateCityArmySelected::selectedArmies()[0].get(), three[2]);
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(GuiStateCityDefaultTest, TheBuildingButtonUnderArmiesSelectsTheBuildingAndAMenuButtonUnderTheTapIsClicked) {
  CityObjectBuilding* farm = Building(30);
  CityCell* cell = Cell();
  std::vector<AbstractCombatEntity*> two = {Army(1, AttitudeKind::Owner), Army(2, AttitudeKind::Owner)};
  state->TapOn(Pick(cell, two, {farm}), {960, 540});
  // The armies take the upper ring and the building gets a single button below. Lying under armies
  // does not select it yet.
  ASSERT_EQ(lower->buttons.size(), 1u);
  EXPECT_EQ(GuiStateCityDefault::selectedBuilding(), nullptr);

  // The button lies under a tap: the tap clicks it.
  auto pick = std::make_shared<RaycastHitResults>(std::vector<platform::RaycastHit>{});
  // The pick holds nothing but the menu button, as if the tap had landed on it.
  pick->Add(lower->buttons[0].get());
  state->TapOn(pick, {960, 540});
  EXPECT_TRUE(GuiStateCityDefault::IsBuildingSelected(farm));
  // The click replaced the single building button with the two jobs of the foodfarm.
  ASSERT_EQ(lower->buttons.size(), 2u) << "the building's own job menu";
}

TEST_F(GuiStateCityDefaultTest, AFocusedMenuStaysOpenOnATapElsewhere) {
  CityObjectBuilding* farm = Building(40);
  GuiStateCityDefault::SelectBuilding(farm);
  ASSERT_TRUE(menu->IsOpen());
  auto* focus = platform::GameObject::Create("Focus")->AddComponent<Tutorials::FocusManager>();
  // The focus lies on a button inside the open menu, which is what keeps the menu from closing.
  auto target = std::make_shared<Tutorials::FocusTargetRectTransform>(
      Tutorials::TutorialCallId("Test"), lower->buttons[0]->rectTransform(), 15);
  focus->Focus(target, true);
  // On its own, a tap on bare ground closes the menu, deselects the building and puffs. None of
  // the three may happen while the focus holds.
  state->TapOn(Pick(Cell(), {}, {}), {960, 540});
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(Puffs(), 0);
  EXPECT_TRUE(GuiStateCityDefault::IsBuildingSelected(farm));
  // Lifts the focus through the same target object; the identical tap below then has its full
  // effect.
  focus->UnFocus(target);
  state->TapOn(Pick(Cell(), {}, {}), {960, 540});
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(Puffs(), 1);
  EXPECT_EQ(GuiStateCityDefault::selectedBuilding(), nullptr);
}
