#include "server/startup/Loader.h"

#include "platform/core/SceneManager.h"
#include "platform/ui/Slider.h"

namespace {
constexpr double kFirstWaitSeconds = 0.5;
}  // namespace

void Loader::Start() { StartCoroutine(LoadSceneAsync()); }

platform::Routine Loader::LoadSceneAsync() {
  co_await platform::WaitForSeconds(kFirstWaitSeconds);
  auto operation = platform::SceneManager::LoadSceneAsync("ServerSelection");
  if (!operation) co_return;
  // This component goes with its scene once the load activates: the last value shown is the one before.
  platform::Ref<platform::Slider> bar = progress;
  while (!operation->isDone()) {
    if (platform::Slider* slider = bar.get()) slider->SetValue(operation->progress());
    co_await platform::NextFrame{};
  }
}
