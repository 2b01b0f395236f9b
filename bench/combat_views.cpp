// The combat views of a shown 40 x 40 city holding 500 armies: a delta whose changed cells list 200 armies
// over 50 cells, applied by the combat controller (each army re-registered and handed to its view), and one
// frame of 500 armies walking with their emblems.
//   CLIENT_ASSETS=assets bench_combat_views --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCity.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "city/combat/CombatUpdateModel.h"
#include "city/CityView.h"
#include "city/TaskCityView.h"
#include "content/City.h"
#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/models/CityModel.h"
#include "data/models/CombatModel.h"
#include "data/models/ModelManager.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "tests/data/AssetHub.h"

namespace {

constexpr int kSide = 40;
constexpr int kArmies = 500;
constexpr int kDeltaCells = 50;
constexpr int kPerCell = 4;

std::shared_ptr<CityModel> MakeCity() {
  auto city = bench_city::SquareCity(kSide);
  city->combat = std::make_shared<CombatModel>();
  return city;
}

std::shared_ptr<CombatEntityArmy> Army(int id, int x, int y) {
  auto army = std::make_shared<CombatEntityArmy>();
  army->modelId = std::make_shared<CombatEntityArmyId>(id);
  army->position = MapPosition::Create(x, y);
  army->attitude = AttitudeKind::Enemy;
  army->presentation = std::make_shared<CombatEntityPresentation>();
  army->presentation->name = "Army " + std::to_string(id);
  army->presentation->icon = std::string("knights");
  return army;
}

// Armies stand kPerCell to a cell, 125 cells in rows three apart.
MapPosition Home(int i) { return MapPosition((i / kPerCell) % kSide, (i / kPerCell) / kSide * 3); }

// The shown city with its armies, made once per benchmark.
class ShownCity {
 public:
  ShownCity() {
    bench_city::PrepareClient();
    hub = bench_city::LoadHub();
    bench_city::ShowCity(MakeCity());
    combat = CityView::View()->uiCombat.get();
    for (int i = 0; i < kArmies; ++i) {
      const MapPosition home = Home(i);
      Army(i + 1, home.x, home.y)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    }
  }
  ~ShownCity() {
    hub.reset();
    bench_city::ResetClient();
  }

  std::unique_ptr<asset_test::AssetHub> hub;
  CityCombat* combat = nullptr;
};

std::shared_ptr<CombatUpdateModel> Delta() {
  auto delta = std::make_shared<CombatUpdateModel>();
  delta->changedCombatEntities = std::make_shared<CombatEventEntityChanged>();
  auto& cells = delta->changedCombatEntities->entities;
  cells = Wire::NewMap<std::shared_ptr<MapPosition>, Wire::List<std::shared_ptr<CombatEntity>>>();
  for (int c = 0; c < kDeltaCells; ++c) {
    const int first = c * kPerCell;
    const MapPosition home = Home(first);
    auto list = std::make_shared<std::vector<std::shared_ptr<CombatEntity>>>();
    for (int k = 0; k < kPerCell; ++k) list->push_back(Army(first + k + 1, home.x, home.y));
    cells->Set(MapPosition::Create(home.x, home.y), list);
  }
  return delta;
}

void BM_DeltaOf200ArmiesOver50Cells(benchmark::State& state) {
  ShownCity city;
  for (auto _ : state) {
    state.PauseTiming();
    auto delta = Delta();
    state.ResumeTiming();
    city.combat->OnCombatModelChanged(delta);
  }
  state.SetItemsProcessed(state.iterations() * kDeltaCells * kPerCell);
}
BENCHMARK(BM_DeltaOf200ArmiesOver50Cells)->Unit(benchmark::kMicrosecond);

void BM_FrameOf500WalkingArmies(benchmark::State& state) {
  ShownCity city;
  std::vector<AbstractCombatEntity*> views;
  for (int i = 0; i < kArmies; ++i) {
    AbstractCombatEntity* view = city.combat->GetCombatEntity(std::make_shared<CombatEntityArmyId>(i + 1));
    // A walk far longer than the run: every army walks in every measured frame.
    view->rendererTransform()->SetLocalPosition(platform::Vector3(1.0e6f, 0.0f, 0.0f));
    views.push_back(view);
  }
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kArmies);
  if (!views.front()->IsRendererMoving()) state.SkipWithError("the armies stopped walking");
}
BENCHMARK(BM_FrameOf500WalkingArmies)->Unit(benchmark::kMicrosecond);

}  // namespace

