// Running tweens through one frame: 2,000 PingPong tweens (so none finishes) of the kinds popups use,
// stepped by the frame loop, beside the same count of idle disabled tweens that must cost nothing.
//   bench_tweens --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "presentation/ui/TweenAlpha.h"
#include "presentation/ui/TweenPosition.h"
#include "presentation/ui/TweenScale.h"

namespace {

using Engine::UITweener;

// Objects with one running tween each, alpha, position and scale in turn, eased and on the default curve.
void BuildRunning(int count) {
  platform::Runtime::Reset();
  for (int i = 0; i < count; ++i) {
    platform::GameObject* object = platform::GameObject::Create("Tweened");
    object->AddComponent<platform::Image>();
    UITweener* tween = nullptr;
    switch (i % 3) {
      case 0: tween = Engine::TweenAlpha::Begin(object, 0.3f, 0.0f); break;
      case 1: tween = Engine::TweenPosition::Begin(object, 0.3f, {0.0f, 100.0f, 0.0f}); break;
      default: tween = Engine::TweenScale::Begin(object, 1.0f, {1.1f, 1.1f, 1.1f}); break;
    }
    tween->style = UITweener::Style::PingPong;
    tween->method = UITweener::Method::EaseInOut;
  }
  platform::Runtime::Step(1.0 / 60.0);  // Start out of the way
}

void BM_RunningTweensOneFrame(benchmark::State& state) {
  BuildRunning(static_cast<int>(state.range(0)));
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  platform::Runtime::Reset();
}
BENCHMARK(BM_RunningTweensOneFrame)->Arg(2000);

void BM_FinishedTweensOneFrame(benchmark::State& state) {
  platform::Runtime::Reset();
  for (int i = 0; i < state.range(0); ++i) {
    platform::GameObject* object = platform::GameObject::Create("Done");
    Engine::TweenScale::Begin(object, 0.0f, {1.1f, 1.1f, 1.1f});  // ends at once, disabled
  }
  platform::Runtime::Step(1.0 / 60.0);
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  platform::Runtime::Reset();
}
BENCHMARK(BM_FinishedTweensOneFrame)->Arg(2000);

}  // namespace

