// The city view on small cities: the opening task, the first tasks after the scene, the logout after failed
// requests, the first camera target, obstacles and the pieces between them, buildings replaced under one id,
// and the channels left when the view goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/CityView.h"
#include "data/events/EventManager.h"
#include "data/models/ModelEvent.h"
#include "data/assets/SO_Environments.h"
#include "data/assets/SO_Obstacles.h"
#include "data/core/AppService.h"
#include "city/MoveCamOverMap.h"
#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "server/tasks/TaskManager.h"
#include "tests/city/CityFixture.h"

namespace city_test {
namespace {

// Answers Continue a number of times, then Done; counts its updates and the frame of the first one.
class CountingTask : public Task {
 public:
  ENGINE_TYPE_NAME(CountingTask)
  explicit CountingTask(int continues = 0) : continues(continues) {}
  // With continues = 2 the first and second calls answer Continue, since neither 1 nor 2 is above
  // 2, and the third answers Done. With 0 the first call is already Done. The frame is noted just
  // once, before the count goes up.
  TaskResult Update() override {
    if (updates++ == 0) firstFrame = platform::Time::frameCount();
    return updates > continues ? TaskResult::Done : TaskResult::Continue;
  }
  int continues;
  int updates = 0;
  int firstFrame = -1;
};

class CityViewTest : public CityTest {
 protected:
  // Asking for the city leaves its context on the view's configuration, so a set context stands
  // for a requested load. Nothing resets it between tasks, so a test that checks a second one
  // clears it first.
  bool CityLoadAsked() const { return The::viewManager().GetViewConfig(ViewKind::City)->context != nullptr; }
};

TEST_F(CityViewTest, TheOpeningTaskRunsItsPreparationToTheEndThenStartsTheCityWithTheModel) {
  auto counting = std::make_shared<CountingTask>(2);
  auto task = std::make_shared<TaskCityView>();
  task->model = MakeCity({"..."});
  task->prepare = std::make_shared<TaskSequence>(std::initializer_list<std::shared_ptr<Task>>{counting});
  EXPECT_EQ(task->Update(), TaskResult::Continue);
  EXPECT_EQ(task->Update(), TaskResult::Continue);
  EXPECT_FALSE(CityLoadAsked()) << "no scene load while the preparation goes on";
  // The preparation ends in this third update and the load is asked for in the same call, with no
  // frame lost between them.
  EXPECT_EQ(task->Update(), TaskResult::Done);
  auto context = std::dynamic_pointer_cast<CityViewContext>(The::viewManager().GetViewConfig(ViewKind::City)->context);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->cityModel, task->model);
  EXPECT_EQ(counting->updates, 3);

  // Cleared so that the next check speaks of the second task and not of the context left by the
  // first.
  The::viewManager().GetViewConfig(ViewKind::City)->context = nullptr;
  auto plain = std::make_shared<TaskCityView>();
  plain->model = MakeCity({"."});
  EXPECT_EQ(plain->Update(), TaskResult::Done);
  EXPECT_TRUE(CityLoadAsked()) << "without preparation the first update starts the load";

  The::viewManager().GetViewConfig(ViewKind::City)->context = nullptr;
  log.Clear();
  // A task without a model ends with an error instead of waiting for one, so it cannot hold up the
  // tasks behind it.
  EXPECT_EQ(std::make_shared<TaskCityView>()->Update(), TaskResult::Done);
  EXPECT_FALSE(CityLoadAsked());
  EXPECT_EQ(log.Texts(platform::LogType::Error), (std::vector<std::string>{"TaskCityView.Update: no model"}));
}

TEST_F(CityViewTest, TheTasksAfterTheOpeningStartOnTheFrameAfterTheViewWasMade) {
  auto after = std::make_shared<CountingTask>();
  auto task = std::make_shared<TaskCityView>();
  task->model = MakeCity({"..."});
  task->after = std::make_shared<TaskSequence>(std::initializer_list<std::shared_ptr<Task>>{after});
  // Done means here that the load was asked for. The view itself is made in one of the frames
  // stepped below.
  ASSERT_EQ(task->Update(), TaskResult::Done);
  int madeIn = -1;
  // The limit of 30 frames keeps the loop finite if the view never comes. Within a round the order
  // matters: the frame is stepped, its number is noted if the view is there, and then the tasks
  // run. So the last pass falls into the very frame in which the view was made.
  for (int frame = 0; frame < 30 && madeIn < 0; ++frame) {
    pump.Step();
    if (CityView::IsCurrent()) madeIn = platform::Time::frameCount();
    The::taskManager().Update();  // the task manager's pass of this frame
  }
  ASSERT_GE(madeIn, 0);
  EXPECT_EQ(after->updates, 0) << "not in the frame the view was made";
  pump.Step();
  The::taskManager().Update();
  EXPECT_EQ(after->updates, 1);
  // The task started on exactly the next frame, when the new view had one frame behind it.
  EXPECT_EQ(after->firstFrame, madeIn + 1);
}

TEST_F(CityViewTest, MoreThanThreeFailedRequestsInARowReturnToTheLogin) {
  ASSERT_NE(OpenCity(MakeCity({"..."})), nullptr);
  log.Clear();
  // The number sent is the count of failures in a row, and the view compares it with three: 3
  // stays, 4 leaves. The city has to be open first, because the view is what listens on this
  // channel.
  EventManager::OnHttpRequestSendError().Trigger(3);
  EXPECT_FALSE(log.Contains("Loading scene")) << "three failures leave the player in the city";
  EventManager::OnHttpRequestSendError().Trigger(4);
  EXPECT_TRUE(log.Contains("Loading scene (DebugLogin)"));
}

namespace {

// Whether the camera mover looks at the point: the ground under the screen centre.
::testing::AssertionResult LooksAt(CityView* view, const platform::Vector3& point) {
  MoveCamOverMap* mover = view->uiMoveCamOverMap.get();
  if (mover == nullptr) return ::testing::AssertionFailure() << "no camera mover";
  platform::Vector3 centre = mover->GetWorldPos(platform::Vector3(static_cast<float>(platform::Screen::width()) * 0.5f,
                                                                  static_cast<float>(platform::Screen::height()) * 0.5f, 0.0f));
  if (platform::Vector3::Distance(centre, point) < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "looks at (" << centre.x << ", " << centre.y << ", " << centre.z << ")";
}

}  // namespace

TEST_F(CityViewTest, TheFirstCameraTargetIsTheLastCastleOfAnOwnedCityElseTheCentreCell) {
  // Odd sizes give a true middle: 9 columns and 7 rows have their centre cell at (4, 3).
  const std::vector<std::string> nineBySeven(7, ".........");
  CityView* view = OpenCity(MakeCity(nineBySeven));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(LooksAt(view, view->cityGrid()->GetCell(4, 3)->worldPosition()));
  EXPECT_FALSE(view->cityGrid()->FogOfWar()) << "no fog in the player's own city";

  auto city = MakeCity(nineBySeven, AttitudeKind::Owner, 2);
  city->buildings = std::make_shared<std::vector<std::shared_ptr<CityBuildingModel>>>();
  // Two castles with a farm between them. The camera has to take the later castle, the third
  // building, and not the first one it meets.
  city->buildings->push_back(MakeBuilding(1, "CASTLE", 2, 2));
  city->buildings->push_back(MakeBuilding(2, "foodfarm", 8, 6));
  city->buildings->push_back(MakeBuilding(3, "CASTLE", 8, 3));
  view = OpenCity(city);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetBuildings().size(), 3u);
  EXPECT_TRUE(LooksAt(view, view->GetBuildings()[2]->rendererPosition()));
  // The castle stands at (8, 3) by its high corner, so it covers x 6 to 8 and y 1 to 3, and its
  // middle is (7, 2).
  EXPECT_EQ(view->GetBuildings()[2]->rendererPosition(), view->cityGrid()->GetCell(7, 2)->worldPosition())
      << "a castle's looks stand over the middle of its 3 x 3 footprint";

  // This city has no buildings, so the centre cell is the target again. Being foreign, it is also
  // the one with fog.
  view = OpenCity(MakeCity(nineBySeven, AttitudeKind::Enemy, 3));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(LooksAt(view, view->cityGrid()->GetCell(4, 3)->worldPosition()))
      << "a foreign city without armies";
  EXPECT_TRUE(view->cityGrid()->FogOfWar());
}

TEST_F(CityViewTest, NeighbouringObstaclesOfOneKindAreJoinedInRowsAndColumnsOnly) {
  // Trees in a row, a diagonal pair, a tree beside a rock, two rocks in a column, and two sand obstacles:
  // sand is given looks here, but there are no pieces to join sand with.
  AppService::Database()->Environment()->Obstacles()->renderers["sand"][0] = platform::Template("Looks/Rock0");
  CityView* view = OpenCity(MakeCity({
      "TTT.......",
      "..........",
      "T.T.......",
      ".T.TR.....",
      "........R.",
      "........R.",
      "SS........",
  }));
  ASSERT_NE(view, nullptr);
  // By rows from the top: 3, 0, 2, 3, 1, 1 and 2 make twelve.
  EXPECT_EQ(view->GetObstacles().size(), 12u) << "one obstacle per cell with a high tile";
  std::vector<CityView::ConnectionKey> keys;
  for (const auto& [key, piece] : view->connections()) {
    EXPECT_NE(piece.get(), nullptr);
    keys.push_back(key);
  }
  // A key is the point halfway between the two joined cells: (0, 0) and (1, 0) give (0.5, 0), and
  // the rocks at (8, 4) and (8, 5) give (8, 4.5). Halves are exact in floating point, so comparing
  // them directly works.
  EXPECT_EQ(keys, (std::vector<CityView::ConnectionKey>{{0.5f, 0.0f}, {1.5f, 0.0f}, {8.0f, 4.5f}}))
      << "the row of three trees and the two rocks; no diagonal, tree-rock or sand piece";

  // Felling the middle tree takes both of its pieces with it.
  CityCell* middle = view->cityGrid()->GetCell(1, 0);
  // A fresh model under the same id, with the position and low tile copied and no high tile set.
  // Registering it takes the place of the old one, as an update from the server would.
  auto felled = std::make_shared<CityCellModel>();
  felled->position = middle->model()->position;
  felled->tileLow = middle->model()->tileLow;
  felled->borderMask = 255;
  felled->isAccessable = true;
  felled->modelId = middle->model()->modelId;
  felled->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The cell reads its new model at once. The call that follows is what brings the pieces and
  // obstacles around it up to date.
  EXPECT_FALSE(middle->ContainsObstacle());
  view->UpdateTilesAround(middle);
  // Both pieces of the tree row touched the middle tree, so of three just the one between the
  // rocks is left, and twelve obstacles become eleven.
  EXPECT_EQ(view->connections().size(), 1u);
  EXPECT_EQ(view->GetObstacles().size(), 11u);

  // Two neighbours of a kind without pieces are joined by nothing, and nothing fails.
  view->UpdateTilesAround(view->cityGrid()->GetCell(0, 6));
  EXPECT_EQ(view->connections().size(), 1u);
}

TEST_F(CityViewTest, ABuildingBuiltAgainUnderItsIdReplacesTheOldObjectOnItsCells) {
  CityView* view = OpenCity(MakeCity(std::vector<std::string>(5, ".....")));
  ASSERT_NE(view, nullptr);
  std::vector<CityObjectBuilding*> added;
  // Collects each announced building. A replacement is announced like a new one, so two builds
  // under one id must give two entries.
  view->onBuildingAdded.Subscribe(nullptr, [&added](CityObjectBuilding* const& b) { added.push_back(b); });
  ASSERT_TRUE(view->Build(MakeBuilding(7, "foodfarm", 2, 2)));
  CityObjectBuilding* first = view->GetBuildings().at(0);
  // The same id 7 at another place. Cell (1, 1) lies under the first farm and (3, 3) under the
  // second, which is how the test tells the old footprint from the new.
  ASSERT_TRUE(view->Build(MakeBuilding(7, "foodfarm", 4, 4)));
  pump.Step();  // the replaced object goes at the end of the frame
  ASSERT_EQ(view->GetBuildings().size(), 1u);
  // The old pointer is merely compared here. Its object is gone after the step above, so it must
  // not be followed.
  EXPECT_NE(view->GetBuildings()[0], first);
  EXPECT_EQ(added.size(), 2u);
  EXPECT_FALSE(view->cityGrid()->GetCell(1, 1)->ContainsEnvironment()) << "the old footprint is free again";
  EXPECT_TRUE(view->cityGrid()->GetCell(3, 3)->ContainsBuilding());

  log.Clear();
  // A type without a configuration is refused with false and an error in the log, and the view
  // goes on.
  EXPECT_FALSE(view->Build(MakeBuilding(8, "tower", 0, 0)));
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            (std::vector<std::string>{"Failed to create building type 'tower' building config does not exist, skipping.."}));
}

TEST_F(CityViewTest, LookupsFindBuildingsBelowALevelTileServicesByTypeAndDressTheListedSurroundings) {
  auto city = MakeCity(std::vector<std::string>(6, "......"));
  city->buildings = std::make_shared<std::vector<std::shared_ptr<CityBuildingModel>>>();
  // The last number is the level: the first farm has level 3 and the second level 2. The level
  // given to the lookup is an upper limit that is not itself included, so 3 finds the second farm
  // and 2 finds none.
  city->buildings->push_back(MakeBuilding(1, "foodfarm", 1, 1, 3));
  city->buildings->push_back(MakeBuilding(2, "foodfarm", 4, 4, 2));
  city->tileServices = std::make_shared<std::vector<std::shared_ptr<TileJobButtonDetails>>>();
  // Two grass services with one for the empty type between them, at index 1. The lookups below are
  // told apart by count and by that very object.
  for (const char* type : {"GRASS", "", "GRASS"}) {
    auto service = std::make_shared<TileJobButtonDetails>();
    service->tileType = std::string(type);
    city->tileServices->push_back(service);
  }
  city->worldMapNeighbours = std::make_shared<std::vector<std::shared_ptr<CityWorldMapModel>>>();
  for (WorldMapCellType type : {WorldMapCellType::Water, WorldMapCellType::Rock}) {
    auto neighbour = std::make_shared<CityWorldMapModel>();
    neighbour->type = type;
    city->worldMapNeighbours->push_back(neighbour);
  }
  CityView* view = OpenCity(city);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetBuilding("foodfarm", 3), view->GetBuildings()[1]) << "the level-2 farm, below 3";
  EXPECT_EQ(view->GetBuilding("foodfarm", 2), nullptr);
  EXPECT_EQ(view->GetCityId(), 1);

  const CityCellModel* cell = view->cityGrid()->GetCell(0, 0)->model().get();
  EXPECT_EQ(view->GetTileServices(std::string("GRASS"), cell).size(), 2u);
  // The cell counts as under terraforming because the city's list of processes holds its position.
  // The cell itself is not touched, and the question asked is still "GRASS".
  auto process = std::make_shared<CityTerraformCellModel>();
  process->position = MapPosition::Create(0, 0);
  view->model()->terraforms = std::make_shared<CityTerraformsModel>();
  view->model()->terraforms->terraforms = std::make_shared<std::vector<std::shared_ptr<CityTerraformCellModel>>>();
  view->model()->terraforms->terraforms->push_back(process);
  auto during = view->GetTileServices(std::string("GRASS"), cell);
  ASSERT_EQ(during.size(), 1u) << "a cell under terraforming offers the empty type's services";
  EXPECT_EQ(during[0], (*city->tileServices)[1]);

  // Two neighbours for eight slots: the first two show their kinds, the third keeps the scene's plains.
  const auto& maps = view->valleysMaps();
  ASSERT_EQ(maps.size(), 8u);
  EXPECT_TRUE(maps[0].at("Water")->activeSelf());
  EXPECT_FALSE(maps[0].at("Plains")->activeSelf());
  EXPECT_TRUE(maps[1].at("Rock")->activeSelf());
  EXPECT_TRUE(maps[2].at("Plains")->activeSelf());
}

TEST_F(CityViewTest, NoHandlerIsLeftOnTheModelChannelsOnceTheViewIsGone) {
  // Counted before the city opens, since others may already listen on these channels. The test
  // asks that the view gives back what it took, not that the channels are empty.
  const auto before = EventManager::ServerModelEvent<CityModel>::OnModelChanged().Count() +
                      EventManager::ServerModelEvent<CityBuildingModel>::OnModelAppeared().Count() +
                      EventManager::OnHttpRequestSendError().Count();
  CityView* view = OpenCity(MakeCity({"..."}));
  ASSERT_NE(view, nullptr);
  EXPECT_GT(EventManager::OnHttpRequestSendError().Count(), 0u);
  std::vector<ModelEventType> events;
  // Subscribed after the opening, so the events of loading are not in the list and the unload has
  // to be its single entry.
  auto seen = EventManager::OnModelEvent().Subscribe(
      nullptr, [&events](const std::shared_ptr<ModelEvent>& e) { events.push_back(e->type); });
  // Destroyed within the call and not at the end of the frame, so the counts can be compared
  // straight away.
  platform::Object::DestroyImmediate(view->gameObject());
  EXPECT_EQ(EventManager::ServerModelEvent<CityModel>::OnModelChanged().Count() +
                EventManager::ServerModelEvent<CityBuildingModel>::OnModelAppeared().Count() +
                EventManager::OnHttpRequestSendError().Count(),
            before);
  EXPECT_EQ(events, (std::vector<ModelEventType>{ModelEventType::CitySceneUnLoad}));
  // The handler holds a reference to the local list and has to be taken off before that list goes
  // out of scope.
  EventManager::OnModelEvent().UnSubscribe(nullptr, seen);
}

}  // namespace
}  // namespace city_test
