// The city view over a 64 x 64 city of grass, sand and water with rows of trees and rocks and a few
// buildings: building it (the scene, the grid's 4096 cells, the objects on them and the pieces between
// neighbouring obstacles), and one headless frame of it once built (the view's and the hub's per-frame work,
// the cell fades among them, and the draw list).
//   bench_city_view --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "city/CityView.h"
#include "city/TaskCityView.h"
#include "content/City.h"
#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/binary/RegisterAllDecoders.h"
#include "foundation/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/DrawList.h"
#include "platform/resources/Resources.h"

namespace {

constexpr int kSide = 64;

std::shared_ptr<CityModel> MakeCity() {
  auto city = std::make_shared<CityModel>();
  auto id = std::make_shared<CityModelId>();
  id->id = 1;
  city->modelId = id;
  city->ownerAttitude = AttitudeKind::Owner;
  city->size = MapPosition::Create(kSide, kSide);
  city->cells = std::make_shared<std::vector<std::shared_ptr<CityCellModel>>>();
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      auto cell = std::make_shared<CityCellModel>();
      cell->position = MapPosition::Create(x, y);
      cell->tileLow = x < 2 ? CityTile::WATER : x < 4 ? CityTile::SAND : CityTile::GRASS;
      // Every fifth row carries trees, every seventh rocks, leaving room for the buildings between.
      if (x >= 4 && y % 5 == 0) cell->tileHigh = CityTile::TREE;
      if (x >= 4 && y % 7 == 3) cell->tileHigh = CityTile::ROCK;
      cell->borderMask = 255;
      cell->isAccessable = x >= 2;
      auto cellId = std::make_shared<CityCellModelId>();
      cellId->cityId = 1;
      cellId->x = x;
      cellId->y = y;
      cell->modelId = cellId;
      city->cells->push_back(cell);
    }
  }
  city->buildings = std::make_shared<std::vector<std::shared_ptr<CityBuildingModel>>>();
  std::int64_t next = 1;
  for (int y = 2; y + 1 < kSide; y += 10) {
    for (int x = 8; x < kSide; x += 8) {
      auto building = std::make_shared<CityBuildingModel>();
      building->type = std::string(x == 32 && y == 32 ? "CASTLE" : "foodfarm");
      building->level = 1;
      building->position = MapPosition::Create(x, y + 1);
      auto buildingId = std::make_shared<BuildingModelId>();
      buildingId->buildingId = next++;
      buildingId->cityId = 1;
      building->modelId = buildingId;
      city->buildings->push_back(building);
    }
  }
  return city;
}

void AddConfig(const std::string& kind, int size) {
  auto config = std::make_shared<BuildingConfig>();
  config->buildingKind = kind;
  auto level = std::make_shared<BuildingLevelConfig>();
  level->size = MapPosition::Create(size, size);
  config->levels = std::make_shared<std::vector<std::shared_ptr<BuildingLevelConfig>>>();
  config->levels->push_back(level);
  The::buildingsSetup().AddBuildingConfig(config);
}

// The client's decoders, templates, City scene and hub with the shipped asset database.
void Prepare() {
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
  The::ResetForTesting();
  platform::Resources::SetRoot(std::filesystem::path(CLIENT_SOURCE_ROOT) / "assets");
  platform::Random::InitState(7);
  Engine::RegisterAllDecoders();
  RegisterContentTemplates();
  RegisterCityScene();
  platform::Template::Register("BenchHub", [] {
    platform::GameObject* object = platform::GameObject::Create("BenchHub");
    object->AddComponent<AppService>()->_database = AssetTables::Load<SO_Database>("Tables/Database");
    return object;
  });
  platform::Instantiate<AppService>(platform::Template("BenchHub"));
  AddConfig("CASTLE", 3);
  AddConfig("foodfarm", 2);
}

// Opens the city through its task and runs frames until its view has started.
CityView* Open(const std::shared_ptr<CityModel>& city) {
  const View* before = The::viewManager().currentView();
  auto task = std::make_shared<TaskCityView>();
  task->model = city;
  task->Update();
  for (int frame = 0; frame < 30; ++frame) {
    platform::Runtime::Step(1.0 / 60.0);
    if (CityView::IsCurrent() && The::viewManager().currentView() != before) break;
  }
  platform::Runtime::Step(1.0 / 60.0);  // the view's start
  return CityView::IsCurrent() ? CityView::View() : nullptr;
}

void BM_BuildCity(benchmark::State& state) {
  Prepare();
  platform::HeadlessBackend backend(platform::BackendOptions{1280, 720});
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto city = MakeCity();
    state.ResumeTiming();
    CityView* view = Open(city);
    objects = view != nullptr ? view->environments().size() : 0;
    benchmark::DoNotOptimize(objects);
  }
  state.counters["objects"] = static_cast<double>(objects);
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
  The::ResetForTesting();
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond);

void BM_OneFrame(benchmark::State& state) {
  Prepare();
  platform::HeadlessBackend backend(platform::BackendOptions{1280, 720});
  CityView* view = Open(MakeCity());
  if (view == nullptr) {
    state.SkipWithError("the city did not open");
    return;
  }
  view->cityGrid()->SetCellMode(CellMode::Hex);  // the hex overlays drawn
  for (int i = 0; i < 120; ++i) platform::Runtime::Step(1.0 / 60.0);  // faded in
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  state.counters["commands"] = static_cast<double>(backend.drawList().commands.size());
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
  The::ResetForTesting();
}
BENCHMARK(BM_OneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
