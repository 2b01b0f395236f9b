// The army count panels of a shown 20 x 20 city: 100 cells each hold an enemy army of two unit lines and show
// their panel. Measured: the panels following their cells (what each frame does for them), and whole frames
// with and without the 100 panels shown.
//   CLIENT_ASSETS=assets bench_army_count_panels --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCity.h"
#include "city/combat/ArmyCountInfoPanel.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "city/TaskCityView.h"
#include "content/City.h"
#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/models/CityModel.h"
#include "data/models/CombatModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "tests/data/AssetHub.h"

namespace {

// Registers 100 armies in an opened city and keeps the cells under them, then times either the
// panels' own following or whole frames. ShownCity does the whole setup before the clock starts:
// client, asset hub, city view, armies, one frame, then the panels and another frame. The three
// benchmarks differ in whether panels are shown and whether FollowCell is called directly or a
// frame is stepped.
constexpr int kSide = 20;
constexpr int kPanels = 100;

std::shared_ptr<CityModel> MakeCity() {
  auto city = bench_city::SquareCity(kSide);
  // SquareCity sets no combat, so an empty combat model is added before the city is opened.
  city->combat = std::make_shared<CombatModel>();
  return city;
}

// Fills an army in code with 25 archers and 10 knights, which gives its panel two unit lines. The
// id has to differ between armies, so the caller passes 1 to 100.
std::shared_ptr<CombatEntityArmy> Army(int id, int x, int y) {
  auto army = std::make_shared<CombatEntityArmy>();
  army->modelId = std::make_shared<CombatEntityArmyId>(id);
  army->position = MapPosition::Create(x, y);
  army->attitude = AttitudeKind::Enemy;
  army->presentation = std::make_shared<CombatEntityPresentation>();
  army->presentation->name = "Army " + std::to_string(id);
  army->presentation->icon = std::string("archers");
  army->unitsContainer = std::make_shared<CombatEntityUnitContainer>();
  army->unitsContainer->units = Wire::NewMap<std::string, std::shared_ptr<ArmyUnitEntry>>();
  army->unitsContainer->units->Set("archer", std::make_shared<ArmyUnitEntry>(std::string("archer"), 25));
  army->unitsContainer->units->Set("knight", std::make_shared<ArmyUnitEntry>(std::string("knight"), 10));
  return army;
}

// The shown city with an enemy army on every other cell of its first ten rows, made once per benchmark.
class ShownCity {
 public:
  // With showPanels false the constructor returns after the armies' frame: cells is filled as
  // usual and panels stays empty, so the baseline city holds the same 100 armies.
  explicit ShownCity(bool showPanels) {
    bench_city::PrepareClient();
    hub = bench_city::LoadHub();
    bench_city::ShowCity(MakeCity());
    for (int i = 0; i < kPanels; ++i) {
      // Index 37 lands on x 14, y 3. The highest x is 18 and the highest y is 9, so the armies fit
      // the 20 x 20 grid.
      const int x = (i % 10) * 2;
      const int y = i / 10;
      Army(i + 1, x, y)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
      cells.push_back(CityView::View()->cityGrid()->GetCell(x, y));
    }
    platform::Runtime::Step(1.0 / 60.0);
    if (!showPanels) return;
    for (CityCell* cell : cells) {
      cell->ShowUnitsInfo(true);
      // The panel is read after ShowUnitsInfo, since that call is what asks the cell to show it.
      panels.push_back(cell->infoPanel());
    }
    platform::Runtime::Step(1.0 / 60.0);
  }
  ~ShownCity() {
    // Members are destroyed after this body ends, so without the explicit reset the hub would
    // outlive the client's services.
    hub.reset();
    bench_city::ResetClient();
  }
  // A small turn of the camera, so every panel has somewhere new to go.
  static void NudgeCamera(int frame) {
    // Even frames move the camera by 0.01 and odd frames move it back, so it does not drift away
    // however many iterations run.
    platform::Transform* camera = platform::Camera::main()->transform();
    camera->SetPosition(camera->position() + platform::Vector3(frame % 2 == 0 ? 0.01f : -0.01f, 0.0f, 0.0f));
  }

  std::unique_ptr<asset_test::AssetHub> hub;
  std::vector<CityCell*> cells;
  std::vector<ArmyCountInfoPanel*> panels;
};

void BM_FollowOf100CountPanels(benchmark::State& state) {
  ShownCity city(true);
  int frame = 0;
  for (auto _ : state) {
    ShownCity::NudgeCamera(frame++);
    // No frame is stepped here, so the time covers the camera nudge and the FollowCell calls
    // alone.
    for (ArmyCountInfoPanel* panel : city.panels) panel->FollowCell();
  }
  // Items are panels, so the reported rate is per panel and not per pass over all 100.
  state.SetItemsProcessed(state.iterations() * kPanels);
  for (ArmyCountInfoPanel* panel : city.panels)
    if (panel == nullptr || !panel->gameObject()->activeSelf()) state.SkipWithError("a panel is not shown");
}
BENCHMARK(BM_FollowOf100CountPanels)->Unit(benchmark::kMicrosecond);

void BM_FrameWith100CountPanels(benchmark::State& state) {
  ShownCity city(true);
  int frame = 0;
  for (auto _ : state) {
    ShownCity::NudgeCamera(frame++);
    platform::Runtime::Step(1.0 / 60.0);
  }
  // One item is one frame here; setting this time against the run without panels gives what the
  // shown panels add to a frame.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWith100CountPanels)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutCountPanels(benchmark::State& state) {
  ShownCity city(false);
  int frame = 0;
  for (auto _ : state) {
    ShownCity::NudgeCamera(frame++);
    platform::Runtime::Step(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithoutCountPanels)->Unit(benchmark::kMicrosecond);

}  // namespace

