// The frame loop's own cost: one Step over many live components, with and without per-frame hooks, and
// with routines waiting. Per-frame work should follow the components that update, not all that exist.
//   bench_frame_loop --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace {

class Ticking : public platform::Component {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

class Idle : public platform::Component {};

platform::Routine Forever() {
  while (true) co_await platform::NextFrame{};
}

template <typename T>
void BuildScene(int objects, int childrenEach) {
  platform::Runtime::Reset();
  for (int i = 0; i < objects; ++i) {
    platform::GameObject* root = platform::GameObject::Create("Root");
    root->AddComponent<T>();
    for (int c = 0; c < childrenEach; ++c) {
      platform::GameObject* child = platform::GameObject::Create("Child");
      child->transform()->SetParent(root->transform());
      child->AddComponent<T>();
    }
  }
  platform::Runtime::Step(1.0 / 60.0);  // Start and the first pass out of the way
}

void BM_StepWithUpdatingComponents(benchmark::State& state) {
  BuildScene<Ticking>(static_cast<int>(state.range(0)), 3);
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
  platform::Runtime::Reset();
}
BENCHMARK(BM_StepWithUpdatingComponents)->Arg(250)->Arg(2500);

void BM_StepWithIdleComponents(benchmark::State& state) {
  BuildScene<Idle>(static_cast<int>(state.range(0)), 3);
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
  platform::Runtime::Reset();
}
BENCHMARK(BM_StepWithIdleComponents)->Arg(250)->Arg(2500);

void BM_StepWithWaitingRoutines(benchmark::State& state) {
  BuildScene<Idle>(1, 0);
  auto* host = platform::GameObject::Create("Host")->AddComponent<Idle>();
  for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(Forever());
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  platform::Runtime::Reset();
}
BENCHMARK(BM_StepWithWaitingRoutines)->Arg(1000);

}  // namespace

