// The army states' hot input paths in a shown 40 x 40 city: one drag step of a path already 50 cells long
// (the drawn path's arrows redrawn), and the order menu opened on a cell holding 20 armies.
//   CLIENT_ASSETS=assets bench_army_orders --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCity.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityGuiStates.h"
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
#include "city/RaycastHitResults.h"
#include "presentation/selection/SelectionButtons.h"
#include "tests/data/AssetHub.h"

namespace {

// Times two calls into the city's army states: DragOn while a path is being drawn, and TapOn on a
// crowded cell. ShownCity opens the city and keeps its view, combat and grid, ViewOf finds an
// army's view by id, and Pick builds hit results by hand in place of a raycast. An army has to be
// registered before its view can be looked up, and selected before the states are driven.
// Selection goes through static calls, so it is reset both before and after a fixture's life.
constexpr int kSide = 40;
constexpr int kPathCells = 50;
constexpr int kOnCell = 20;

std::shared_ptr<CityModel> MakeCity() {
  auto city = bench_city::SquareCity(kSide);
  city->combat = std::make_shared<CombatModel>();
  return city;
}

// Sets position, attitude and presentation but no units. The attitude is passed in because the
// menu benchmark mixes own and enemy armies on one cell.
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

class ShownCity {
 public:
  ShownCity() {
    bench_city::PrepareClient();
    GuiStateCityArmySelected::ResetForTesting();
    hub = bench_city::LoadHub();
    bench_city::ShowCity(MakeCity());
    view = CityView::View();
    // The view keeps ownership; this pointer and the grid's are good only while the view lives.
    combat = view->uiCombat.get();
    grid = view->cityGrid();
  }
  ~ShownCity() {
    GuiStateCityArmySelected::ResetForTesting();
    // Released by hand because a member would otherwise be destroyed only after ResetClient has
    // run.
    hub.reset();
    bench_city::ResetClient();
  }
  AbstractCombatEntity* ViewOf(int id) const {
    // The id object is new on each call, so the lookup has to match by value and not by pointer.
    return combat->GetCombatEntity(std::make_shared<CombatEntityArmyId>(id));
  }
  // Starts from an empty raycast list and adds the cell both as a hit and as the selected cell.
  // Leaving out armies gives a pick of the bare cell, as the drag steps use.
  std::shared_ptr<RaycastHitResults> Pick(CityCell* cell, const std::vector<AbstractCombatEntity*>& armies = {}) const {
    auto pick = std::make_shared<RaycastHitResults>(std::vector<platform::RaycastHit>{});
    pick->Add(cell);
    pick->selectedCityCell = cell;
    pick->Add(armies);
    return pick;
  }

  std::unique_ptr<asset_test::AssetHub> hub;
  CityView* view = nullptr;
  CityCombat* combat = nullptr;
  CityGrid* grid = nullptr;
};

// A serpentine of 50 distinct cells; each measured step goes one cell on and the next one back.
void BM_DragStepWith50CellsDrawn(benchmark::State& state) {
  ShownCity city;
  Army(1, 0, 0, AttitudeKind::Owner)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  AbstractCombatEntity* own = city.ViewOf(1);
  GuiStateCityArmySelected::SelectArmy(own);
  auto drawing = std::make_shared<GuiStateCityArmyDrawPath>(city.Pick(city.grid->GetCell(0, 0), {own}));
  city.view->SetGuiState(drawing);
  // The start cell (0, 0) plus 49 drags makes 50 cells; the last drag, index 49, is on (9, 1).
  for (int i = 1; i < kPathCells; ++i) drawing->DragOn(city.Pick(city.grid->GetCell(i % kSide, i / kSide)));
  // Index 50 is cell (10, 1). Both picks are built before the loop, so the timed step does not
  // include making them.
  auto onward = city.Pick(city.grid->GetCell(kPathCells % kSide, kPathCells / kSide));
  auto back = city.Pick(city.grid->GetCell((kPathCells - 1) % kSide, (kPathCells - 1) / kSide));
  bool forth = true;
  for (auto _ : state) {
    drawing->DragOn(forth ? onward : back);
    forth = !forth;
  }
  // The run may stop after a step on or a step back, so the test is for at least 50 cells and not
  // for an exact length.
  if (drawing->Path().size() < static_cast<std::size_t>(kPathCells)) state.SkipWithError("the path lost cells");
}
BENCHMARK(BM_DragStepWith50CellsDrawn)->Unit(benchmark::kMicrosecond);

// Ten own and ten enemy armies on one cell, one own army selected elsewhere.
void BM_OrderMenuOnACellOf20Armies(benchmark::State& state) {
  ShownCity city;
  std::vector<AbstractCombatEntity*> onCell;
  for (int i = 0; i < kOnCell; ++i) {
    // Ids 1 to 20 go to the crowd, even indexes own and odd ones enemy, which leaves 100 free for
    // the selected army.
    Army(i + 1, 5, 5, i % 2 == 0 ? AttitudeKind::Owner : AttitudeKind::Enemy)
        ->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    // No frame runs in between, so the view has to exist as soon as RegisterModel returns.
    onCell.push_back(city.ViewOf(i + 1));
  }
  Army(100, 9, 9, AttitudeKind::Owner)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  GuiStateCityArmySelected::SelectArmy(city.ViewOf(100));
  // The loop relies on SelectArmy having made this the view's current state; for another state the
  // cast gives null.
  auto armyState = std::dynamic_pointer_cast<GuiStateCityArmySelected>(city.view->guiState());
  SelectionButtons* menu = SelectionButtons::Singleton();
  for (auto _ : state) {
    // The pick is built inside the timed part, so gathering the cell and its 20 armies counts
    // towards the result.
    armyState->TapOn(city.Pick(city.grid->GetCell(5, 5), onCell));
    state.PauseTiming();
    // Closing the menu and dropping the previous hit happen off the clock, so each tap starts with
    // neither left over from the last.
    menu->Close();
    armyState->prev_hit.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OrderMenuOnACellOf20Armies)->Unit(benchmark::kMicrosecond);

}  // namespace

