// The model registry and the event channels: registering, looking up and replacing 100,000 models of one
// class, unregistering them, and triggering a channel that has 1,000 subscribers.
//   bench_registry --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/events/EventListener.h"
#include "data/models/ModelManager.h"
#include "data/models/ServerModel.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/The.h"

namespace {

// A model with value equality, as most model classes have.
class BenchModel : public ServerModelOf<BenchModel> {
 public:
  ENGINE_TYPE_NAME(BenchModel)
  std::int32_t value = 0;
  WIRE_FIELDS_OF(BenchModel, ServerModel, value)
  bool Equals(const ServerModel& other) const override {
    // The pointer form of the cast gives null for a model of another class, which makes the two
    // unequal instead of throwing.
    const auto* same = dynamic_cast<const BenchModel*>(&other);
    return same != nullptr && Wire::FieldsEqual(*this, *same);
  }
};

constexpr int kModels = 100000;

// Every call makes new objects with the same ids, 0 to 99,999, and gives all of them the one
// value. Two calls with different values therefore yield sets that match id for id but compare
// unequal, which BM_Replace depends on.
std::vector<std::shared_ptr<BenchModel>> MakeModels(int value) {
  std::vector<std::shared_ptr<BenchModel>> models;
  models.reserve(kModels);
  for (int i = 0; i < kModels; ++i) {
    auto model = std::make_shared<BenchModel>();
    model->modelId = std::make_shared<BuildingModelId>(i, 1);
    model->value = value;
    models.push_back(std::move(model));
  }
  return models;
}

void BM_Register(benchmark::State& state) {
  // The models are made once and registered anew in each pass, so their allocation is not
  // measured.
  auto models = MakeModels(0);
  for (auto _ : state) {
    state.PauseTiming();
    // Without the clearing, every pass after the first would find the ids already registered and
    // would measure replacement instead of a first registration.
    The::modelManager().Clear();
    state.ResumeTiming();
    for (const auto& model : models) model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  }
  state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_Register)->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State& state) {
  // The registry is shared by all the benchmarks in this program, so models left by an earlier one
  // have to go first.
  The::modelManager().Clear();
  auto models = MakeModels(0);
  for (const auto& model : models) model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Ids decoded from a later message: equal, not the same objects.
  std::vector<std::shared_ptr<ModelId>> ids;
  for (int i = 0; i < kModels; ++i) ids.push_back(std::make_shared<BuildingModelId>(i, 1));
  for (auto _ : state) {
    for (const auto& id : ids) benchmark::DoNotOptimize(The::modelManager().Get<BenchModel>(id));
  }
  state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_Lookup)->Unit(benchmark::kMillisecond);

// Every replacement differs from the stored model, so each one also announces a change.
void BM_Replace(benchmark::State& state) {
  The::modelManager().Clear();
  auto first = MakeModels(0);
  for (const auto& model : first) model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The stored value goes from 0 to 1 in the first pass, then to 2, then back to 1, and so on. Two
  // sets are needed because registering a single set twice would bring nothing new the second
  // time.
  auto a = MakeModels(1);
  auto b = MakeModels(2);
  bool useA = true;
  for (auto _ : state) {
    for (const auto& model : useA ? a : b) model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    // The flag lives outside the loop so that the sets keep alternating from one pass to the next.
    useA = !useA;
  }
  state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_Replace)->Unit(benchmark::kMillisecond);

void BM_Unregister(benchmark::State& state) {
  auto models = MakeModels(0);
  for (auto _ : state) {
    state.PauseTiming();
    The::modelManager().Clear();
    // Each pass empties the registry, so it is filled again here with the clock stopped.
    for (const auto& model : models) model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    state.ResumeTiming();
    for (const auto& model : models) model->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  }
  state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_Unregister)->Unit(benchmark::kMillisecond);

void BM_TriggerThousandSubscribers(benchmark::State& state) {
  EventListener<int> channel("Bench", nullptr);
  long long sum = 0;
  std::vector<int> targets(1000);
  // The address of each int serves as a separate target for its subscription, so the vector must
  // not grow after this. Each callback adds the triggered number, so one Trigger(1) raises the sum
  // by 1,000.
  for (int& target : targets) channel.Subscribe(nullptr, {&target, [&sum](int n) { sum += n; }});
  for (auto _ : state) channel.Trigger(1);
  // Using the sum keeps the compiler from dropping the additions in the callbacks.
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TriggerThousandSubscribers);

}  // namespace

