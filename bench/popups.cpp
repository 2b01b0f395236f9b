// The popups' per-frame cost and the server's refill: one frame of the scene with no shown message popup and
// with twenty (each runs its back-button check and show step), and a TaskPopup that refills the top popup by
// its id.
//   bench_popups --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/Popups.h"
#include "content/RegisterAllDecoders.h"
#include "data/core/AppService.h"
#include "foundation/json/FormValue.h"
#include "platform/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/popups/PopupTasks.h"

namespace {

constexpr int kPopups = 20;

// Builds the server's message as JSON text and sends it through the normal task decoding, so the
// decoders must be registered first. The id picks the popup and the salt changes only its text: id
// 19 and salt 3 give popupId "p19" and the text "Welcome 3". The cast gives null if the decoded
// task is of another type, and the callers use the result unchecked.
std::shared_ptr<TaskPopup> Welcome(int id, int salt) {
  const std::string text = R"({"_t":"TaskPopup","popupType":"POPUP_MESSAGE","popupId":"p)" + std::to_string(id) +
                           R"(","text":"Welcome )" + std::to_string(salt) + "\"}";
  return std::dynamic_pointer_cast<TaskPopup>(
      Task::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text))));
}

void Setup(int popups) {
  platform::Runtime::Reset();
  Engine::RegisterAllDecoders();
  RegisterPopupTemplates();
  platform::SceneManager::RegisterScene("Bench", [] {
    auto manager = platform::ScriptableObject::CreateInstance<PopupManager>();
    manager->_templates = {platform::Template("PopupMessage")};
    platform::GameObject::Create("AppService")->AddComponent<AppService>()->_popupManager = manager;
    platform::Canvas* canvas = platform::ui::CreateCanvas("Canvas", {720.0f, 1280.0f});
    AddPopupSceneParts(canvas->transform());
  });
  platform::SceneManager::LoadSceneAsync("Bench");
  // The load is asynchronous, so a few frames pass before the first popup task runs against the
  // scene.
  for (int i = 0; i < 5; ++i) platform::Runtime::Step(1.0 / 60.0);
  // Ids run from p0 up to p19 for twenty popups, which leaves the highest id as the last one
  // shown.
  for (int i = 0; i < popups; ++i) Welcome(i, 0)->Update();
  for (int i = 0; i < 60; ++i) platform::Runtime::Step(1.0 / 60.0);  // every show has ended
}

// The run with 0 popups gives the cost of the bare scene; subtract it from the run with 20 to get
// the popups' own share.
void BM_FrameWithShownPopups(benchmark::State& state) {
  Setup(static_cast<int>(state.range(0)));
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  platform::Runtime::Reset();
}
BENCHMARK(BM_FrameWithShownPopups)->Arg(0)->Arg(kPopups)->Unit(benchmark::kMicrosecond);

void BM_TaskPopupRefillsTheTopPopup(benchmark::State& state) {
  Setup(kPopups);
  int salt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Id 19 is the last popup that Setup showed, so the task meets a popup that is already there.
    // The salt is raised before use and starts at 1, so the text differs from Setup's 0 and from
    // every earlier pass. Parsing stays outside the measured time.
    std::shared_ptr<TaskPopup> task = Welcome(kPopups - 1, ++salt);
    state.ResumeTiming();
    benchmark::DoNotOptimize(task->Update());
  }
  platform::Runtime::Reset();
}
BENCHMARK(BM_TaskPopupRefillsTheTopPopup)->Unit(benchmark::kMicrosecond);

}  // namespace

