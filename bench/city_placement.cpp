// Placing a building in a 64 x 64 city: one drag step of a 3 x 3 ghost (the pick under the pointer, the
// footprint's move and test, the tiles' colours, the menu's move and the step sound), and the free-place
// search on a full grid, where no footprint fits and every ring is tried.
//   bench_city_placement --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCity.h"
#include "city/BuildingPlacement.h"
#include "city/BuildingPlacer.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "city/TaskCityView.h"
#include "content/City.h"
#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/models/CityModel.h"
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
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"

namespace {

constexpr int kSide = 64;

// A city of one ground tile everywhere.
std::shared_ptr<CityModel> MakeCity(CityTile ground) {
  return bench_city::SquareCity(kSide, [ground](CityCellModel& cell) { cell.tileLow = ground; });
}

void Prepare() {
  bench_city::PrepareClientWithHubObject();
  bench_city::AddBuildingConfig("CASTLE", 3, {CityTile::GRASS});
  bench_city::AddBuildingConfig("foodfarm", 2, {CityTile::GRASS});
}

platform::Vector2 Screen(CityCell* cell) {
  const platform::Vector3 p = platform::Camera::main()->WorldToScreenPoint(cell->worldPosition());
  return {p.x, p.y};
}

void BM_DragStep3x3(benchmark::State& state) {
  Prepare();
  platform::HeadlessBackend backend(platform::BackendOptions{1280, 720});
  CityView* view = bench_city::OpenCity(MakeCity(CityTile::GRASS));
  if (view == nullptr) {
    state.SkipWithError("the city did not open");
    return;
  }
  CityGrid* grid = view->cityGrid();
  CityCell* centre = grid->GetClosestCell();
  auto order = std::make_shared<TaskCityPlaceNewBuilding>();
  order->cityId = std::make_shared<CityModelId>();
  order->cityId->id = 1;
  order->buildingType = std::string("CASTLE");
  order->buildingLevel = 1;
  order->prefferedPos = MapPosition::Create(centre->position()->x, centre->position()->y);
  order->Update();
  auto placing = std::dynamic_pointer_cast<GuiStateCityBuildingPlacePre>(view->guiState());
  if (!placing || !placing->CanDrag(Screen(centre)) || !placing->isDraggingBuilding) {
    state.SkipWithError("the placement did not start on the placer");
    return;
  }
  // The pointer goes back and forth between two neighbouring cells: every step moves the footprint.
  const platform::Vector2 a = Screen(centre);
  const platform::Vector2 b = Screen(grid->GetCell(centre->position()->x + 1, centre->position()->y));
  bool toB = true;
  for (auto _ : state) {
    placing->Drag(toB ? b : a, toB ? b - a : a - b);
    toB = !toB;
  }
  BuildingPlacer* placer = BuildingPlacer::Singleton();
  state.counters["tiles"] = static_cast<double>(placer->tileCount());
  bench_city::FinishClientWithHubObject();
}
BENCHMARK(BM_DragStep3x3)->Unit(benchmark::kMicrosecond);

void BM_GetAvailablePlacementFullGrid(benchmark::State& state) {
  Prepare();
  platform::HeadlessBackend backend(platform::BackendOptions{1280, 720});
  // Sand everywhere: no cell takes a farm, so the search tries every root of every ring.
  CityView* view = bench_city::OpenCity(MakeCity(CityTile::SAND));
  if (view == nullptr) {
    state.SkipWithError("the city did not open");
    return;
  }
  CityGrid* grid = view->cityGrid();
  std::vector<CityCell*> cells;
  bool found = true;
  for (auto _ : state) {
    found = grid->GetAvailablePlacement(MapPosition(2, 2), "foodfarm", cells);
    benchmark::DoNotOptimize(found);
  }
  if (found) state.SkipWithError("the full grid had room");
  bench_city::FinishClientWithHubObject();
}
BENCHMARK(BM_GetAvailablePlacementFullGrid)->Unit(benchmark::kMillisecond);

}  // namespace

