#include "server/startup/Loader.h"

#include <algorithm>

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"

namespace {
constexpr double kFirstWaitSeconds = 0.5;

// The mean of the two parts of the start, so neither leaves the bar standing still.
void Show(const platform::Ref<platform::Slider>& bar, double waited, float loaded) {
  if (platform::Slider* slider = bar.get())
    slider->SetValue(static_cast<float>((std::min(waited / kFirstWaitSeconds, 1.0) + loaded) / 2.0));
}
}  // namespace

void Loader::Start() { StartCoroutine(LoadSceneAsync()); }

platform::Routine Loader::LoadSceneAsync() {
  // This component goes with its scene once the load activates: the last value shown is the one before.
  platform::Ref<platform::Slider> bar = progress;
  // The wait counts game time, frame by frame, so the bar moves while it runs (and stands with the clock).
  const double start = platform::Time::timeAsDouble();
  for (double waited = 0.0; waited < kFirstWaitSeconds; waited = platform::Time::timeAsDouble() - start) {
    Show(bar, waited, 0.0f);
    co_await platform::NextFrame{};
  }
  auto operation = platform::SceneManager::LoadSceneAsync("ServerSelection");
  if (!operation) co_return;
  while (!operation->isDone()) {
    Show(bar, kFirstWaitSeconds, operation->progress());
    co_await platform::NextFrame{};
  }
}
