// The input controller's per-frame cost: one Update with no input (every frame of an idle screen), and one
// frame of a two-finger drag (rotation and pinch each frame), both reaching a state that ignores them.
//   bench_input --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/input/Input.h"
#include "presentation/input/InputController.h"
#include "presentation/states/GuiState.h"

namespace {

class Pan : public GuiState {
 public:
  ENGINE_TYPE_NAME(Pan)
  bool debug() const override { return false; }
  bool CanDrag(const platform::Vector2&) override { return true; }
};

void BM_InputIdleFrame(benchmark::State& state) {
  platform::Runtime::Reset();
  auto handler = std::make_shared<Pan>();
  InputController controller(handler);
  platform::Input::BeginFrame();
  for (auto _ : state) controller.Update();
}
BENCHMARK(BM_InputIdleFrame);

void BM_InputTwoFingerDragFrame(benchmark::State& state) {
  platform::Runtime::Reset();
  auto handler = std::make_shared<Pan>();
  InputController controller(handler);
  platform::InputEvents::TouchDown(0, {100, 300});
  platform::InputEvents::TouchDown(1, {200, 300});
  platform::Input::BeginFrame();
  controller.Update();
  float x = 0.0f;
  for (auto _ : state) {
    x += 1.0f;
    platform::InputEvents::TouchMove(0, {100 - x, 300});
    platform::InputEvents::TouchMove(1, {200 + x, 300 + x});
    platform::Input::BeginFrame();
    controller.Update();
    if (x > 500.0f) x = 0.0f;
  }
  platform::Input::Reset();
}
BENCHMARK(BM_InputTwoFingerDragFrame);

}  // namespace

