// A city at a real size, one steady headless frame of it with the draw list (city_full/<side>/<buildings>/
// <armies>): grass cells with the hex overlays on, 2 x 2 buildings four cells apart, and armies on the free
// lanes between them, every other one the player's own, one in five walking to a neighbouring cell and back.
// Each case warms up for 120 frames first. Then the army registry at its worst, 10,000 armies on an 8 x 8
// city (half own, half enemy): their first sync onto the city, the full resync of them standing, one steady
// frame of them, and their removal by one delta with the frame that destroys their views.
//   bench_city_full --benchmark_filter=city_full
// Each case reports the median of its repetitions (aggregates only).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCity.h"
#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CombatUpdateModel.h"
#include "content/ArmyNameplates.h"
#include "data/models/CityModel.h"
#include "data/models/CombatEntity.h"
#include "data/models/CombatModel.h"
#include "data/models/ids/ModelIds.h"
#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;
constexpr int kPitch = 4;  // buildings of 2 x 2 cells, one every four cells each way

std::shared_ptr<CombatEntityArmy> Army(int id, int x, int y, AttitudeKind attitude) {
  auto army = std::make_shared<CombatEntityArmy>();
  army->modelId = std::make_shared<CombatEntityArmyId>(id);
  army->position = MapPosition::Create(x, y);
  army->attitude = attitude;
  army->presentation = std::make_shared<CombatEntityPresentation>();
  army->presentation->name = "Army " + std::to_string(id);
  army->presentation->icon = std::string("knights");
  return army;
}

// Cells no building covers: the lanes at x % 4 == 3 and y % 4 == 3.
bool OnLane(int x, int y) { return x % kPitch == kPitch - 1 || y % kPitch == kPitch - 1; }

// The lane cell next to (x, y) that a walker goes to and back from.
MapPosition Partner(int side, int x, int y) {
  if (x % kPitch == kPitch - 1) return MapPosition(x, y + 1 < side ? y + 1 : y - 1);
  return MapPosition(x + 1 < side ? x + 1 : x - 1, y);
}

std::shared_ptr<CityModel> MakeCity(int side, int buildings) {
  auto city = bench_city::SquareCity(side);
  city->combat = std::make_shared<CombatModel>();
  city->buildings = std::make_shared<std::vector<std::shared_ptr<CityBuildingModel>>>();
  const int perRow = side / kPitch;
  for (int i = 0; i < buildings && i < perRow * perRow; ++i) {
    auto building = std::make_shared<CityBuildingModel>();
    building->type = std::string("foodfarm");
    building->level = 1;
    building->position = MapPosition::Create((i % perRow) * kPitch + 1, (i / perRow) * kPitch + 1);
    auto buildingId = std::make_shared<BuildingModelId>();
    buildingId->buildingId = i + 1;
    buildingId->cityId = 1;
    building->modelId = buildingId;
    city->buildings->push_back(building);
  }
  return city;
}

// The opened city with its buildings, armies and hex overlays, warmed up.
class FullCity {
 public:
  FullCity(int side, int buildings, int armies) : side_(side) {
    bench_city::PrepareClientWithHubObject();
    backend_ = std::make_unique<platform::HeadlessBackend>(platform::BackendOptions{1280, 720});
    bench_city::AddBuildingConfig("foodfarm", 2);
    view_ = bench_city::OpenCity(MakeCity(side, buildings));
    if (view_ == nullptr) return;
    view_->cityGrid()->SetCellMode(CellMode::Hex);
    std::vector<MapPosition> lanes;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        if (OnLane(x, y)) lanes.emplace_back(x, y);
      }
    }
    const std::size_t stride = armies > 0 ? std::max<std::size_t>(1, lanes.size() / static_cast<std::size_t>(armies)) : 1;
    for (int i = 0; i < armies && static_cast<std::size_t>(i) * stride < lanes.size(); ++i) {
      const MapPosition at = lanes[static_cast<std::size_t>(i) * stride];
      Army(i + 1, at.x, at.y, i % 2 == 0 ? AttitudeKind::Enemy : AttitudeKind::Owner)
          ->RegisterModel(ModelRegisterKind::ReceivedFromServer);
      if (i % 5 == 0) walkers_.push_back({i + 1, at, Partner(side, at.x, at.y)});
    }
    platform::Runtime::Step(kFrame);
    for (Walker& walker : walkers_) {
      walker.view = combat()->GetCombatEntity(std::make_shared<CombatEntityArmyId>(walker.id));
    }
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame(nullptr);
  }
  ~FullCity() { bench_city::FinishClientWithHubObject(); }

  bool ok() const { return view_ != nullptr; }
  CityCombat* combat() const { return view_->uiCombat.get(); }
  const platform::DrawList& drawList() const { return backend_->drawList(); }
  std::size_t walkers() const { return walkers_.size(); }

  // One frame; a walker that arrived turns back first (outside the timing when a state is given).
  void Frame(benchmark::State* state) {
    for (Walker& walker : walkers_) {
      if (walker.view == nullptr || walker.view->IsRendererMoving()) continue;
      if (state != nullptr) state->PauseTiming();
      std::swap(walker.home, walker.away);
      walker.view->SetPosition(view_->cityGrid()->GetCell(walker.away), false);
      if (state != nullptr) state->ResumeTiming();
    }
    platform::Runtime::Step(kFrame);
  }

 private:
  struct Walker {
    int id = 0;
    MapPosition home;
    MapPosition away;
    AbstractCombatEntity* view = nullptr;
  };

  int side_;
  std::unique_ptr<platform::HeadlessBackend> backend_;  // made after the runtime's reset, which drops the one before
  CityView* view_ = nullptr;
  std::vector<Walker> walkers_;
};

void BM_CityFull(benchmark::State& state) {
  FullCity city(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  if (!city.ok()) {
    state.SkipWithError("the city did not open");
    return;
  }
  for (auto _ : state) city.Frame(&state);
  state.counters["commands"] = static_cast<double>(city.drawList().commands.size());
  state.counters["walkers"] = static_cast<double>(city.walkers());
}
BENCHMARK(BM_CityFull)
    ->Name("city_full")
    ->Args({16, 12, 30})
    ->Args({32, 50, 120})
    ->Args({64, 200, 500})
    ->Args({64, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---- The army registry: 10,000 armies on an 8 x 8 city ----

constexpr int kRegistrySide = 8;

// Half own, half enemy, spread over every cell.
std::shared_ptr<CombatModel> ArmyCombat(int armies) {
  auto model = std::make_shared<CombatModel>();
  model->modelId = std::make_shared<CombatModelId>(1);
  model->entities = std::make_shared<std::vector<std::shared_ptr<CombatEntity>>>();
  const int cells = kRegistrySide * kRegistrySide;
  for (int i = 0; i < armies; ++i) {
    model->entities->push_back(Army(i + 1, i % cells % kRegistrySide, i % cells / kRegistrySide,
                                    i % 2 == 0 ? AttitudeKind::Owner : AttitudeKind::Enemy));
  }
  return model;
}

// The opened city holding the armies (synced from its combat model once), or null view when it failed.
class ArmyCity {
 public:
  explicit ArmyCity(int armies) {
    bench_city::PrepareClientWithHubObject();
    backend_ = std::make_unique<platform::HeadlessBackend>(platform::BackendOptions{1280, 720});
    // The city comes with its (empty) combat model, so the one with the armies is a change of it, which
    // the view syncs.
    std::shared_ptr<CityModel> city = MakeCity(kRegistrySide, 0);
    city->combat->modelId = std::make_shared<CombatModelId>(1);
    view_ = bench_city::OpenCity(city);
    if (view_ == nullptr) return;
    // These cases measure the registry and the views. The nameplates' stacking, which grows faster than the
    // square of the plates piled on one spot (10,000 plates on 64 cells), would swamp them: the layer is off.
    if (auto* nameplates = platform::Object::FindObjectOfType<ArmyNameplates>(true)) nameplates->SetEnabled(false);
    ArmyCombat(armies)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    platform::Runtime::Step(kFrame);
  }
  ~ArmyCity() { bench_city::FinishClientWithHubObject(); }

  bool ok() const { return view_ != nullptr; }
  CityCombat* combat() const { return view_->uiCombat.get(); }
  // Every object of the views' trees (their figures and parts), the views' parent left out.
  std::size_t TreeObjects() const {
    platform::Transform* parent = combat()->uiParent != nullptr ? combat()->uiParent : combat()->transform();
    std::size_t count = 0;
    std::vector<platform::Transform*> open{parent};
    while (!open.empty()) {
      platform::Transform* at = open.back();
      open.pop_back();
      for (int i = 0; i < at->childCount(); ++i) {
        open.push_back(at->GetChild(i));
        ++count;
      }
    }
    return count;
  }
  // The live army views the controller holds.
  std::size_t LiveViews() const {
    std::size_t live = 0;
    for (const auto& [id, view] : combat()->entities()) live += AbstractCombatEntity::IsAlive(view.get()) ? 1 : 0;
    return live;
  }

 private:
  std::unique_ptr<platform::HeadlessBackend> backend_;
  CityView* view_ = nullptr;
};

// Whether the city opened with a live view for each of its armies; skips the case when not.
bool HasEveryView(const ArmyCity& city, int armies, benchmark::State& state) {
  if (city.ok() && city.LiveViews() == static_cast<std::size_t>(armies)) return true;
  state.SkipWithError("the armies did not all get a view");
  return false;
}

// Each iteration registers a new combat model of that many armies, as a server answer would; only the
// registration is timed.
void RegisterFreshCombatEachIteration(benchmark::State& state, int armies) {
  for (auto _ : state) {
    state.PauseTiming();
    auto model = ArmyCombat(armies);
    state.ResumeTiming();
    model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  }
}

// The server's full combat model again, every army in it anew: each view takes its fresh model.
void BM_ArmyResync(benchmark::State& state) {
  const int armies = static_cast<int>(state.range(0));
  ArmyCity city(armies);
  if (!HasEveryView(city, armies, state)) return;
  RegisterFreshCombatEachIteration(state, armies);
  if (city.LiveViews() != static_cast<std::size_t>(armies)) state.SkipWithError("the resync lost views");
}
BENCHMARK(BM_ArmyResync)
    ->Name("army_resync")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The first sync of the city's combat model: every one of the armies gets its view, its place on its cell
// and its rows and registrations.
void BM_ArmySync(benchmark::State& state) {
  const int armies = static_cast<int>(state.range(0));
  ArmyCity city(0);
  if (!city.ok()) {
    state.SkipWithError("the city did not open");
    return;
  }
  RegisterFreshCombatEachIteration(state, armies);
  if (city.LiveViews() != static_cast<std::size_t>(armies)) state.SkipWithError("the armies did not all get a view");
}
BENCHMARK(BM_ArmySync)
    ->Name("army_sync")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// One steady frame of the city with its armies standing.
void BM_ArmyFrame(benchmark::State& state) {
  const int armies = static_cast<int>(state.range(0));
  ArmyCity city(armies);
  if (!HasEveryView(city, armies, state)) return;
  for (int frame = 0; frame < kWarmUpFrames; ++frame) platform::Runtime::Step(kFrame);
  for (auto _ : state) platform::Runtime::Step(kFrame);
}
BENCHMARK(BM_ArmyFrame)
    ->Name("army_frame")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// One delta that kills every army, and the frame at whose end their views and nameplates are destroyed.
void BM_ArmyRemove(benchmark::State& state) {
  const int armies = static_cast<int>(state.range(0));
  ArmyCity city(armies);
  if (!HasEveryView(city, armies, state)) return;
  state.counters["objects"] = static_cast<double>(city.TreeObjects());
  for (auto _ : state) {
    state.PauseTiming();
    auto delta = std::make_shared<CombatUpdateModel>();
    delta->killedArmies = std::make_shared<std::vector<std::shared_ptr<CombatEntityArmyId>>>();
    for (int i = 0; i < armies; ++i) delta->killedArmies->push_back(std::make_shared<CombatEntityArmyId>(i + 1));
    state.ResumeTiming();
    city.combat()->OnCombatModelChanged(delta);
    platform::Runtime::Step(kFrame);  // the frame whose end destroys the views and their nameplates
  }
  if (city.LiveViews() != 0) state.SkipWithError("armies are left");
  if (city.TreeObjects() != 0) state.SkipWithError("the views' objects are left");
}
BENCHMARK(BM_ArmyRemove)
    ->Name("army_remove")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
