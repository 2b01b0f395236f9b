// Building and drawing a busy frame: 2,000 UI graphics (images and labels under nested canvases) and 5,000
// sprites seen by one camera. Measures the scene build, the per-frame draw list, and the SDL software
// rasterisation of that list on the offscreen driver.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"

namespace {

constexpr int kGraphics = 2000;
constexpr int kSprites = 5000;

// Adds to whatever the runtime already holds, so each caller resets the runtime and creates its
// backend first.
void BuildScene() {
  auto* camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 40.0f;
  camera->transform()->SetPosition({0, 0, -10});
  auto sprite = std::make_shared<platform::Sprite>("unit", "Atlases/Units/unit.png", platform::Rect(0, 0, 64, 64));
  for (int i = 0; i < kSprites; ++i) {
    platform::GameObject* o = platform::GameObject::Create("Sprite");
    // Lays the sprites out as 50 rows of 100, one unit apart, with x from -50 to 49 and y from -25
    // to 24. Sprite 1234 lands at (-16, -13).
    o->transform()->SetPosition({static_cast<float>(i % 100) - 50.0f, static_cast<float>(i / 100) - 25.0f, 0});
    auto* r = o->AddComponent<platform::SpriteRenderer>();
    r->sprite = sprite;
    // Neighbours get different orders, 0 to 6 in turn, so creation order is not the sorting order.
    r->sortingOrder = i % 7;
  }
  platform::Canvas* canvas = platform::ui::CreateCanvas("Canvas");
  for (int panel = 0; panel < kGraphics / 20; ++panel) {
    platform::RectTransform* p = platform::ui::CreateRect("Panel", canvas->transform(), {300, 200});
    // Ten panels to a row, 100 in all: panel 37 is column 7 of row 3 and sits at (120, -220).
    p->SetAnchoredPosition({static_cast<float>(panel % 10) * 60.0f - 300.0f, static_cast<float>(panel / 10) * 110.0f - 550.0f});
    // Twenty of the panels carry a canvas with a sorting order of its own (0, 5, ... 95), so the
    // list has to deal with nested canvases too.
    if (panel % 5 == 0) {
      auto* nested = p->gameObject()->AddComponent<platform::Canvas>();
      nested->overrideSorting = true;
      nested->sortingOrder = panel;
    }
    for (int k = 0; k < 20; ++k) {
      // Each panel gets 5 labels and 15 images, which makes 500 labels and 1,500 images. The
      // images are 40 wide but placed by steps of 12, so they overlap.
      if (k % 4 == 3) {
        platform::ui::CreateLabel("Label", p, {120, 30}, "Label " + std::to_string(k), 18);
      } else {
        platform::ui::CreateImage("Image", p, {40, 40}, platform::Color(0.2f, 0.4f, 0.6f, 1.0f))
            ->rectTransform()
            ->SetAnchoredPosition({static_cast<float>(k) * 12.0f - 120.0f, 0});
      }
    }
  }
}

void BM_BuildScene(benchmark::State& state) {
  for (auto _ : state) {
    platform::Runtime::Reset();
    platform::HeadlessBackend backend(platform::BackendOptions{720, 1280});
    BuildScene();
    benchmark::DoNotOptimize(platform::Graphic::ActiveGraphics().size());
    // The scene is torn down off the clock, so the timed Reset at the head of the next iteration
    // finds it already gone. The backend is local to the loop body, so its creation and
    // destruction do count.
    state.PauseTiming();
    platform::Runtime::Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

void BM_DrawList(benchmark::State& state) {
  platform::Runtime::Reset();
  platform::HeadlessBackend backend(platform::BackendOptions{720, 1280});
  BuildScene();
  platform::Runtime::Step(1.0 / 60.0);  // lays out the labels once
  // One list is rebuilt in every iteration, and the counter after the loop reads the size left by
  // the last build.
  platform::DrawList list;
  for (auto _ : state) {
    list.Build();
    benchmark::DoNotOptimize(list.commands.size());
  }
  state.counters["commands"] = static_cast<double>(list.commands.size());
  platform::Runtime::Reset();
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMillisecond);

// A whole frame on the SDL backend's offscreen driver: the draw list and its rasterisation.
void BM_SdlFrame(benchmark::State& state) {
  // The last argument 0 keeps a driver already set in the environment, so the benchmark can be run
  // against another one from outside.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::Runtime::Reset();
  std::string error;
  platform::BackendOptions options{720, 1280, "bench", true};
  auto backend = platform::SdlBackend::Create(options, error);
  if (!backend) {
    // Without a backend the benchmark is reported as skipped with SDL's reason, and it must return
    // before the timed loop.
    state.SkipWithError(error.c_str());
    return;
  }
  BuildScene();
  // The first frame, with its one-time work such as the label layout, stays out of the timing.
  platform::Runtime::Step(1.0 / 60.0);
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  backend.reset();
  platform::Runtime::Reset();
}
BENCHMARK(BM_SdlFrame)->Unit(benchmark::kMillisecond);

}  // namespace

