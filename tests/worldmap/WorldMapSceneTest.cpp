// The world map scene against the demo world: keying and dispatch of chunks, the one-frame batch of
// "rest/map", answers that are no world map, the image layer, the view's conversions, start camera, tasks,
// the open-world button and the way back to the login.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "city/CityView.h"
#include "content/WorldMap.h"
#include "data/config/ProjectConfig.h"
#include "data/events/EventManager.h"
#include "data/models/CampaignModel.h"
#include "data/models/CityModel.h"
#include "data/models/ModelManager.h"
#include "data/models/PathModel.h"
#include "data/models/StepModel.h"
#include "data/models/WorldMapModel.h"
#include "data/models/ids/WorldMapIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/GlobalSetup.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRenderer.h"
#include "presentation/selection/SelectionButtons.h"  // completes the marker header
#include "presentation/selection/SelectionMarker.h"
#include "presentation/views/ViewManager.h"
#include "server/requests/RequestSender.h"
#include "server/net/Server.h"
#include "server/tasks/TaskManager.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/worldmap/WorldMapClient.h"
#include "tools/localserver/demo/DemoWorldMap.h"
#include "worldmap/ButtonOpenWorld.h"
#include "worldmap/CampaignRenderer.h"
#include "worldmap/TaskWorldMapView.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapSegment.h"
#include "worldmap/WorldMapView.h"

namespace {

using testing_support::LocalServerFixture;

// Runs the text through the real decoder instead of setting fields by hand, so a key left out of
// the text is seen by the tests just as the decoder leaves it.
std::shared_ptr<WorldMapModel> Model(std::string_view json) {
  return WorldMapModel::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(json)));
}

// A model of one chunk, inside the demo world's bounds.
std::shared_ptr<WorldMapModel> OneChunk(int minX, int maxX, int minY, int maxY);

// A campaign of id 1 along the tile row y from x0 to x1, standing on the given step.
std::shared_ptr<CampaignModel> CampaignAlongRow(int x0, int x1, int y, int currentStep) {
  // Step i stands at column x0 + i, because the loop below adds one step per column. The row from
  // -67 to -52 therefore has 16 steps, with step 1 at -66 and step 6 at -61.
  auto model = std::make_shared<CampaignModel>();
  auto id = std::make_shared<CampaignModelId>();
  // The id is the same on each call, so registering a second campaign updates the first one
  // instead of standing beside it. The march test relies on this to move its token.
  id->id = 1;
  model->modelId = id;
  model->path = std::make_shared<PathModel>();
  model->path->steps = std::make_shared<std::vector<std::shared_ptr<StepModel>>>();
  // Both ends are included, so x0 == x1 still gives a path of one step.
  for (int x = x0; x <= x1; ++x)
    model->path->steps->push_back(std::make_shared<StepModel>(std::make_shared<MapPosition>(x, y), 1.0f));
  model->currentStep = currentStep;
  model->movementSpeed = 1000.0f;  // the token stays where it is put
  return model;
}

// The world is 128 x 128 tiles, since both bounds are inclusive. The chunk carries only a default
// tile and no cells, so each tile it covers inside the world reads Water1111 and the others stay
// Default. The model id is 1 on each call; a test that needs another id has to replace it
// afterwards.
std::shared_ptr<WorldMapModel> OneChunk(int minX, int maxX, int minY, int maxY) {
  return Model(R"({"worldMapMinX":-64,"worldMapMaxX":63,"worldMapMinY":-64,"worldMapMaxY":63,"chunks":[{"minX":)" +
               std::to_string(minX) + R"(,"maxX":)" + std::to_string(maxX) + R"(,"minY":)" + std::to_string(minY) +
               R"(,"maxY":)" + std::to_string(maxY) +
               R"(,"defaultTile":"Water1111"}],"modelId":{"_t":"WorldMapModelId","worldMapId":1}})");
}

// Members are built in the order they are declared, and the client takes a reference to the server
// fixture, so the fixture has to stay above it. Each test opens the scene through Open first,
// because map() and camera() dereference what the loaded scene provides.
class WorldMapScene : public ::testing::Test {
 protected:
  WorldMapScene() {
    platform::SceneManager::RegisterScene("DebugLogin", [] { platform::GameObject::Create("LoginStandIn"); });
    platform::SceneManager::RegisterScene("Login", [] { platform::GameObject::Create("LoginStandIn"); });
  }

  // Loads the scene with the model; `beforeStart` runs once the view exists and before it starts.
  WorldMapView* Open(std::shared_ptr<WorldMapModel> model, std::function<void()> beforeStart = {}) {
    // The hook is the one moment when the scene's camera exists but its first scan has not run. A
    // size set after Open returned would come too late to stop or shape the first request. The
    // callback holds its own copy of beforeStart.
    const int loaded = platform::SceneManager::SubscribeSceneLoaded([beforeStart](auto&&...) {
      if (beforeStart) beforeStart();
    });
    The::viewManager().GotoView(ViewKind::WorldMap, std::move(model));
    // The scene loads over several frames. The limit of 600 turns a load that never finishes into
    // a null result, which the callers assert on, instead of a hang.
    for (int i = 0; i < 600 && !WorldMapView::IsCurrent(); ++i) pump.Step();
    // Unsubscribed before the early return as well, so that a later load, such as the way back to
    // the login, does not run this test's camera setup again.
    platform::SceneManager::UnsubscribeSceneLoaded(loaded);
    if (!WorldMapView::IsCurrent()) return nullptr;
    pump.Step();
    return WorldMapView::View();
  }
  // Valid only while the map is the current view; the pointers are not checked here.
  WorldMap& map() { return *WorldMapView::View()->uiValleyMap.get(); }
  platform::Camera& camera() { return *platform::Camera::main(); }
  // The result is a snapshot by value. After pumping more frames a test has to call this again to
  // see newer requests.
  std::vector<localserver::RecordedRequest> MapRequests() { return fixture.server().RequestsTo("/rest/map"); }
  // The asked rectangles of a recorded request, "minX,minY,maxX,maxY" each.
  static std::vector<std::string> Rectangles(const localserver::RecordedRequest& request) {
    std::vector<std::string> out;
    auto body = Engine::JsonObject::Parse(request.BodyText());
    for (const auto& value : body->GetArray("chunks")->values) {
      auto r = value.Obj();
      out.push_back(std::to_string(r->GetLong("minX")) + "," + std::to_string(r->GetLong("minY")) + "," +
                    std::to_string(r->GetLong("maxX")) + "," + std::to_string(r->GetLong("maxY")));
    }
    // Sorted as text, not as numbers: "-16,..." comes before "0,..." because the minus sign sorts
    // ahead of digits, and "16,..." follows. Expected lists in the tests must be written in that
    // same order.
    std::sort(out.begin(), out.end());  // in the order the segments were seen
    return out;
  }

  // Declared first and so destroyed last, after the client that refers to it.
  LocalServerFixture fixture;
  testing_support::FramePump pump;
  worldmap_test::WorldMapClient client{fixture};
  platform::HeadlessBackend backend{platform::BackendOptions{1600, 900}};
  testing_support::LogCapture log;
};

TEST_F(WorldMapScene, OriginsFloorAndAnswerChunksFillEverySegmentTheyOverlap) {
  // At size 50 the camera scan is off (it stops at 40), so the segments in this test come only
  // from the chunks handed to UpdateMap.
  ASSERT_TRUE(Open(OneChunk(8, 8, 7, 8), [] { platform::Camera::main()->orthographicSize = 50.0f; }));
  struct Origin {
    int x;
    int origin;
  };
  // Segments are 16 tiles wide and origins round down, not toward zero: -1 belongs to -16, where
  // plain integer division would give 0. The values sit on each side of a border, so -16 keeps its
  // own origin and -17 drops to -32.
  for (const Origin& o : {Origin{-17, -32}, Origin{-16, -16}, Origin{-15, -16}, Origin{-1, -16}, Origin{0, 0},
                          Origin{15, 0}, Origin{16, 16}}) {
    EXPECT_EQ(map().GetChunkPosition(o.x, o.x), MapPosition(o.origin, o.origin)) << o.x;
  }

  struct Dispatch {
    int minX, maxX;
    std::vector<int> origins;
  };
  // The second case starts and ends inside a segment. Stepping by 16 from its own minimum would go
  // 5, 21 and stop past 20, missing the segment at 16, so the walk has to start from the segment
  // origin. The third case crosses zero. Rows 40 and 41 lie in the segment row that starts at 32.
  for (const Dispatch& d : {Dispatch{0, 31, {0, 16}}, Dispatch{5, 20, {0, 16}}, Dispatch{-5, 4, {-16, 0}}}) {
    map().UpdateMap(OneChunk(d.minX, d.maxX, 40, 41));
    for (int origin : d.origins) {
      ASSERT_TRUE(map().chunkMaps.count(MapPosition(origin, 32))) << d.minX << ".." << d.maxX;
      for (int x : {d.minX, d.maxX}) {
        // Each end column is checked only against the segment that owns it: for 5..20, column 5
        // under origin 0 and column 20 under origin 16.
        if (map().GetChunkPosition(x, 40).x == origin) {
          EXPECT_EQ(map().GetTileByPosition(MapPosition(x, 41)), WorldMapTile::Water1111) << x;
        }
      }
    }
  }
  EXPECT_EQ(map().GetTileByPosition(MapPosition(18, 41)), WorldMapTile::Water1111) << "5..20 reaches its last segment";
  EXPECT_EQ(map().chunkMaps.at(MapPosition(16, 32))->GetComponent<WorldMapSegment>()->gameObject()->name(),
            "WorldMapSegment[16,32]");
}

TEST_F(WorldMapScene, ATapSelectsOnlyATileOfAnExistingSegment) {
  WorldMapView* view = Open(OneChunk(0, 0, 0, 0), [] { platform::Camera::main()->orthographicSize = 50.0f; });
  ASSERT_TRUE(view);
  std::vector<std::shared_ptr<MapPosition>> raised;
  // Collects a null position too, so the selections that hit nothing are counted as well.
  view->onSelectedTileChanged.Subscribe(nullptr, [&](const std::shared_ptr<MapPosition>& p) { raised.push_back(p); });
  SelectionMarker* marker = SelectionMarker::Singleton();
  ASSERT_TRUE(marker);
  // Column -3 belongs to origin -16, while the opening chunk made only the segment at 0, 0.
  view->SelectTile(MapPosition(-3, 2));
  EXPECT_EQ(view->selectedTile(), nullptr) << "no segment at -16 yet";
  EXPECT_EQ(marker->_progressTarget, SelectionMarker::Min);
  // Asking for the chunk creates the segment when it is absent, which is what lets the same tap
  // succeed on the next line.
  map().GetValleyMapChunk(-3, 2);
  view->SelectTile(MapPosition(-3, 2));
  ASSERT_TRUE(view->selectedTile());
  EXPECT_EQ(*view->selectedTile(), MapPosition(-3, 2));
  EXPECT_EQ(marker->_progressTarget, SelectionMarker::Max);
  // Rows grow downward in the world, so tile row 2 stands at y = -2.
  EXPECT_EQ(marker->transform()->position(), platform::Vector3(-3.0f, -2.0f, 0.0f));
  view->SelectTile(MapPosition(-40, 2));
  EXPECT_EQ(marker->_progressTarget, SelectionMarker::Min) << "a tile without a segment closes the marker";
  // One event for each of the three taps, including the two that found no segment.
  ASSERT_EQ(raised.size(), 3u);
  EXPECT_EQ(raised[0], nullptr);
  EXPECT_EQ(*raised[1], MapPosition(-3, 2));
}

TEST_F(WorldMapScene, SegmentsSeenInOneFrameAskInOneRequestOnce) {
  localserver::DemoWorldMap::Script(fixture.server());
  // A view 36 tiles wide and 14 high over tile row 0..15: three segments in sight.
  ASSERT_TRUE(Open(OneChunk(8, 8, 7, 8), [] {
    // Size is half the height, so 7 gives 14 rows, and the aspect 18/7 makes that 36 columns.
    // Centred on column 8 the view spans -10 to 26, which touches the segments at -16, 0 and 16.
    platform::Camera::main()->orthographicSize = 7.0f;
    platform::Camera::main()->SetAspect(18.0f / 7.0f);
  }));
  EXPECT_EQ(camera().transform()->position(), platform::Vector3(8.0f, -7.0f, -2.0f));
  // This tile lies outside the chunk the scene was opened with, so it can leave Default only once
  // the answer has been filled in.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return map().GetTileByPosition(MapPosition(-8, 4)) != WorldMapTile::Default; }));
  auto requests = MapRequests();
  ASSERT_EQ(requests.size(), 1u);
  // Each rectangle is a whole segment with inclusive ends. The middle one is asked for even though
  // the opening chunk already filled two of its tiles, because a partly filled segment does not
  // count as covered.
  EXPECT_EQ(Rectangles(requests[0]), (std::vector<std::string>{"-16,0,-1,15", "0,0,15,15", "16,0,31,15"}));
  EXPECT_EQ(WorldMapTileExtensions::GetGroup(map().GetTileByPosition(MapPosition(-8, 4))), WorldMapTileGroup::Tree);
  EXPECT_EQ(map().GetTileByPosition(MapPosition(6, 0)), WorldMapTile::Deep0000);
  ASSERT_TRUE(map().GetCityByPosition(MapPosition(-3, 4)));

  // Back and forth: nothing asks twice; a newly seen segment opens a new batch.
  camera().transform()->SetPosition(platform::Vector3(8.0f, -23.0f, -2.0f));
  // The move is 16 rows down, so the view now spans rows 16 to 30 and sees three new segments. The
  // wait only gives them time to ask; the count is asserted after the way back.
  LocalServerFixture::PumpUntil(pump, [&] { return MapRequests().size() >= 2; });
  camera().transform()->SetPosition(platform::Vector3(8.0f, -7.0f, -2.0f));
  // Time for a repeated request to reach the server. Without this wait, a second ask for the first
  // three segments could go unnoticed.
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(300));
  requests = MapRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(Rectangles(requests[1]), (std::vector<std::string>{"-16,16,-1,31", "0,16,15,31", "16,16,31,31"}));
}

TEST_F(WorldMapScene, AnAnswerThatIsNoWorldMapIsAnErrorAndNotAskedAgain) {
  // The answer is valid JSON of another type, so the request itself succeeds and only its content
  // is of no use to the map.
  fixture.server().ScriptOnly("/rest/map", localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  ASSERT_TRUE(Open(OneChunk(8, 8, 7, 8), [] {
    platform::Camera::main()->orthographicSize = 7.0f;
    platform::Camera::main()->SetAspect(18.0f / 7.0f);
  }));
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return log.Contains("Empty response for WorldMapRequest chunks [3]"); }));
  // One column to the right spans -9 to 27, the same three segments, still unfilled. A retry would
  // therefore show up as a second request.
  camera().transform()->SetPosition(platform::Vector3(9.0f, -7.0f, -2.0f));
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(300));
  EXPECT_EQ(MapRequests().size(), 1u);
  EXPECT_EQ(map().GetTileByPosition(MapPosition(-8, 4)), WorldMapTile::Default);
}

TEST_F(WorldMapScene, TheImageComesInFrontFromSizeFortyAndNoScanRunsThere) {
  localserver::DemoWorldMap::Script(fixture.server());
  WorldMapView* view = Open(Model(R"({"imagePath":"worldmap/world.png","worldMapMinX":-64,"worldMapMaxX":63,)"
                                  R"("worldMapMinY":-64,"worldMapMaxY":63,"chunks":[{"minX":0,"maxX":0}]})"),
                            [] { platform::Camera::main()->orthographicSize = 40.0f; });
  ASSERT_TRUE(view);
  auto* image = view->uiImage->gameObject()->GetComponent<platform::SpriteRenderer>();
  // The picture arrives some frames after the scene, so the sprite is null at first.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return image->sprite != nullptr; }));
  // Columns are counted inclusively: 63 - (-64) + 1 = 128. The scale is picture width over
  // columns, which here makes one pixel cover one tile.
  EXPECT_FLOAT_EQ(image->sprite->pixelsPerUnit(), 1.0f) << "128 pixels over 128 columns";
  EXPECT_EQ(image->sprite->pivot(), platform::Vector2(0.0f, 1.0f));
  EXPECT_EQ(view->uiImage->localPosition(), platform::Vector3(0.5f, -0.5f, 0.0f));
  EXPECT_EQ(image->sortingLayerName(), "Default");
  // The single segment stems from the model's own chunk.
  EXPECT_EQ(map().chunkMaps.size(), 1u) << "at size 40 the camera creates no segment";
  EXPECT_NEAR(map()._overlayMaterialInstance->alpha(), 0.1f, 1e-6f);
  // Just under the limit. One frame has to do both things: send the image behind the tiles and let
  // the scan create the segments in sight.
  camera().orthographicSize = 39.9f;
  pump.Step();
  EXPECT_EQ(image->sortingLayerName(), "Background");
  EXPECT_GT(map().chunkMaps.size(), 1u);
}

TEST_F(WorldMapScene, TheViewConvertsStartsOverItsChunksAndMovesByTask) {
  WorldMapView* view = Open(OneChunk(-5, 4, 0, 9), [] { platform::Camera::main()->orthographicSize = 50.0f; });
  ASSERT_TRUE(view);
  // Rounding down would give -1 instead. The rows 0..9 average to 4 the same way, and the row is
  // negated for the world.
  EXPECT_EQ(camera().transform()->position(), platform::Vector3(0.0f, -4.0f, -2.0f)) << "(-5 + 4) / 2 truncates to 0";
  EXPECT_EQ(view->LogicToWorld(3, 4), platform::Vector3(3.0f, -4.0f, 0.0f));
  // Halves go to the even neighbour: 2.5 becomes 2 while 3.5 becomes 4. Rounding halves away from
  // zero would give 3 for the first. The depth is ignored, and y is negated on the way.
  EXPECT_EQ(view->WorldToLogic({2.5f, -3.5f, 7.0f}), MapPosition(2, 4));
  EXPECT_EQ(view->WorldToLogic({3.5f, 0.49f, 0.0f}), MapPosition(4, 0));
  EXPECT_EQ(view->WorldToLogic({-2.5f, 1.5f, 0.0f}), MapPosition(-2, -2));
  EXPECT_EQ(The::modelManager().Get<WorldMapModel>(std::make_shared<WorldMapModelId>(1)), view->model);

  auto move = std::make_shared<TaskWorldMapMoveTo>();
  move->moveTo = MapPosition::Create(10, 20);
  // No frame is pumped in this test after opening, so each effect checked here comes from the
  // Update call itself.
  EXPECT_EQ(move->Update(), TaskResult::Done);
  EXPECT_EQ(camera().transform()->position(), platform::Vector3(10.0f, -20.0f, 0.0f));
  EXPECT_EQ(camera().orthographicSize, 4.0f);

  // Shown: the task's chunks are added in place, and its model is not registered.
  auto task = std::make_shared<TaskWorldMapView>();
  task->worldMapModel = OneChunk(40, 41, 40, 41);
  // OneChunk gives id 1, which the view's own model already uses. A different id makes it visible
  // whether the task registered its model.
  task->worldMapModel->modelId = std::make_shared<WorldMapModelId>(2);
  EXPECT_EQ(task->Update(), TaskResult::Done);
  EXPECT_EQ(map().GetTileByPosition(MapPosition(41, 41)), WorldMapTile::Water1111);
  EXPECT_EQ(The::modelManager().Get<WorldMapModel>(std::make_shared<WorldMapModelId>(2)), nullptr);
  EXPECT_EQ(view->model, The::modelManager().Get<WorldMapModel>(std::make_shared<WorldMapModelId>(1)));
  // A task without a model still ends as Done, and only the log tells of it.
  EXPECT_EQ(std::make_shared<TaskWorldMapView>()->Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains("TaskWorldMapView.Update: no data"));
}

TEST_F(WorldMapScene, ATaskOutsideTheMapOpensItAndFourFailuresInARowGoBackToTheLogin) {
  auto task = std::make_shared<TaskWorldMapView>();
  task->worldMapModel = OneChunk(0, 3, 0, 3);
  // Done means the change of view was requested, not that the scene is up, so the frames below
  // have to be pumped before the view is current.
  EXPECT_EQ(task->Update(), TaskResult::Done);
  for (int i = 0; i < 600 && !WorldMapView::IsCurrent(); ++i) pump.Step();
  ASSERT_TRUE(WorldMapView::IsCurrent());
  pump.Step(2);
  // The argument is the number of failures in a row. Three is the last count that keeps the map,
  // and four leaves it.
  EventManager::OnHttpRequestSendError().Trigger(3);
  // Leaving takes several frames, so an immediate check would pass even if three failures had
  // started the way back.
  pump.Step(30);
  EXPECT_TRUE(WorldMapView::IsCurrent()) << "three in a row keep the map";
  EventManager::OnHttpRequestSendError().Trigger(4);
  for (int i = 0; i < 600 && WorldMapView::IsCurrent(); ++i) pump.Step();
  EXPECT_FALSE(WorldMapView::IsCurrent());
  EXPECT_EQ(The::modelManager().GetFirst<WorldMapModel>(), nullptr) << "the scene's unload drops the map models";
}

// A city view whose model is the given city, as the city scene shows it.
class CityViewWithModel : public CityView {
 public:
  // Null until a test sets it, which is the state the button has to cope with first.
  std::shared_ptr<CityModel> city;
  // Reads the field on each call, so a city assigned later is seen without creating a new view.
  std::shared_ptr<IServerModelRoot> GetModel() override { return city; }
};

TEST_F(WorldMapScene, TheOpenWorldButtonAsksForTheCitysSurroundingsAndLocksUntilAnswered) {
  localserver::DemoWorldMap::Script(fixture.server());
  auto* city = platform::GameObject::Create("City")->AddComponent<CityViewWithModel>();
  auto* button = platform::GameObject::Create("OpenWorld")->AddComponent<ButtonOpenWorld>();
  pump.Step();
  // The city has no model yet, so there is no position to ask around.
  button->Activate();
  EXPECT_TRUE(log.Contains("Failed to get cityModel"));

  city->city = std::make_shared<CityModel>();
  city->city->position = MapPosition::Create(100, 50);
  // Pressed through the click event this time, which also covers the wiring between the button and
  // its handler.
  button->button->onClick.Invoke();
  // Checked before any frame passes: the lock has to be set by the click itself, or a second click
  // could send a second request.
  EXPECT_FALSE(button->button->interactable());
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return WorldMapView::IsCurrent(); }));
  auto requests = MapRequests();
  // Only a lower bound, because the opened map may ask for segments of its own. The button's
  // request is the first one.
  ASSERT_GE(requests.size(), 1u);
  // Ten tiles to each side of the city at 100, 50, so 21 x 21 tiles with both ends included.
  EXPECT_EQ(Rectangles(requests[0]), (std::vector<std::string>{"90,40,110,60"}));
}

}  // namespace

namespace {

TEST_F(WorldMapScene, AnAnswerChunkMakesSegmentsOnlyInsideTheWorld) {
  ASSERT_TRUE(Open(OneChunk(8, 8, 7, 8), [] { platform::Camera::main()->orthographicSize = 50.0f; }));
  struct Case {
    // Held in 64 bits so the ends of the 32-bit range can be written and printed without overflow.
    std::int64_t minX, maxX, minY, maxY;
    bool outside;
  };
  // Unclipped, the whole range would mean 2^28 segments along each axis. The last origin below
  // 2147483647 is 2147483632, and adding 16 to it no longer fits 32 bits, so the walk has to be
  // cut to the world before it starts. The last case ends at -65, one tile short of the edge.
  const Case cases[] = {
      {0, 16383, 0, 0, false},                                  // far beyond the east edge
      {0, 2147483647, 0, 2147483647, false},                    // to the end of the range both ways
      {-2147483648LL, 2147483647, -2147483648LL, 2147483647, false},  // the whole range
      {100, 200, 0, 10, true},                                  // wholly east of the world
      {-2147483648LL, -65, -2147483648LL, -65, true},           // wholly north-west of it
  };
  for (const Case& c : cases) {
    const std::string rect = std::to_string(c.minX) + ".." + std::to_string(c.maxX) + " x " + std::to_string(c.minY) +
                             ".." + std::to_string(c.maxY);
    // Otherwise a message from an earlier case would satisfy a later one. The map is not cleared,
    // so the limits below hold for all segments gathered so far.
    log.Clear();
    map().UpdateMap(Model(R"({"worldMapMinX":-64,"worldMapMaxX":63,"worldMapMinY":-64,"worldMapMaxY":63,"chunks":[{"minX":)" +
                          std::to_string(c.minX) + R"(,"maxX":)" + std::to_string(c.maxX) + R"(,"minY":)" +
                          std::to_string(c.minY) + R"(,"maxY":)" + std::to_string(c.maxY) +
                          R"(,"defaultTile":"Water1111"}],"modelId":{"_t":"WorldMapModelId","worldMapId":1}})"));
    // The world -64..63 holds 8 x 8 segments of 16; none lies outside it.
    EXPECT_LE(map().chunkMaps.size(), 64u) << rect;
    for (const auto& [origin, segment] : map().chunkMaps) {
      EXPECT_GE(origin.x, -64) << rect;
      EXPECT_LE(origin.x, 63) << rect;
      EXPECT_GE(origin.y, -64) << rect;
      EXPECT_LE(origin.y, 63) << rect;
    }
    // Compared both ways: a chunk that overlaps the world even partly must not log the message.
    EXPECT_EQ(log.Contains("lies outside the world"), c.outside) << rect;
  }
  EXPECT_EQ(map().GetTileByPosition(MapPosition(63, 0)), WorldMapTile::Water1111) << "the part inside is drawn";
}

// A path that starts beyond the world's west edge and runs past the filled tiles: its arrows and token show
// only over tiles the map draws, and the hidden ones come in as answers fill their tiles.
TEST_F(WorldMapScene, ACampaignShowsOnlyOverTilesTheMapDraws) {
  // Only columns -64..-55 are filled, and with the scan off no request can fill more behind the
  // test's back.
  WorldMapView* view = Open(OneChunk(-64, -55, 0, 5), [] { platform::Camera::main()->orthographicSize = 50.0f; });
  ASSERT_TRUE(view);
  auto campaign = CampaignAlongRow(-67, -52, 2, 1);
  // Registering the model is the only trigger; the view creates the renderer in response.
  campaign->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  ASSERT_EQ(view->campaignRenderers.size(), 1u);
  CampaignRenderer* renderer = view->campaignRenderers.begin()->second.get();
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(renderer->steps.size(), 16u);
  // A step without an arrow object counts as hidden, and so does a column that is not on the path.
  auto shownAt = [&](int x) {
    for (auto& [step, arrow] : renderer->steps)
      if (step->position->x == x) return arrow && arrow->gameObject()->activeInHierarchy();
    return false;
  };
  auto token = [&] { return renderer->campaignToken->gameObject()->activeInHierarchy(); };
  struct Expect {
    int x;
    bool shown;
    const char* why;
  };
  // Column -54 is the telling case. The segment at -64 spans -64..-49, so it already exists there,
  // yet the arrow stays hidden: what counts is a filled tile, not an existing segment.
  const Expect before[] = {{-66, false, "outside the world"},
                           {-65, false, "outside the world"},
                           {-64, true, "the world's first column, filled"},
                           {-55, true, "the chunk's last column"},
                           {-54, false, "in the world but no answer has filled it"},
                           {-53, false, "in the world but no answer has filled it"}};
  for (const Expect& e : before) EXPECT_EQ(shownAt(e.x), e.shown) << e.x << ": " << e.why;
  EXPECT_FALSE(token()) << "the token stands outside the world";

  // An answer fills the rest of the row: those arrows come in; the world's edge still cuts the path.
  map().UpdateMap(Model(R"({"worldMapMinX":-64,"worldMapMaxX":63,"worldMapMinY":-64,"worldMapMaxY":63,"chunks":[{"minX":-54,"maxX":-40,"minY":0,"maxY":5,"defaultTile":"Water1111"}],"modelId":{"_t":"WorldMapModelId","worldMapId":1}})"));
  EXPECT_TRUE(shownAt(-54));
  EXPECT_TRUE(shownAt(-53));
  EXPECT_FALSE(shownAt(-65));

  // The march moves on into the world: the token shows there.
  campaign = CampaignAlongRow(-67, -52, 2, 6);
  campaign->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_TRUE(token());
  EXPECT_EQ(renderer->campaignToken->transform()->position(), platform::Vector3(-61.0f, -2.0f, 0.0f));
  // The steps are read afresh, since the second campaign brought its own path and step objects.
  for (auto& [step, arrow] : renderer->steps)
    if (arrow && arrow->gameObject()->activeInHierarchy()) {
      EXPECT_GE(step->position->x, -64) << "nothing beyond the edge";
    }
}

}  // namespace
