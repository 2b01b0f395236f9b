// The army state's order menu and the path-drawing state, in the City scene with the scripted local server
// behind the server manager: which buttons the upper ring offers for what lies under the tap, the orders'
// bodies at the server, the drawn path's steps, and the selection buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/combat/ArmyPathRenderer.h"
#include "city/CityGuiStates.h"
#include "city/GuiPanelSelectArmyById.h"
#include "city/GuiStateCityDefault.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CombatModel.h"
#include "foundation/core/The.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"
#include "city/RaycastHitResults.h"
#include "city/PopupMultiSelection.h"
#include "presentation/selection/SelectionButtonData.h"
#include "presentation/selection/SelectionButtons.h"
#include "server/FlagManager.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/city/combat/CombatFixture.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using combat_test::Army;
using combat_test::ArmyId;

// Each test gets a city from the combat fixture, a local server with a scripted answer behind the
// server manager, and the shared selection menu. Tests put armies on cells, build a pick by hand,
// pass it to the current army state, then read the ring or the body that reached the server.
class ArmyOrdersMenu : public combat_test::CombatTest {
 protected:
  // The base set-up runs first because the steps after it use the city and the config. The address
  // is written before the Server component is created. A fatal assertion here makes gtest skip the
  // test body, so tests can use the menu without checking it again.
  void SetUp() override {
    combat_test::CombatTest::SetUp();
    // The selected armies are reached through static functions, so a selection left by an earlier
    // test in the same process would otherwise show up in this one.
    GuiStateCityArmySelected::ResetForTesting();
    RequestSender::ResetForTesting();
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    platform::GameObject* object = platform::GameObject::Create("Server");
    Server::SetInstance(object->AddComponent<Server>());
    object->AddComponent<TaskManagerUpdater>();
    // This is the default answer for the order endpoint: the order is accepted. A test about
    // refusals scripts the same path again with another answer.
    fixture.server().Script("rest/army/order", localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    menu = SelectionButtons::Singleton();
    ASSERT_NE(menu, nullptr);
  }
  // The server and the static state are cleared before the base fixture takes the city down, the
  // reverse of the order in SetUp.
  void TearDown() override {
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    GuiStateCityArmySelected::ResetForTesting();
    combat_test::CombatTest::TearDown();
  }

  // A pick of the cell and what the test puts on it.
  std::shared_ptr<RaycastHitResults> Pick(CityCell* cell, const std::vector<AbstractCombatEntity*>& armies = {},
                                          CityObjectBuilding* building = nullptr) {
    // The pick starts from an empty list of hits, so it holds just what the test adds and does not
    // depend on a camera or on colliders.
    auto pick = std::make_shared<RaycastHitResults>(std::vector<platform::RaycastHit>{});
    // A null cell stands for a tap off the grid: the pick then has no selected cell and its point
    // is left unset. Armies and a building can still be added to it.
    if (cell != nullptr) {
      pick->Add(cell);
      pick->selectedCityCell = cell;
      pick->point = cell->worldPosition();
    }
    pick->Add(armies);
    if (building != nullptr) pick->Add(building);
    return pick;
  }
  // The model is registered first and the view is then looked up by id. Tests use that view both
  // to select the army and to put it into picks.
  AbstractCombatEntity* NewArmy(std::int32_t id, int x, int y, AttitudeKind attitude) {
    Register(Army(id, x, y, attitude));
    return View(id);
  }
  // The cast gives null when the city is in a state of another kind, such as the default state
  // after a cancel. Tests that call through it must first have an army selected.
  std::shared_ptr<GuiStateCityArmySelected> State() const {
    return std::dynamic_pointer_cast<GuiStateCityArmySelected>(city->guiState());
  }
  // The upper ring: "#" + the job id of a job button, else the title.
  std::vector<std::string> Upper() const {
    std::vector<std::string> titles;
    // A closed menu gives an empty list, so a test that must tell a closed ring from an empty one
    // has to ask IsOpen as well.
    if (!menu->IsOpen()) return titles;
    for (const auto& button : menu->_buttonsUpper->buttons) {
      if (button.get() == nullptr || !button->data()) continue;
      const SelectionButtonData& data = *button->data();
      // The job id wins over the title, so a button with both is listed by its job: a button with
      // the job RAID reads "#RAID" whatever its title says.
      titles.push_back(data.jobId ? "#" + *data.jobId : data.title.value_or("<none>"));
    }
    return titles;
  }
  SelectionButton* UpperButton(const std::string& title) const {
    for (const auto& button : menu->_buttonsUpper->buttons) {
      if (button.get() == nullptr || !button->data()) continue;
      const SelectionButtonData& data = *button->data();
      if ((data.jobId ? "#" + *data.jobId : data.title.value_or("")) == title) return button.get();
    }
    return nullptr;
  }
  // Expected titles come from the same lookup by command name that the application offers, so the
  // tests do not depend on the wording or language of the titles.
  static std::string Command(const std::string& command) {
    return AppService::GetSelectionButtonTitle(command).value_or("<none>");
  }
  // Pumps frames until the server has received the given number of requests. The number counts
  // from the start of the test, so the second order of a test waits for 2, not for 1.
  bool AwaitSent(std::size_t count) {
    return testing_support::LocalServerFixture::PumpUntil(pump, [&] { return fixture.server().Requests().size() >= count; });
  }
  // Needs at least one received request, because back() on an empty list is undefined. Tests
  // therefore assert AwaitSent before they read the body.
  std::string LastBody() { return fixture.server().Requests().back().BodyText(); }
  // The printed body without its layout, for finding members in it.
  static std::string Compact(std::string body) {
    // Blanks inside string values go too, not just the layout: {"x": 5, "y": 5} becomes
    // {"x":5,"y":5}, and a text "a b" would become "ab". Expected fragments must be written
    // without blanks.
    std::erase_if(body, [](char c) { return c == '\n' || c == '\t' || c == ' '; });
    return body;
  }
  // A castle whose kind offers the orders, on cell (5, 5).
  CityObjectBuilding* Castle(const std::vector<Wire::Text>& orders) {
    // The setup needs a kind with one level of size 1 by 1, which goes with level 1 in the model
    // below. The building gets no position here; a test ties it to a cell by putting both into one
    // pick.
    auto config = std::make_shared<BuildingConfig>();
    config->buildingKind = std::string("castle");
    auto level = std::make_shared<BuildingLevelConfig>();
    level->size = MapPosition::Create(1, 1);
    config->levels = std::make_shared<std::vector<std::shared_ptr<BuildingLevelConfig>>>(1, level);
    The::buildingsSetup().AddBuildingConfig(config);
    auto* building = platform::GameObject::Create("Castle")->AddComponent<CityObjectBuilding>();
    building->_model = std::make_shared<CityBuildingModel>();
    auto id = std::make_shared<BuildingModelId>();
    id->buildingId = 7;
    building->_model->modelId = id;
    building->_model->type = "castle";
    building->_model->level = 1;
    auto combatModel = std::make_shared<CombatModel>();
    combatModel->orders = Wire::NewMap<std::string, Wire::List<Wire::Text>>();
    // The orders are stored under the kind that the building itself reports, so this comes after
    // the model has its type. Entries may be null, which lets a test check how the menu treats
    // them.
    combatModel->orders->Set(building->GetBuildingKind(), std::make_shared<std::vector<Wire::Text>>(orders));
    city->model()->combat = combatModel;
    return building;
  }

  testing_support::LocalServerFixture fixture;
  // Not owned: this is the shared instance, fetched anew in SetUp for each test.
  SelectionButtons* menu = nullptr;
};

// One tap on cell (3, 3) and the ring it must produce. The owned armies in the city number own +
// elsewhere, plus one for army 30 when firstSelected is false; OneEnemyTwoOwnInCity has 0 + 1 + 1
// = 2.
struct RingCase {
  const char* name;
  int own;             // own armies on the tapped cell (ids 1, 2, ...)
  bool firstSelected;  // the first of them is selected before the tap
  int enemies;         // enemy armies on the cell (ids 11, ...)
  int elsewhere;       // further own armies in the city, on other cells (ids 21, ...)
  std::vector<std::string> upper;  // "@X" for the title of command X, "=n" for own army n's short name
};

class UpperRing : public ArmyOrdersMenu, public testing::WithParamInterface<RingCase> {};

TEST_P(UpperRing, OffersTheOrdersForWhatLiesUnderTheTap) {
  const RingCase& c = GetParam();
  std::vector<AbstractCombatEntity*> onCell;
  // Ids and cells are derived from the index: own armies are 1, 2, ... and enemies 11, 12, ...,
  // together on (3, 3), while those elsewhere start at 21 on (6, 1), (6, 2) and so on. The ranges
  // must not overlap, since views are looked up by id.
  for (int i = 0; i < c.own; ++i) onCell.push_back(NewArmy(1 + i, 3, 3, AttitudeKind::Owner));
  for (int i = 0; i < c.enemies; ++i) onCell.push_back(NewArmy(11 + i, 3, 3, AttitudeKind::Enemy));
  for (int i = 0; i < c.elsewhere; ++i) NewArmy(21 + i, 6, 1 + i, AttitudeKind::Owner);
  // Without a selected army on the cell, army 30 elsewhere is the selected one (and counts as owned).
  if (!c.firstSelected) NewArmy(30, 1, 6, AttitudeKind::Owner);
  // Selecting an army is what puts the city into the army state, so it has to come before State()
  // is asked for. With firstSelected the list must not be empty, so such a case needs own to be at
  // least 1.
  GuiStateCityArmySelected::SelectArmy(c.firstSelected ? onCell.front() : View(30));
  auto state = State();
  ASSERT_NE(state, nullptr);
  state->TapOn(Pick(Cell(3, 3), onCell));
  std::vector<std::string> expected;
  for (const std::string& entry : c.upper) {
    if (entry[0] == '@') {
      expected.push_back(Command(entry.substr(1)));
    } else if (entry[0] == '=') {
      // The name is read from the army's own model: "=2" becomes the short name of army 2, the one
      // on the cell that is not yet selected.
      expected.push_back(View(std::stoi(entry.substr(1)))->model()->presentation->GetShortName());
    } else {
      expected.push_back(entry);
    }
  }
  // The lists are compared in order, so a button in the wrong place fails just as a missing one
  // does.
  EXPECT_EQ(Upper(), expected);
  EXPECT_FALSE(menu->_buttonsLower->buttons.size() > 0) << "no building, no lower ring";
}

// With armies under the tap, SELECT_MULTI_ARMIES appears from three owned armies in the city: 0 +
// 1 + 1 = 2 does not offer it, 0 + 2 + 1 = 3 does. NothingPicked has five owned armies and still
// lacks it. A single unselected own army on the cell is offered by name next to SELECT_ALL_ARMIES;
// with three of them no names appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpperRing,
    testing::Values(
        RingCase{"NothingPicked", 0, false, 0, 4, {"#ADVANCE", "@MOVE", "@CANCEL"}},
        RingCase{"OneEnemyTwoOwnInCity", 0, false, 1, 1, {"#ADVANCE", "@MOVE", "#ATTACK", "@CANCEL"}},
        RingCase{"OneEnemyThreeOwnInCity", 0, false, 1, 2,
                 {"#ADVANCE", "@MOVE", "#ATTACK", "@SELECT_MULTI_ARMIES", "@CANCEL"}},
        RingCase{"TwoOwnFirstSelected", 2, true, 0, 0, {"#ADVANCE", "@MOVE", "@SELECT_ALL_ARMIES", "=2", "@CANCEL"}},
        RingCase{"TwoOwnFirstSelectedMoreInCity", 2, true, 0, 1,
                 {"#ADVANCE", "@MOVE", "@SELECT_ALL_ARMIES", "=2", "@SELECT_MULTI_ARMIES", "@CANCEL"}},
        RingCase{"ThreeOwn", 3, false, 0, 0,
                 {"#ADVANCE", "@MOVE", "@SELECT_ALL_ARMIES", "@SELECT_MULTI_ARMIES", "@CANCEL"}}),
    [](const testing::TestParamInfo<RingCase>& info) { return std::string(info.param.name); });

// Of the three entries for the castle only RAID reaches the ring: the null one is skipped and
// ROBBERY is held back by its flag. The building's orders stand between MOVE and CANCEL.
TEST_F(ArmyOrdersMenu, ABuildingsKindOffersItsOrdersButNullAndDeniedOnes) {
  AbstractCombatEntity* own = NewArmy(1, 1, 1, AttitudeKind::Owner);
  GuiStateCityArmySelected::SelectArmy(own);
  CityObjectBuilding* castle = Castle({std::string("RAID"), std::nullopt, std::string("ROBBERY")});
  // The flag must be set before the tap, because the ring is filled when the tap opens it. Its
  // name contains the order's name, so it blocks this one order and leaves RAID alone.
  The::flagManager().Set("JobBuilding.ROBBERY.deny");
  State()->TapOn(Pick(Cell(5, 5), {}, castle));
  EXPECT_EQ(Upper(), (std::vector<std::string>{"#ADVANCE", Command("MOVE"), "#RAID", Command("CANCEL")}));
  EXPECT_TRUE(log.Contains("Job ROBBERY is denied by flag"));
  ASSERT_EQ(menu->_buttonsLower->buttons.size(), 1u) << "the player's own city: BUILDING_SELECT";

  menu->ClickButton(UpperButton("#RAID"));
  ASSERT_TRUE(AwaitSent(1));
  const std::string body = Compact(LastBody());
  EXPECT_NE(body.find(R"("jobId":"RAID")"), std::string::npos) << body;
  // The castle has no position of its own in this test, so the target comes from the cell of the
  // pick.
  EXPECT_NE(body.find(R"("targetPosition":{"x":5,"y":5})"), std::string::npos) << body;
}

// Army 2 is selected before army 1, so the order of selection differs from the order of ids. The
// body must list 2 and then 1, which a list sorted by id would fail.
TEST_F(ArmyOrdersMenu, AttackTargetsTheFirstEnemyAndMoveCarriesTheSelectionInOrder) {
  AbstractCombatEntity* second = NewArmy(2, 1, 1, AttitudeKind::Owner);
  AbstractCombatEntity* first = NewArmy(1, 1, 2, AttitudeKind::Owner);
  AbstractCombatEntity* enemy = NewArmy(11, 4, 4, AttitudeKind::Enemy);
  GuiStateCityArmySelected::SelectArmy(second);
  GuiStateCityArmySelected::SelectArmy(first);
  State()->TapOn(Pick(Cell(4, 4), {enemy}));
  menu->ClickButton(UpperButton("#ATTACK"));
  ASSERT_TRUE(AwaitSent(1));
  std::string body = Compact(LastBody());
  EXPECT_NE(body.find(R"("jobId":"ATTACK")"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("targetArmy":{"_t":"CombatEntityArmyId","armyId":11})"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("selectedArmies":[{"_t":"CombatEntityArmyId","armyId":2},{"_t":"CombatEntityArmyId","armyId":1}])"),
            std::string::npos)
      << body;
  // A missing path member and an empty one are different bodies: an order from a plain tap has no
  // member at all, while one given from the path state carries the member even when nothing was
  // drawn.
  EXPECT_EQ(body.find(R"("path")"), std::string::npos) << "no path drawn, none sent";

  // The attack leaves the city in the army state with the menu usable again, so a second tap can
  // follow at once without selecting anew.
  State()->TapOn(Pick(Cell(6, 6)));
  menu->ClickButton(UpperButton(Command("MOVE")));
  ASSERT_TRUE(AwaitSent(2));
  body = Compact(LastBody());
  EXPECT_NE(body.find(R"("jobId":"MOVE")"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("targetPosition":{"x":6,"y":6})"), std::string::npos) << body;
}

// The tap on (3, 3) finds a, b and c, of which a is already selected, so b and c are the new ones.
// Taking them replaces the selection: both a and the army away on (6, 6) drop out of it.
TEST_F(ArmyOrdersMenu, CancelReturnsToTheDefaultStateAndSelectAllTakesTheNewArmies) {
  AbstractCombatEntity* a = NewArmy(1, 3, 3, AttitudeKind::Owner);
  AbstractCombatEntity* b = NewArmy(2, 3, 3, AttitudeKind::Owner);
  AbstractCombatEntity* c = NewArmy(3, 3, 3, AttitudeKind::Owner);
  AbstractCombatEntity* away = NewArmy(4, 6, 6, AttitudeKind::Owner);
  GuiStateCityArmySelected::SelectArmy(a);
  GuiStateCityArmySelected::SelectArmy(away);
  State()->TapOn(Pick(Cell(3, 3), {a, b, c}));
  menu->ClickButton(UpperButton(Command("SELECT_ALL_ARMIES")));
  std::vector<AbstractCombatEntity*> selected;
  for (const auto& entry : GuiStateCityArmySelected::selectedArmies()) selected.push_back(entry.get());
  EXPECT_EQ(selected, (std::vector<AbstractCombatEntity*>{b, c})) << "the armies that were not selected when it opened";

  // Choosing an order or a selection ends that menu, so the same pick is tapped again to get a
  // ring with CANCEL in it.
  State()->TapOn(Pick(Cell(3, 3), {a, b, c}));
  menu->ClickButton(UpperButton(Command("CANCEL")));
  EXPECT_TRUE(GuiStateCityArmySelected::selectedArmies().empty());
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(city->guiState()), nullptr);
}

// ---- Drawing a path ----

struct DrawCase {
  const char* name;
  std::vector<int> xs;  // cells (x, 2) met by the finger after the start at (1, 2); -1 is off the grid
  // The expected x values include the start cell, so a finger that returns to it leaves {1} and
  // not an empty list. The list is not read for an abandoned path.
  std::vector<int> path;
  bool abandoned;
};

class DrawPath : public ArmyOrdersMenu, public testing::WithParamInterface<DrawCase> {};

// The path begins with the army's cell (1, 2), and each drag is judged against its end. A drag to
// the last cell changes nothing, one to the cell before the last removes the last, and one to
// another cell is appended. A drag off the grid gives the path up.
TEST_P(DrawPath, CellsJoinAndStepsBackAreTakenBack) {
  const DrawCase& c = GetParam();
  AbstractCombatEntity* own = NewArmy(1, 1, 2, AttitudeKind::Owner);
  GuiStateCityArmySelected::SelectArmy(own);
  State()->PointerDownOn(Pick(Cell(1, 2), {own}), platform::Vector2());
  auto drawing = std::dynamic_pointer_cast<GuiStateCityArmyDrawPath>(city->guiState());
  ASSERT_NE(drawing, nullptr) << "a pointer down on a selected army starts a path";
  // A negative x becomes a pick without a cell, which is how the finger leaves the grid.
  for (int x : c.xs) drawing->DragOn(Pick(x < 0 ? nullptr : Cell(x, 2)));
  if (c.abandoned) {
    // The shared pointer taken above keeps the drawing state alive after the city has left it, so
    // its emptied path can still be read.
    EXPECT_TRUE(drawing->Path().empty());
    EXPECT_EQ(std::dynamic_pointer_cast<GuiStateCityArmyDrawPath>(city->guiState()), nullptr);
    EXPECT_NE(State(), nullptr) << "back in the army state";
    EXPECT_TRUE(ArmyPathRenderer::Singleton()->VirtualElements().empty());
    return;
  }
  std::vector<int> got;
  for (CityCell* cell : drawing->Path()) got.push_back(cell->position()->x);
  EXPECT_EQ(got, c.path);
  // There is one drawn element per step between two cells: three cells need two, and the start
  // alone needs none. The subtraction is unsigned, so each case that gets here must expect at
  // least one cell.
  EXPECT_EQ(ArmyPathRenderer::Singleton()->VirtualElements().size(), c.path.size() - 1);
}

// ForwardAndBack grows 1, 2, 3 and the return to 2 removes 3, leaving {1, 2}. In ARing the drag to
// 1 comes after 3, where the cell before the last is 2, so 1 is appended a second time.
// NotNeighbours shows that cells need not touch: 5 follows 1 directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawPath,
    testing::Values(DrawCase{"ForwardAndBack", {2, 3, 2}, {1, 2}, false},
                    DrawCase{"BackToTheStart", {2, 1}, {1}, false},
                    DrawCase{"ARing", {2, 3, 1}, {1, 2, 3, 1}, false},
                    DrawCase{"TheSameCellTwice", {2, 2, 2}, {1, 2}, false},
                    DrawCase{"NotNeighbours", {5}, {1, 5}, false},
                    DrawCase{"OffTheGrid", {2, -1}, {}, true}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// The release freezes the path and opens the menu, and the chosen order then sends the path and
// ends the drawing state. The second half gives an order from the same state without any drag.
TEST_F(ArmyOrdersMenu, TheReleasedPathGoesOutWithTheOrderAndATapSendsAnEmptyOne) {
  AbstractCombatEntity* own = NewArmy(1, 1, 2, AttitudeKind::Owner);
  GuiStateCityArmySelected::SelectArmy(own);
  State()->PointerDownOn(Pick(Cell(1, 2), {own}), platform::Vector2());
  auto drawing = std::dynamic_pointer_cast<GuiStateCityArmyDrawPath>(city->guiState());
  ASSERT_NE(drawing, nullptr);
  drawing->DragOn(Pick(Cell(2, 2)));
  drawing->DragOn(Pick(Cell(3, 2)));
  drawing->DragReleaseOn(Pick(Cell(3, 2)));
  EXPECT_TRUE(drawing->isReleased());
  EXPECT_FALSE(drawing->CanDrag(platform::Vector2()));
  // This drag would add a fourth cell if it still counted; the path must stay at the three cells
  // 1, 2 and 3.
  drawing->DragOn(Pick(Cell(4, 2)));
  EXPECT_EQ(drawing->Path().size(), 3u) << "no drags after the release";
  ASSERT_TRUE(menu->IsOpen());
  menu->ClickButton(UpperButton(Command("MOVE")));
  ASSERT_TRUE(AwaitSent(1));
  std::string body = Compact(LastBody());
  EXPECT_NE(body.find(R"("path":[{"x":1,"y":2},{"x":2,"y":2},{"x":3,"y":2}])"), std::string::npos) << body;
  // With a drawn path the target is its last cell, here (3, 2).
  EXPECT_NE(body.find(R"("targetPosition":{"x":3,"y":2})"), std::string::npos) << body;
  EXPECT_EQ(std::dynamic_pointer_cast<GuiStateCityArmyDrawPath>(city->guiState()), nullptr) << "the order ends the path";
  EXPECT_TRUE(ArmyPathRenderer::Singleton()->VirtualElements().empty());

  // Down on the army and up again without a drag: the orders carry an empty path.
  State()->PointerDownOn(Pick(Cell(1, 2), {own}), platform::Vector2());
  drawing = std::dynamic_pointer_cast<GuiStateCityArmyDrawPath>(city->guiState());
  ASSERT_NE(drawing, nullptr);
  // The tap is on (5, 5) although the pointer went down on (1, 2). The start cell is not sent as a
  // path of one: the body has the member with an empty list.
  drawing->TapInPath(Pick(Cell(5, 5)));
  menu->ClickButton(UpperButton(Command("MOVE")));
  ASSERT_TRUE(AwaitSent(2));
  body = Compact(LastBody());
  EXPECT_NE(body.find(R"("path":[])"), std::string::npos) << body;
}

// The panel only stores its values when they are set and acts when it is destroyed. The two cases
// build on each other: the first starts with the army unselected and selects it, and the second
// needs that selection in order to take it away.
TEST_F(ArmyOrdersMenu, ThePanelSelectsOrDeselectsItsArmyWhenItGoes) {
  AbstractCombatEntity* own = NewArmy(1, 2, 2, AttitudeKind::Owner);
  struct Case {
    const char* json;
    bool selectedAfter;
  };
  for (const Case& c : {Case{R"({"armyId":1,"isSelected":true})", true}, Case{R"({"armyId":1,"isSelected":false})", false}}) {
    auto* panel = platform::GameObject::Create("Panel")->AddComponent<GuiPanelSelectArmyById>();
    panel->SetValueToField(gui_test::JsonValue(c.json));
    EXPECT_EQ(panel->id, 1);
    EXPECT_EQ(own->IsSelected(), !c.selectedAfter) << "nothing happens before the panel goes";
    platform::Object::Destroy(panel->gameObject());
    // Destroy takes effect within the next frame, so the selection is checked after one step.
    pump.Step();
    EXPECT_EQ(own->IsSelected(), c.selectedAfter) << c.json;
  }
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(city->guiState()), nullptr)
      << "the last deselection returns to the default state";
}

// A plain TEST without the fixture, because the point is that no city exists. It brings its own
// frame pump and log capture, which the other tests get from their base class.
TEST(ArmyOrdersMenuWithoutACity, ThePanelAndSelectionByIdDoNothingWithNoCityOnScreen) {
  testing_support::FramePump pump;
  testing_support::LogCapture log;
  GuiStateCityArmySelected::SelectArmy(ArmyId(1));
  for (const char* json : {R"({"armyId":1,"isSelected":true})", R"({"armyId":1,"isSelected":false})"}) {
    auto* panel = platform::GameObject::Create("Panel")->AddComponent<GuiPanelSelectArmyById>();
    panel->SetValueToField(gui_test::JsonValue(json));
    platform::Object::Destroy(panel->gameObject());
    pump.Step();
  }
  EXPECT_TRUE(log.Texts(platform::LogType::Error).empty()) << "a panel that goes with its scene looks nothing up";
}

// The move without a pick, the refused ADVANCE and the refused MOVE run in this order so that each
// can be told apart by the request count and the log.
TEST_F(ArmyOrdersMenu, OnlyARefusedMoveReportsTheRefusalOnOneLine) {
  fixture.server().Script("rest/army/order",
                          localserver::ScriptedAnswer::Json(R"({"_t":"TaskError","msg":"No\tpath\r\nthere"})"));
  AbstractCombatEntity* own = NewArmy(1, 2, 2, AttitudeKind::Owner);
  GuiStateCityArmySelected::SelectArmy(own);
  // A move from a state that never opened its menu has nowhere to go.
  State()->OnMove(nullptr);
  EXPECT_TRUE(log.Contains("Previous hit was not written in cache, this should not happen"));
  State()->TapOn(Pick(Cell(6, 6)));
  menu->ClickButton(UpperButton("#ADVANCE"));
  ASSERT_TRUE(AwaitSent(1));
  // A missing log line proves something only after the answer has had time to arrive, so a few
  // more frames run before the two checks.
  pump.Step(5);
  EXPECT_EQ(fixture.server().Requests().size(), 1u) << "the move without a pick sent nothing";
  EXPECT_FALSE(log.Contains("Army move request FAILED!"));
  State()->TapOn(Pick(Cell(6, 6)));
  menu->ClickButton(UpperButton(Command("MOVE")));
  // Waits for the log line and not for the second request, since the refusal is known only once
  // the answer has come back.
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return log.Contains("Army move request FAILED!"); }));
  // The tab, the carriage return and the line feed are dropped and not replaced by blanks, so
  // "No", "path" and "there" run together. The one line break left belongs to the report itself,
  // before REASON.
  EXPECT_TRUE(log.Contains("Army move request FAILED!\nREASON - Nopaththere"));
}

// The armies are handed over as 3, 1, 2, so the order of the options differs from the order of
// ids. With the first and third toggles on, the selection must read 3, 2.
TEST_F(ArmyOrdersMenu, TheMultiSelectionPopupSelectsTheToggledArmiesInOptionOrder) {
  platform::Template::Register("TestArmyOption", [] {
    platform::GameObject* root = platform::GameObject::Create("Option");
    // The popup needs a toggle in each option and a text for its label. The text sits on a child,
    // where GetComponentInChildren finds it.
    root->AddComponent<platform::Toggle>();
    platform::GameObject* label = platform::GameObject::Create("Label");
    label->transform()->SetParent(root->transform(), false);
    label->AddComponent<platform::Text>();
    return root;
  });
  std::vector<AbstractCombatEntity*> armies{NewArmy(3, 2, 2, AttitudeKind::Owner), NewArmy(1, 2, 2, AttitudeKind::Owner),
                                            NewArmy(2, 2, 2, AttitudeKind::Owner)};
  struct Case {
    std::vector<bool> on;
    std::vector<int> selected;  // army ids, in selection order
  };
  for (const Case& c : {Case{{true, false, true}, {3, 2}}, Case{{false, false, false}, {}}}) {
    // Clears what the case before selected, so that the second case, with no toggle on, starts
    // from nothing and must end with nothing.
    GuiStateCityArmySelected::DeselectAllArmies(false);
    platform::GameObject* object = platform::GameObject::Create("PopupMultiSelection");
    auto* popup = object->AddComponent<Skarde::Popups::PopupMultiSelection>();
    popup->parentPanel = platform::GameObject::Create<platform::RectTransform>("Options")->GetComponent<platform::RectTransform>();
    popup->optionTemplate = platform::Template("TestArmyOption");
    popup->SetData(armies);
    ASSERT_EQ(popup->toggleArmyDict.size(), 3u);
    EXPECT_EQ(popup->toggleArmyDict[1].first->GetComponentInChildren<platform::Text>()->text, "Army 1");
    for (std::size_t i = 0; i < 3; ++i) popup->toggleArmyDict[i].first->SetIsOn(c.on[i]);
    // The reference reads as null once its object is destroyed, which lets the test see the popup
    // go. The raw pointer must not be used after the submit and the step.
    platform::Ref<Skarde::Popups::PopupMultiSelection> handle(popup);
    popup->OnSubmitButtonPress();
    pump.Step();
    EXPECT_EQ(handle.get(), nullptr) << "the submit closes the popup";
    std::vector<int> got;
    for (const auto& entry : GuiStateCityArmySelected::selectedArmies()) {
      got.push_back(std::dynamic_pointer_cast<CombatEntityArmyId>(entry->modelId())->armyId);
    }
    EXPECT_EQ(got, c.selected);
  }
}

// Three taps go to one state object: the first opens the ring, the second on the same cell moves
// the selector along the existing buttons, and the third, without a cell, closes the menu and
// empties the cached armies.
TEST_F(ArmyOrdersMenu, ATapOnTheSameCellStepsTheSelectorAndOneOffTheGridCloses) {
  AbstractCombatEntity* own = NewArmy(1, 2, 2, AttitudeKind::Owner);
  AbstractCombatEntity* enemy = NewArmy(11, 4, 4, AttitudeKind::Enemy);
  GuiStateCityArmySelected::SelectArmy(own);
  auto state = State();
  state->TapOn(Pick(Cell(4, 4), {enemy}));
  ASSERT_TRUE(menu->IsOpen());
  SelectionButton* first = menu->_buttonsUpper->buttons.front().get();
  EXPECT_EQ(state->cache_army_enemy.size(), 1u);
  state->TapOn(Pick(Cell(4, 4), {enemy}));
  // The same button object in the first place shows that the ring was kept; a rebuilt ring with
  // equal titles would not prove that.
  EXPECT_EQ(menu->_buttonsUpper->buttons.front().get(), first) << "the same cell again: not rebuilt";
  EXPECT_NE(menu->Current(), first) << "the selector moved on";
  state->TapOn(Pick(nullptr));
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(state->cache_army_enemy.empty());
  EXPECT_TRUE(state->cache_army_owned_new.empty());
  // Compares the state object itself: closing the menu must not replace the army state or return
  // the city to the default one.
  EXPECT_EQ(State(), state) << "the armies stay selected";
}

}  // namespace
