// The tutorial's GUI lookup: one GetGuiAll of a key (what a highlight wait does every 0.05 s while it polls)
// over an interface of 2,000 elements: 1,000 keyed buttons and 1,000 anchors in panels of 20, a tenth of the
// panels hidden; the key answers twice.
//   bench_tutorial_gui_lookup --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <string>

#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "presentation/buttons/ButtonListener.h"
#include "tutorials/Tutorial.h"

namespace {

// The smallest listener that can answer a lookup: the click does nothing, and the id is a plain
// field that Build fills in after adding the component.
class BenchButton : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(BenchButton)
  std::string id;
  void OnButtonClick() override {}
  std::string GetButtonId() override { return id; }
};

// Clears the runtime and both kinds of global slots before it creates anything, so objects from an
// earlier run cannot add to the answers.
Tutorials::Tutorial* Build() {
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
  The::ResetForTesting();
  platform::Canvas* canvas = platform::ui::CreateCanvas("Canvas", {1280.0f, 720.0f});
  int element = 0;
  for (int panel = 0; panel < 100; ++panel) {
    platform::RectTransform* group = platform::ui::CreateRect("Panel" + std::to_string(panel), canvas->transform());
    for (int i = 0; i < 20; ++i, ++element) {
      platform::RectTransform* rect = platform::ui::CreateRect("E" + std::to_string(element), group, {40, 40});
      // Elements 700 and 1900 are the first of panels 35 and 95. Their index in the panel is even,
      // so both are buttons, and neither panel is among the hidden ones.
      const std::string key = element == 700 || element == 1900 ? "BUILDING_CONSTRUCTION" : "KEY_" + std::to_string(element);
      if (i % 2 == 0) {
        rect->gameObject()->AddComponent<platform::Button>();
        rect->gameObject()->AddComponent<BenchButton>()->id = key;
      } else {
        rect->gameObject()->AddComponent<GuiReference>()->key = key;
      }
    }
    // Hides panels 3, 13 and so on up to 93: ten panels, which hold 200 of the elements.
    if (panel % 10 == 3) group->gameObject()->SetActive(false);
  }
  auto* host = platform::GameObject::Create("Tutorial")->AddComponent<Tutorials::Tutorial>();
  host->uiCanvas = canvas;
  // One frame runs here, ahead of the timed loop, so first-frame work on the new objects is not
  // measured.
  platform::Runtime::Step(1.0 / 60.0);
  return host;
}

void BM_GetGuiAll(benchmark::State& state) {
  platform::HeadlessBackend backend{platform::BackendOptions{1280, 720}};
  Tutorials::Tutorial* host = Build();
  for (auto _ : state) {
    auto found = host->GetGuiAll("BUILDING_CONSTRUCTION", false);
    benchmark::DoNotOptimize(found);
  }
  // 100 panels of 20 elements: the rate is per element in the interface, not per match found.
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_GetGuiAll);

}  // namespace

