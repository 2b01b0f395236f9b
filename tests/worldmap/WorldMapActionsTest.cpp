// The tile actions and the selected-tile panel: TaskShowActions read from both wire forms and run against the
// shown map (no actions, three actions, no map, a click after the map is gone), the demo world's answers to
// the actions, and what the panel shows for a tile, a city, a distance and a direction.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/models/ModelManager.h"
#include "data/models/WorldMapTerraformCellModel.h"
#include "data/models/ids/WorldMapIds.h"
#include "content/RegisterAllDecoders.h"
#include "platform/input/InputScript.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "presentation/selection/SelectionButtons.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"
#include "tests/data/WireForms.h"
#include "tests/worldmap/WorldMapInputFixture.h"
#include "tools/localserver/demo/DemoWorldMap.h"
#include "worldmap/SelectedTilePanel.h"
#include "worldmap/WorldMapActions.h"
#include "worldmap/WorldMapCity.h"

namespace {

using platform::Vector2;
using worldmap_test::Chunk;
using worldmap_test::WorldMapInput;

class TaskShowActionsForms : public ::testing::TestWithParam<wire_test::WireForm> {
 protected:
  // The decoders must be registered before Read, since the task's class is found by the "_t" name
  // in the message.
  TaskShowActionsForms() { Engine::RegisterAllDecoders(); }
  // Another task type gives null here, which is why the tests assert the result before they use
  // it.
  std::shared_ptr<TaskShowActions> Read(std::string_view json) {
    return std::dynamic_pointer_cast<TaskShowActions>(Task::DeserializeJson(GetParam().fromJson(json)));
  }
};

TEST_P(TaskShowActionsForms, ReadsTheJobsInOrderAndTheTileAndComparesTheListByIdentity) {
  auto task = Read(R"({"_t":"TaskShowActions","actions":["ATTACK","SPY","CITY_INFO"],"x":-3,"y":4})");
  ASSERT_TRUE(task);
  ASSERT_TRUE(task->actions);
  EXPECT_EQ(*task->actions, (std::vector<Wire::Text>{"ATTACK", "SPY", "CITY_INFO"}));
  EXPECT_EQ(task->x, -3);
  EXPECT_EQ(task->y, 4);
  // The printed form is the same whichever wire form the task was read from, with the members in
  // this order.
  EXPECT_EQ(task->Serialize(), wire_test::Printed(R"({"_t":"TaskShowActions","actions":["ATTACK","SPY","CITY_INFO"],"x":-3,"y":4})"));

  auto same = Read(R"({"_t":"TaskShowActions","actions":["ATTACK","SPY","CITY_INFO"],"x":-3,"y":4})");
  EXPECT_FALSE(task->Equals(*same)) << "another list with the same jobs";
  // Sharing the one list object is what makes the tasks equal; x and y matched before. Equal tasks
  // must also give equal hash codes.
  same->actions = task->actions;
  EXPECT_TRUE(task->Equals(*same));
  EXPECT_EQ(task->GetHashCode(), same->GetHashCode());

  // A list that is absent stays null and is not turned into an empty one. The x of 0 is read but
  // left out on writing, as is the absent y.
  auto none = Read(R"({"_t":"TaskShowActions","x":0})");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->actions);
  EXPECT_EQ(none->Serialize(), wire_test::Printed(R"({"_t":"TaskShowActions"})")) << "zeros left out";
}

INSTANTIATE_TEST_SUITE_P(Forms, TaskShowActionsForms, ::testing::ValuesIn(wire_test::WireForms()),
                         wire_test::FormName);

// The list is created even when there are no jobs, so Actions({}, ...) tests an empty list. A null
// list needs a bare TaskShowActions, as the menu test below makes.
std::shared_ptr<TaskShowActions> Actions(std::vector<std::string> jobs, int x, int y) {
  auto task = std::make_shared<TaskShowActions>();
  task->actions = Wire::NewList<Wire::Text>();
  for (auto& job : jobs) task->actions->push_back(job);
  task->x = x;
  task->y = y;
  return task;
}

// Without a world map the task still ends with Done, so it cannot block the tasks behind it, and
// it does not create the menu as a side effect.
TEST(TaskShowActionsWithoutMap, EndsAtOnceAndOpensNothing) {
  testing_support::FramePump pump;
  EXPECT_EQ(Actions({"ATTACK"}, 1, 2)->Update(), TaskResult::Done);
  EXPECT_FALSE(SelectionButtons::Exists());
}

class WorldMapActions : public WorldMapInput {
 protected:
  void SetUp() override {
    // The demo world's own answer around Alderbrook and Greyfen.
    auto answer = Engine::JsonObject::Parse(localserver::DemoWorldMap::Answer(
        R"({"chunks":[{"minX":-16,"minY":-16,"maxX":15,"maxY":15}]})"));
    // The model goes through its JSON text, the same way a server answer would be read. If opening
    // fails, the assertion ends the set-up before the menu is looked for.
    ASSERT_TRUE(Open(worldmap_test::ModelFromJson(answer->GetObject("worldMapModel")->ToString()),
                     [] { platform::Camera::main()->orthographicSize = 50.0f; }));
    // Fetched after the map is open, because without it the menu need not exist.
    menu = SelectionButtons::Singleton();
    ASSERT_NE(menu, nullptr);
  }
  // Empty references in the row are skipped, so the ids come out in the order of the visible
  // buttons.
  std::vector<std::string> Lower() {
    std::vector<std::string> ids;
    for (const auto& button : menu->_buttonsLower->buttons)
      if (button) ids.push_back(button->GetButtonId());
    return ids;
  }
  // Returns null when no button has that id. The pointer belongs to the menu, so keep it no longer
  // than the menu stays open.
  SelectionButton* LowerButton(const std::string& id) {
    for (const auto& button : menu->_buttonsLower->buttons)
      if (button && button->GetButtonId() == id) return button.get();
    return nullptr;
  }

  SelectionButtons* menu = nullptr;
};

TEST_F(WorldMapActions, TheMenuOpensAtTheTileWithOneLowerButtonPerJobAndNothingForNone) {
  // An empty list and a null list both end the task as done and leave the menu closed.
  EXPECT_EQ(Actions({}, 3, 4)->Update(), TaskResult::Done);
  EXPECT_FALSE(menu->IsOpen());
  auto missing = std::make_shared<TaskShowActions>();
  EXPECT_EQ(missing->Update(), TaskResult::Done);
  EXPECT_FALSE(menu->IsOpen());

  EXPECT_EQ(Actions({"ATTACK", "SPY", "CITY_INFO"}, 9, -6)->Update(), TaskResult::Done);
  // A tile's jobs go to the lower row in the order of the list; the upper row stays empty.
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_TRUE(menu->_buttonsUpper->buttons.empty());
  EXPECT_EQ(Lower(), (std::vector<std::string>{"ATTACK", "SPY", "CITY_INFO"}));
  ASSERT_TRUE(menu->_targetPosition);
  // The menu is anchored at the world position of the tile, so it has to agree with the view's own
  // conversion of (9, -6).
  EXPECT_EQ(*menu->_targetPosition, view().LogicToWorld(9, -6));
}

TEST_F(WorldMapActions, AClickSendsItsJobForItsTileAndReturnsToTheDefaultStateAndTheAnswerNamesIt) {
  // The terraforming state is set first; starting from the default state, the return to it after
  // the click would prove nothing.
  view().SetGuiState(std::make_shared<GuiStateWorldMapTerraforming>());
  EXPECT_EQ(Actions({"TERRAFORM_PLANT_TREES", "TERRAFORM_BUILD_WALL"}, 0, 4)->Update(), TaskResult::Done);
  SelectionButton* plant = LowerButton("TERRAFORM_PLANT_TREES");
  ASSERT_NE(plant, nullptr);
  menu->ClickButton(plant);
  // The state and the menu change within the click itself. These checks run before the pump, so
  // they do not wait for the server.
  EXPECT_FALSE(std::dynamic_pointer_cast<GuiStateWorldMapTerraforming>(view().guiState()));
  EXPECT_TRUE(std::dynamic_pointer_cast<GuiStateWorldMapDefault>(view().guiState()));
  EXPECT_FALSE(menu->IsOpen());
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return !JobClicks().empty(); }));
  // The tile is (0, 4), and the body has no x because zeros are left out. Parsing and printing the
  // expected text removes differences in spacing before the comparison.
  EXPECT_EQ(JobClicks()[0].BodyText(),
            Engine::JsonObject::Parse(R"({"jobId":"TERRAFORM_PLANT_TREES","modelId":{"_t":"WorldMapTileModelId",)"
                                      R"("y":4,"worldmapId":1}})")
                ->ToString());
  // The demo world registers the terraforming cell (the message that names the action needs the client's
  // popups, shown end to end).
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] {
    // The key is x 0, y 4 on world map 1. The cell turns up here once the answer to the click has
    // been processed, so the pump runs until it does.
    return The::modelManager().Get<WorldMapTerraformCellModel>(std::make_shared<WorldMapTileModelId>(0, 4, 1)) !=
           nullptr;
  }));
}

TEST_F(WorldMapActions, AClickAfterTheMapIsGoneDoesNothing) {
  Actions({"ATTACK"}, 9, -6)->Update();
  SelectionButton* attack = LowerButton("ATTACK");
  ASSERT_NE(attack, nullptr);
  // The data is held apart from the button, so its click handler can still be called after the
  // menu and the map have gone.
  SelectionButtonDataPtr data = attack->data();
  The::viewManager().GotoView(ViewKind::Login, nullptr);
  // Leaving the view takes a number of frames. The limit ends the wait, and the assertion below
  // then reports a map that is still current.
  for (int i = 0; i < 600 && WorldMapView::IsCurrent(); ++i) pump.Step();
  ASSERT_FALSE(WorldMapView::IsCurrent());
  data->onClick.Invoke(nullptr);
  // A request goes out some frames after its click, so an empty list right after the call would
  // prove little; the pump runs on for 200 milliseconds first.
  testing_support::LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(200));
  EXPECT_TRUE(JobClicks().empty());
}

TEST_F(WorldMapActions, TheDemoWorldOffersWhatStandsOnTheTile) {
  struct Case {
    int x, y;
    std::vector<std::string> actions, terraforming;
  };
  // The two lists are kept apart because a tile can offer plain actions without terraforming, as
  // (30, 4) does, though its plain actions match those of (0, 4). Tile (9, -6) is the city Greyfen
  // and (-3, 4) a city that can be entered.
  for (const Case& c : {Case{-3, 4, {"ENTER_CITY", "CITY_INFO"}, {}}, Case{9, -6, {"ATTACK", "SPY", "CITY_INFO"}, {}},
                        Case{5, 10, {"EXPLORE"}, {}}, Case{0, 4, {"SETTLE", "SCOUT"}, {"TERRAFORM_PLANT_TREES", "TERRAFORM_BUILD_WALL"}},
                        Case{-8, 4, {"SCOUT"}, {"TERRAFORM_CLEAR_TREES"}}, Case{-10, 4, {"SCOUT"}, {}}, Case{30, 4, {"SETTLE", "SCOUT"}, {}}}) {
    EXPECT_EQ(localserver::DemoWorldMap::ActionsAt(c.x, c.y), c.actions) << c.x << "," << c.y;
    EXPECT_EQ(localserver::DemoWorldMap::TerraformingActionsAt(c.x, c.y), c.terraforming) << c.x << "," << c.y;
  }
  // A job the tile does not offer, or a click on anything but a tile, is left to the answer files.
  EXPECT_FALSE(localserver::DemoWorldMap::JobClickAnswer(
      R"({"jobId":"ATTACK","modelId":{"_t":"WorldMapTileModelId","x":0,"y":4}})"));
  // This click names a building and not a tile, so it gets no tile answer, whatever its job.
  EXPECT_FALSE(localserver::DemoWorldMap::JobClickAnswer(R"({"jobId":"GetActions","modelId":{"_t":"BuildingModelId"}})"));
}

class SelectedTile : public WorldMapActions {
 protected:
  SelectedTilePanel* Panel() {
    platform::GameObject* object = nullptr;
    // The search includes inactive objects, because the panel is switched off while no tile is
    // selected. Null means the scene has no such panel.
    for (auto* panel : platform::Object::FindObjectsOfType<SelectedTilePanel>(true)) object = panel->gameObject();
    return object != nullptr ? object->GetComponent<SelectedTilePanel>() : nullptr;
  }
};

TEST_F(SelectedTile, ShowsTheKindOfLandOrTheCityWithItsPictureAndCoordinates) {
  SelectedTilePanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->gameObject()->activeSelf()) << "hidden without a selection";

  view().SelectTile(MapPosition(6, 0));  // the middle of the demo lake
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  // Plain land shows its kind as the name, while a city, checked below, shows its own name.
  EXPECT_EQ(panel->_cityNameLabel->text, "worldTile.deepwater") << "no translations loaded: the key itself";
  ASSERT_TRUE(panel->_tileImage->sprite);
  EXPECT_EQ(panel->_tileImage->sprite->name(), "Deep0000");
  EXPECT_EQ(panel->_cityXCoordLabel->text, "6");
  EXPECT_EQ(panel->_cityYCoordLabel->text, "0");

  // A city takes the place of the land kind in both the name and the picture.
  view().SelectTile(MapPosition(9, -6));
  EXPECT_EQ(panel->_cityNameLabel->text, "Greyfen");
  ASSERT_TRUE(panel->_tileImage->sprite);
  EXPECT_EQ(panel->_tileImage->sprite->name(), "DefaultCity_3");
  EXPECT_EQ(panel->_cityYCoordLabel->text, "-6");

  // The opened chunk covers -16 to 15, so x = -40 lies outside it, and selecting such a tile hides
  // the panel again.
  view().SelectTile(MapPosition(-40, 0));  // no segment there
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(SelectedTile, TheArrowTurnsAgainstTheSignedAngleAndTheRangeRoundsHalvesToEven) {
  struct Range {
    float distance;
    const char* shown;
  };
  // The pair 2.5 and 3.5 tells the rounding rule: both go to the even neighbour, 2 and 4, where
  // rounding halves up would give 3 and 4. The square root of 5 is about 2.24 and shows as 2.
  for (const Range& r : {Range{5.0f, "5"}, Range{std::sqrt(5.0f), "2"}, Range{2.5f, "2"}, Range{3.5f, "4"},
                         Range{0.0f, "0"}, Range{0.49f, "0"}}) {
    EXPECT_EQ(SelectedTilePanel::RangeText(r.distance), r.shown) << r.distance;
  }
  struct Turn {
    Vector2 d;
    float degrees;
  };
  // Tile rows grow down the screen; the angle is counter-clockwise from (0, -1), turned the other way.
  for (const Turn& t : {Turn{{0.0f, -1.0f}, 0.0f}, Turn{{1.0f, 0.0f}, -90.0f}, Turn{{-1.0f, 0.0f}, 90.0f},
                        Turn{{1.0f, -1.0f}, -45.0f}}) {
    // For (1, 0), the next tile to the right, the angle from (0, -1) is +90, so the arrow turns by
    // -90. Halfway, (1, -1) gives -45.
    EXPECT_NEAR(SelectedTilePanel::ArrowAngle(t.d), t.degrees, 1e-3f) << t.d.x << "," << t.d.y;
  }

  // In the scene: the tile under the arrow is the reference; the label and the turn follow it.
  SelectedTilePanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  view().SelectTile(MapPosition(9, -6));
  const platform::Vector3 under = panel->_targetRotator->position();
  // The arrow's position is a screen point. Taking it through the camera into the world and then
  // to a tile gives the tile from which distance and direction are measured.
  const MapPosition r = view().WorldToLogic(camera().ScreenToWorldPoint(platform::Vector3(under.x, under.y, 0.0f)));
  // The offset runs from the reference tile to the selected one (9, -6), in tiles with rows
  // growing downward, as ArrowAngle expects.
  const Vector2 d(static_cast<float>(9 - r.x), static_cast<float>(-6 - r.y));
  EXPECT_EQ(panel->_targetRangeLabel->text, SelectedTilePanel::RangeText(d.magnitude()));
  // Euler angles are read back between 0 and 360, while ArrowAngle can be negative. Adding 360 and
  // taking the remainder matches them: -90 becomes 270, and 0 stays 0.
  EXPECT_NEAR(panel->_targetRotator->localEulerAngles().z, std::fmod(SelectedTilePanel::ArrowAngle(d) + 360.0f, 360.0f),
              1e-2f);
}

}  // namespace
