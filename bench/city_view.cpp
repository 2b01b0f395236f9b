// The city view over a 64 x 64 city of grass, sand and water with rows of trees and rocks and a few
// buildings: building it (the scene, the grid's 4096 cells, the objects on them and the pieces between
// neighbouring obstacles), and one headless frame of it once built (the view's and the hub's per-frame work,
// the cell fades among them, and the draw list).
//   bench_city_view --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchCity.h"
#include "city/CityView.h"
#include "city/TaskCityView.h"
#include "content/City.h"
#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "data/core/AppService.h"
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
  auto city = bench_city::SquareCity(kSide, [](CityCellModel& cell) {
    const int x = cell.position->x;
    const int y = cell.position->y;
    cell.tileLow = x < 2 ? CityTile::WATER : x < 4 ? CityTile::SAND : CityTile::GRASS;
    // Every fifth row carries trees, every seventh rocks, leaving room for the buildings between.
    if (x >= 4 && y % 5 == 0) cell.tileHigh = CityTile::TREE;
    if (x >= 4 && y % 7 == 3) cell.tileHigh = CityTile::ROCK;
    cell.isAccessable = x >= 2;
  });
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

// The client's decoders, templates, City scene and hub with the shipped asset database.
void Prepare() {
  bench_city::PrepareClientWithHubObject();
  bench_city::AddBuildingConfig("CASTLE", 3);
  bench_city::AddBuildingConfig("foodfarm", 2);
}

void BM_BuildCity(benchmark::State& state) {
  Prepare();
  platform::HeadlessBackend backend(platform::BackendOptions{1280, 720});
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto city = MakeCity();
    state.ResumeTiming();
    CityView* view = bench_city::OpenCity(city);
    objects = view != nullptr ? view->environments().size() : 0;
    benchmark::DoNotOptimize(objects);
  }
  state.counters["objects"] = static_cast<double>(objects);
  bench_city::FinishClientWithHubObject();
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond);

void BM_OneFrame(benchmark::State& state) {
  Prepare();
  platform::HeadlessBackend backend(platform::BackendOptions{1280, 720});
  CityView* view = bench_city::OpenCity(MakeCity());
  if (view == nullptr) {
    state.SkipWithError("the city did not open");
    return;
  }
  view->cityGrid()->SetCellMode(CellMode::Hex);  // the hex overlays drawn
  for (int i = 0; i < 120; ++i) platform::Runtime::Step(1.0 / 60.0);  // faded in
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  state.counters["commands"] = static_cast<double>(backend.drawList().commands.size());
  bench_city::FinishClientWithHubObject();
}
BENCHMARK(BM_OneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

