// The world map's per-frame city work and its gestures: one frame with 2,000 city markers (each marker's
// on-screen test, the labels fading in and out as the camera crosses size 8, the own cities' scale), and one
// pinch through the default state (two screen-to-world points, the zoom and the clamp).
//   bench_worldmap_cities --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/WorldMap.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/assets/ValleyComponents.h"
#include "data/models/WorldMapModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "presentation/views/ViewManager.h"
#include "tests/data/AssetHub.h"
#include "worldmap/GuiStateWorldMap.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapCity.h"
#include "worldmap/WorldMapView.h"

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;  // 2,000 cities, every other one the player's own

std::string ModelText() {
  std::string cells;
  for (int y = -kRows / 2; y < kRows / 2; ++y)
    for (int x = -kColumns / 2; x < kColumns / 2; ++x) {
      if (!cells.empty()) cells += ',';
      cells += "\"" + std::to_string(x) + ":" + std::to_string(y) +
               R"(":{"_t":"WorldMapCellModel","city":{"cityId":1,"attitude":")" + ((x + y) % 2 == 0 ? "Owner" : "Enemy") +
               R"(","name":"City )" + std::to_string(x) + "," + std::to_string(y) +
               R"(","ownerName":"Someone","image":"town1","isCity":true}})";
    }
  return R"({"worldMapMinX":-64,"worldMapMaxX":63,"worldMapMinY":-64,"worldMapMaxY":63,"chunks":[{"minX":-25,)"
         R"("maxX":24,"minY":-20,"maxY":19,"defaultTile":"Default","cells":{)" +
         cells + R"(}}],"modelId":{"_t":"WorldMapModelId","worldMapId":1}})";
}

struct Scene {
  platform::HeadlessBackend backend{platform::BackendOptions{1600, 900}};
  std::unique_ptr<asset_test::AssetHub> hub;
  Scene() {
    platform::Runtime::Reset();
    Engine::ResetSingletonSlots();
    The::ResetForTesting();
    platform::Resources::SetRoot(std::filesystem::path(CLIENT_SOURCE_ROOT) / "assets");
    Engine::RegisterAllDecoders();
    RegisterWorldMapContent();
    hub = std::make_unique<asset_test::AssetHub>(AssetTables::Load<SO_Database>("Tables/Database"));
    platform::Object::DontDestroyOnLoad(hub->hub->gameObject());
    auto model = WorldMapModel::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(ModelText())));
    The::viewManager().GotoView(ViewKind::WorldMap, model);
    for (int i = 0; i < 600 && !WorldMapView::IsCurrent(); ++i) platform::Runtime::Step(1.0 / 60.0);
    platform::Runtime::Step(1.0 / 60.0);
    camera().transform()->SetPosition(platform::Vector3(0.0f, 0.0f, -2.0f));
  }
  ~Scene() {
    hub.reset();
    platform::Runtime::Reset();
  }
  static platform::Camera& camera() { return *platform::Camera::main(); }
  static WorldMap& map() { return *WorldMapView::View()->uiValleyMap.get(); }
};

// The camera crosses size 8 every 20 frames, so the labels on screen are always fading in or out.
void BM_FrameWithTwoThousandCities(benchmark::State& state) {
  Scene scene;
  int frame = 0;
  std::size_t labels = 0;
  for (auto _ : state) {
    Scene::camera().orthographicSize = (frame / 20) % 2 == 0 ? 7.5f : 8.5f;
    platform::Runtime::Step(1.0 / 60.0);
    ++frame;
    if (frame == 10) labels = platform::Object::FindObjectsOfType<ValleyCityInfo>(false).size();
  }
  state.counters["markers"] = static_cast<double>(Scene::map().cities.size());
  state.counters["labels"] = static_cast<double>(labels);
}
BENCHMARK(BM_FrameWithTwoThousandCities)->Unit(benchmark::kMicrosecond);

// One two-finger step per iteration, spreading and then closing, so the size stays between the bounds.
void BM_PinchStep(benchmark::State& state) {
  Scene scene;
  auto pinch = std::dynamic_pointer_cast<GuiStateWorldMapDefault>(WorldMapView::View()->guiState());
  Scene::camera().orthographicSize = 20.0f;
  int step = 0;
  for (auto _ : state) {
    const float spread = (step++ % 2 == 0) ? 10.0f : -10.0f;
    pinch->Drag(platform::Vector2(700.0f, 400.0f), platform::Vector2(-spread, 3.0f), platform::Vector2(900.0f, 500.0f),
                platform::Vector2(spread, 3.0f));
    benchmark::DoNotOptimize(Scene::camera().orthographicSize);
  }
}
BENCHMARK(BM_PinchStep)->Unit(benchmark::kNanosecond);

}  // namespace

