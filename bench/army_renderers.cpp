// One frame of a shown 40 x 40 city with 400 knight armies of five animated figures each (2,000 figures):
// 100 of them walk paths of six steps (500 path arrows refreshing their fill), and 100 arrows fly.
//   CLIENT_ASSETS=assets bench_army_renderers --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCity.h"
#include "city/combat/ArmyComponents.h"
#include "city/combat/ArmyPathRenderer.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "city/combat/HeroRenderer.h"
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
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/data/AssetHub.h"

namespace {

// Times whole runtime steps of a city in which armies, path arrows and flying arrows are all
// present. ShownCity owns setup and teardown, and Army makes one model whose id, i + 1, is how the
// benchmark later finds its view in CityCombat. Before timing, the drawn path arrows and figures
// are counted, and a wrong total skips the run, so a partly drawn scene yields no figure. Shoot
// must run before the loop, and it runs again every 200 frames with the clock paused.
constexpr int kSide = 40;
constexpr int kArmies = 400;
constexpr int kMovers = 100;
constexpr int kSteps = 6;
constexpr int kArrows = 100;

std::shared_ptr<CityModel> MakeCity() {
  auto city = bench_city::SquareCity(kSide);
  city->combat = std::make_shared<CombatModel>();
  return city;
}

// Army i stands alone on cell (i % 40, i / 40 * 4); movers walk six cells along their row.
std::shared_ptr<CombatEntityArmy> Army(int i) {
  // Ten rows of 40, four cells apart: army 45 gets x = 5 and y = 1 * 4 = 4, and the last one, 399,
  // stands at (39, 36), still inside the city.
  const int x = i % kSide;
  const int y = i / kSide * 4;
  auto army = std::make_shared<CombatEntityArmy>();
  // One id object serves as the model's id, the order's id and the key in _orders, so the three
  // cannot disagree.
  auto armyId = std::make_shared<CombatEntityArmyId>(i + 1);
  army->modelId = armyId;
  army->position = MapPosition::Create(x, y);
  army->attitude = AttitudeKind::Enemy;
  army->presentation = std::make_shared<CombatEntityPresentation>();
  army->presentation->name = "Army " + std::to_string(i + 1);
  army->presentation->icon = std::string("knights");
  if (i < kMovers) {
    auto order = std::make_shared<ArmyOrderModel>();
    order->id = armyId;
    order->movementSpeed = 3.0f;
    order->remainingStepTime = 3.0f;
    order->path = std::make_shared<PathModel>();
    order->path->steps = std::make_shared<std::vector<std::shared_ptr<StepModel>>>();
    for (int s = 0; s < kSteps; ++s) {
      // The steps alternate between two cells: army 41 gets (1, 4), (1, 5), (1, 4) and so on.
      // Armies stand only on every fourth row, so row y + 1 is free. Six steps have five gaps,
      // hence kSteps - 1 in the benchmark's check.
      order->path->steps->push_back(std::make_shared<StepModel>(MapPosition::Create(x, y + (s % 2)), 1.0f));
    }
    // Called only once the id, speed and path are filled, because this order is built by hand
    // instead of being decoded.
    order->OnDeserialized();
    army->_orders->Set(armyId, order);
  }
  return army;
}

class ShownCity {
 public:
  ShownCity() {
    bench_city::PrepareClient();
    hub = bench_city::LoadHub();
    bench_city::ShowCity(MakeCity());
    // Read after ShowCity, which has to put the view in place first. The pointer does not own the
    // combat object, so it must not be used after ResetClient.
    combat = CityView::View()->uiCombat.get();
    for (int i = 0; i < kArmies; ++i) Army(i)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    platform::Runtime::Step(1.0 / 60.0);
  }
  ~ShownCity() {
    hub.reset();
    bench_city::ResetClient();
  }

  // Fresh arrows across the city: each flies for several seconds.
  void Shoot() {
    for (auto& arrow : arrows) {
      // An arrow may already be gone, in which case the reference gives null and there is nothing
      // to destroy.
      if (ArrowRenderer* old = arrow.get()) platform::Object::Destroy(old->gameObject());
    }
    arrows.clear();
    for (int i = 0; i < kArrows; ++i) {
      ArrowRenderer* arrow = AppService::Database()->GetArrowInstance();
      // The factor 7 spreads the targets over the rows: arrow 9 starts at z = 9 and aims at 63 %
      // 40 = 23.
      arrow->SetArrow(platform::Vector3(0.0f, 0.3f, static_cast<float>(i % kSide)),
                      platform::Vector3(30.0f, 0.0f, static_cast<float>((i * 7) % kSide)));
      arrows.emplace_back(arrow);
    }
  }

  std::unique_ptr<asset_test::AssetHub> hub;
  CityCombat* combat = nullptr;
  std::vector<platform::Ref<ArrowRenderer>> arrows;
};

void BM_FrameOfPathsFiguresAndArrows(benchmark::State& state) {
  ShownCity city;
  std::size_t elements = 0;
  std::size_t figures = 0;
  for (int i = 0; i < kArmies; ++i) {
    AbstractCombatEntity* view = city.combat->GetCombatEntity(std::make_shared<CombatEntityArmyId>(i + 1));
    // A missing view is passed over here, not reported; it shows up as a total that is too low in
    // the check below.
    if (view == nullptr || view->_renderer.get() == nullptr) continue;
    elements += ArmyPathRenderer::Singleton()->ElementsOf(view).size();
    figures += view->_renderer->_heroRenderers.size();
  }
  if (elements != static_cast<std::size_t>(kMovers * (kSteps - 1)) || figures != 2000u) {
    state.SkipWithError(("expected 500 path arrows and 2000 figures, have " + std::to_string(elements) + " and " +
                         std::to_string(figures)).c_str());
    return;
  }
  city.Shoot();
  int frames = 0;
  for (auto _ : state) {
    // Arrows last about four seconds of frames; new ones before any lands.
    if (++frames % 200 == 0) {
      // 200 frames of 1/60 s are about 3.3 s, less than an arrow's flight. The pause keeps making
      // the new arrows out of the frame time.
      state.PauseTiming();
      city.Shoot();
      state.ResumeTiming();
    }
    platform::Runtime::Step(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOfPathsFiguresAndArrows)->Unit(benchmark::kMicrosecond);

}  // namespace

