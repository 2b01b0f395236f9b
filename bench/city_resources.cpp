// The city's resource accrual: one hour of fixed steps (0.02 s) for the seven counted kinds, with ten
// counters on screen listening to the changes they cause.
//   bench_city_resources --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "city/CityResourceWidgets.h"
#include "city/ResourceManager.h"
#include "data/events/EventManager.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/ResRequirements.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace {

// The order matters twice: SetUpCity doubles the income from one kind to the next, and
// MakeCounters hands out the kinds by index.
constexpr ResourceKind kKinds[] = {ResourceKind::FOOD, ResourceKind::WOOD,  ResourceKind::IRON, ResourceKind::STONE,
                                   ResourceKind::GOLD, ResourceKind::GLORY, ResourceKind::PEOPLE};
// 50 steps a second match the 0.02 s passed to each update, 180,000 steps in all; change one and
// the other must follow, or the run is no longer an hour.
constexpr int kStepsPerHour = 3600 * 50;

// Hourly incomes from 360 to 72,000 (one unit every 10 s to 20 a second), storage that never fills.
void SetUpCity() {
  ResourceManager& manager = The::resourceManager();
  manager.ResetResources();
  // Fetched after the reset, so the values below go into what the manager holds from then on.
  auto resources = manager.cityResources();
  int income = 360;
  for (ResourceKind kind : kKinds) {
    resources->current->map->Set(kind, 0);
    // 1 << 30 is about 1.07 billion, far above an hour's income of any kind.
    resources->maximum->map->Set(kind, 1 << 30);
    resources->income->map->Set(kind, income);
    // Doubling gives FOOD 360, WOOD 720 and so on up to PEOPLE with 23,040, which is 6.4 units a
    // second.
    income *= 2;
  }
}

// The counters have no parent, and the caller must destroy the returned objects.
std::vector<platform::GameObject*> MakeCounters() {
  std::vector<platform::GameObject*> counters;
  for (int i = 0; i < 10; ++i) {
    // The scope is opened anew for each counter and closes at the end of the pass, after the kind
    // and the label are set.
    platform::detail::BuildScope build;
    platform::RectTransform* rect = platform::ui::CreateRect("Counter", nullptr, {200.0f, 60.0f});
    auto* counter = rect->gameObject()->AddComponent<UICityResource>();
    // Ten counters share seven kinds, so the last three wrap round and FOOD, WOOD and IRON have
    // two each.
    counter->_type = kKinds[i % 7];
    counter->_textCurrent = platform::ui::CreateLabel("Current", rect, {100.0f, 30.0f}, "");
    counters.push_back(rect->gameObject());
  }
  return counters;
}

void BM_AccrualHourSevenKindsTenCounters(benchmark::State& state) {
  The::ResetForTesting();
  std::vector<platform::GameObject*> counters = MakeCounters();
  for (auto _ : state) {
    // Every iteration starts again from zero amounts, and that set-up is kept out of the time.
    state.PauseTiming();
    SetUpCity();
    state.ResumeTiming();
    for (int step = 0; step < kStepsPerHour; ++step) The::resourceManager().UpdateResourceGathering(0.02f);
  }
  // The total of steps over all iterations; kIsRate divides it by the elapsed time.
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStepsPerHour,
                                                 benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(The::resourceManager().GetCurrent(ResourceKind::PEOPLE));
  // The counters go before the services are reset, so none of them outlives the services it was
  // made with.
  for (platform::GameObject* counter : counters) platform::Object::DestroyImmediate(counter);
  The::ResetForTesting();
}
BENCHMARK(BM_AccrualHourSevenKindsTenCounters)->Unit(benchmark::kMillisecond);

// The same hour with nobody listening: the cost of the accrual alone.
void BM_AccrualHourSevenKindsNoCounters(benchmark::State& state) {
  The::ResetForTesting();
  for (auto _ : state) {
    state.PauseTiming();
    SetUpCity();
    state.ResumeTiming();
    for (int step = 0; step < kStepsPerHour; ++step) The::resourceManager().UpdateResourceGathering(0.02f);
  }
  // With no counters made, there is nothing to destroy before this reset.
  The::ResetForTesting();
}
BENCHMARK(BM_AccrualHourSevenKindsNoCounters)->Unit(benchmark::kMillisecond);

}  // namespace

