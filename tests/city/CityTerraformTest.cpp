// Terraforming in an opened city: the tap sequence on one cell, a building and the tile kinds' services,
// the service's job click at the local server, the order's result in and out of the city, the toggle, and
// the toolbar's buttons while terraforming.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/models/CityJobButtons.h"
#include "worldmap/CityList.h"
#include "city/CityTerraform.h"
#include "city/GuiStateCityDefault.h"
#include "data/events/EventManager.h"
#include "data/models/ModelManager.h"
#include "platform/ui/Selectable.h"
#include "city/RaycastHitResults.h"
#include "presentation/selection/SelectionButtons.h"
#include "tests/city/CityServerFixture.h"

namespace {

// Builds one entry of the city's service list. The tile string is what a tap is matched against: a
// cell of that kind shows this job in its ring, and the empty string marks a job for a cell whose
// terraforming is already running.
std::shared_ptr<TileJobButtonDetails> Service(const std::string& jobId, const std::string& tile) {
  auto service = std::make_shared<TileJobButtonDetails>(jobId);
  service->tileType = tile;
  service->state = CityServiceState::Enabled;
  return service;
}

class CityTerraformTest : public city_test::CityServerTest {
 protected:
  CityTerraformTest() {
    // Queues the server's answer to a job click, so that a test which presses a ring button gets a
    // plain success back.
    Script("rest/ui/jobClick", R"({"_t":"TaskOk"})");
    // The list index is y and the place in the string is x. So the sand ground "s" lies at (2, 2)
    // and the rock "R" at (3, 3), in a city of 10 by 8 cells, and the dots are grass.
    auto city = city_test::MakeCity({"..........", "..........", "..s.......", "...R......", "..........",
                                     "..........", "..........", ".........."});
    city->buildings = std::make_shared<std::vector<std::shared_ptr<CityBuildingModel>>>();
    // A castle's position is the high corner of its 3 x 3 footprint: (8, 6) covers x 6 to 8 and y
    // 4 to 6, with (7, 5) in the middle. The cells the tests use as free ground must stay outside
    // that block.
    city->buildings->push_back(city_test::MakeBuilding(1, "CASTLE", 8, 6));
    // The order counts, because the ring keeps it. TO_SAND and TO_TREES are both for grass and
    // must come out in this order, with BREAK between them filtered away.
    city->tileServices = std::make_shared<std::vector<std::shared_ptr<TileJobButtonDetails>>>(
        std::vector<std::shared_ptr<TileJobButtonDetails>>{Service("TO_SAND", "GRASS"), Service("BREAK", "ROCK"),
                                                           Service("TO_TREES", "GRASS"), Service("TO_GRASS", "SAND"),
                                                           Service("STOP", "")});
    view = OpenCity(city);
    // The handler captures this fixture, so the subscription is kept and given back in the
    // destructor; left behind, it would write into a destroyed vector at the next signal.
    signal_ = EventManager::OnSignal().Subscribe(this, {this, [this](std::string s) { signals.push_back(s); }});
  }
  ~CityTerraformTest() override { EventManager::OnSignal().UnSubscribe(this, signal_); }

  // Passing true asks for the mode outright instead of flipping it. The cast gives null when the
  // view holds some other state, so callers check the result, and they must check the view before
  // calling.
  std::shared_ptr<GuiStateCityTerraform> Enter() {
    GuiStateCityTerraform::ToggleTerraformMode(true);
    return std::dynamic_pointer_cast<GuiStateCityTerraform>(view->guiState());
  }
  CityCell* Cell(int x, int y) const { return view->cityGrid()->GetCell(x, y); }
  // Hands the state a pick with no ray hits and the cell put in by hand. The tap then depends
  // neither on the camera nor on where the cell lies on the screen.
  static void TapCell(GuiStateCityTerraform& state, CityCell* cell) {
    RaycastHitResults pick(std::vector<platform::RaycastHit>{});
    pick.Add(cell);
    state.TapOn(pick);
  }
  // The job ids of the menu's lower ring; empty while it is closed.
  static std::vector<std::string> Ring() {
    std::vector<std::string> ids;
    SelectionButtons* menu = SelectionButtons::Singleton();
    if (menu == nullptr || !menu->IsOpen()) return ids;
    for (const auto& button : menu->_buttonsLower->buttons) {
      // Empty slots are passed over, while a button without a job id stays in the list as "", so
      // it would still show up in a comparison.
      if (button.get() != nullptr) ids.push_back(button->data()->jobId.value_or(""));
    }
    return ids;
  }

  CityView* view = nullptr;
  std::vector<std::string> signals;
  Subscription signal_;
};

TEST_F(CityTerraformTest, TheSameCellTwiceClosesItsRingAndAThirdTapOpensItAgain) {
  ASSERT_NE(view, nullptr);
  auto state = Enter();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(view->cityGrid()->cellMode(), CellMode::Terraform);
  TapCell(*state, Cell(1, 1));
  EXPECT_EQ(Ring(), (std::vector<std::string>{"TO_SAND", "TO_TREES"})) << "grass services, in the city's order";
  // The second tap clears the selected cell as well as the ring. That is why the third tap counts
  // as a first one and opens the ring again.
  TapCell(*state, Cell(1, 1));
  EXPECT_TRUE(Ring().empty());
  EXPECT_EQ(state->selectedCell(), nullptr);
  TapCell(*state, Cell(1, 1));
  EXPECT_EQ(Ring(), (std::vector<std::string>{"TO_SAND", "TO_TREES"}));

  TapCell(*state, Cell(7, 5));  // under the castle
  EXPECT_TRUE(Ring().empty()) << "a building closes the ring";
  EXPECT_EQ(state->selectedCell(), nullptr);
}

TEST_F(CityTerraformTest, TheTileKindComesFromTheObstacleElseTheGround) {
  ASSERT_NE(view, nullptr);
  auto state = Enter();
  ASSERT_NE(state, nullptr);
  struct Case {
    int x, y;
    std::vector<std::string> ring;
  };
  // Three different cells in a row, since tapping one cell twice would close its ring. The rock at
  // (3, 3) decides by its obstacle; (2, 2) and (4, 4) have none, so their ground decides.
  const Case cases[] = {
      {3, 3, {"BREAK"}},
      {2, 2, {"TO_GRASS"}},
      {4, 4, {"TO_SAND", "TO_TREES"}},
  };
  for (const Case& c : cases) {
    TapCell(*state, Cell(c.x, c.y));
    EXPECT_EQ(Ring(), c.ring) << c.x << "," << c.y;
  }
  // A running process offers the services of the empty type.
  Cell(5, 1)->StartTerraformProcess(Cell(5, 1)->model(), CityTile::SAND);
  TapCell(*state, Cell(5, 1));
  EXPECT_EQ(Ring(), (std::vector<std::string>{"STOP"}));
}

TEST_F(CityTerraformTest, AServiceSendsItsJobClickForTheCellWithoutContext) {
  ASSERT_NE(view, nullptr);
  auto state = Enter();
  ASSERT_NE(state, nullptr);
  TapCell(*state, Cell(3, 3));
  SelectionButtons* menu = SelectionButtons::Singleton();
  ASSERT_FALSE(menu->_buttonsLower->buttons.empty());
  // The rock offers BREAK alone, so the first button is known. The click closes the ring at once,
  // before the request is waited for.
  menu->_buttonsLower->buttons[0]->ClickButton();
  EXPECT_TRUE(Ring().empty());
  ASSERT_TRUE(AwaitRequests(1));
  auto clicks = SentTo("rest/ui/jobClick");
  ASSERT_EQ(clicks.size(), 1u);
  // Compared as a whole string, so an added context key or another key order fails here too.
  EXPECT_EQ(Body(clicks[0]), R"({"jobId":"BREAK","modelId":{"_t":"CityCellModelId","cityId":1,"x":3,"y":3}})");
}

TEST_F(CityTerraformTest, AnOrderStartsTheProcessOnlyInTheCityAndARefusalShowsAnywhere) {
  ASSERT_NE(view, nullptr);
  // Makes the task as it would arrive from the server. It names its cell by city and coordinates
  // and holds no pointer to it.
  auto order = [](int x, int y, const std::string& result) {
    auto task = std::make_shared<TaskTerraformOrder>();
    task->cityCellModelId = std::make_shared<CityCellModelId>();
    task->cityCellModelId->cityId = 1;
    task->cityCellModelId->x = x;
    task->cityCellModelId->y = y;
    task->type = CityTile::SAND;
    task->result = result;
    return task;
  };
  CityCell* cell = Cell(4, 4);
  // An order for an unregistered cell has no effect, so the cell's model has to be known to the
  // model manager before the accepted order can start anything. It is registered here just if the
  // opening did not do so.
  if (!The::modelManager().Get<CityCellModel>(cell->model()->modelId)) {
    cell->model()->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  }
  EXPECT_EQ(order(4, 4, "OK")->Update(), TaskResult::Done);
  EXPECT_TRUE(cell->isTerraforming());
  // (40, 40) lies far outside the 10 by 8 grid, and the order still ends as Done, so it is not
  // tried again.
  EXPECT_EQ(order(40, 40, "OK")->Update(), TaskResult::Done) << "an unregistered cell changes nothing";

  EXPECT_EQ(order(4, 4, "NOT_ENOUGH_GOLD")->Update(), TaskResult::Done);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"TerraformResult.NOT_ENOUGH_GOLD"})) << "the key, untranslated";

  // Another view: the city's view is gone, its notice list stays.
  platform::Object::DestroyImmediate(view->gameObject());
  ASSERT_FALSE(CityView::IsCurrent());
  EXPECT_EQ(order(1, 1, "OK")->Update(), TaskResult::Done);
  EXPECT_EQ(order(1, 1, "NO_WORKERS")->Update(), TaskResult::Done);
  EXPECT_FALSE(Cell(1, 1) != nullptr && Cell(1, 1)->isTerraforming());
  // Searched rather than compared whole, because the notice of the earlier refusal may still stand
  // in the same list.
  auto shown = Notices();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "TerraformResult.NO_WORKERS"), shown.end());
}

TEST_F(CityTerraformTest, TogglingTwiceReturnsToTheStartingStateAndTheGridButtonLeavesTerraform) {
  ASSERT_NE(view, nullptr);
  // Called without an argument the mode flips, so from the default state this switches
  // terraforming on.
  GuiStateCityTerraform::ToggleTerraformMode();
  EXPECT_TRUE(GuiStateCityTerraform::IsTerraforming());
  EXPECT_EQ(view->cityGrid()->cellMode(), CellMode::Terraform);

  auto* grid = platform::Object::FindObjectOfType<ButtonToggleGrid>(true);
  ASSERT_NE(grid, nullptr) << "the scene's toolbar";
  grid->button()->onClick.Invoke();
  // While terraforming, the grid button still sends its click signal but leaves the cell mode
  // alone.
  EXPECT_EQ(view->cityGrid()->cellMode(), CellMode::Terraform);
  EXPECT_NE(std::find(signals.begin(), signals.end(), "ToggleGrid.click"), signals.end());

  platform::Object::FindObjectOfType<ButtonToggleTerraformMode>(true)->button()->onClick.Invoke();
  EXPECT_FALSE(GuiStateCityTerraform::IsTerraforming());
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr);
  EXPECT_EQ(view->cityGrid()->cellMode(), CellMode::Quad);
  // The same button works again once the default state is back, going from Quad to Hex. This shows
  // that the terraforming state was what held it before.
  grid->button()->onClick.Invoke();
  EXPECT_EQ(view->cityGrid()->cellMode(), CellMode::Hex);

  // Read before the click, so the check is on the flip and does not depend on how the city starts.
  const bool fog = view->cityGrid()->FogOfWar();
  platform::Object::FindObjectOfType<ButtonToggleFogOfWar>(true)->button()->onClick.Invoke();
  EXPECT_EQ(view->cityGrid()->FogOfWar(), !fog);
  EXPECT_NE(std::find(signals.begin(), signals.end(), "ToggleFogOfWar.click"), signals.end());
}

}  // namespace
