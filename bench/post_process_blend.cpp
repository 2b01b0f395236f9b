// One physics step inside a post-process volume: SetValues on a profile whose thirteen models are all
// enabled in the volume and in the base (the colour grading model with its curves), and the restore on
// leaving.
//   bench_post_process_blend --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/render/PostProcessing.h"
#include "presentation/postprocess/PostProcessVolume.h"
#include "presentation/postprocess/PostProcessVolumeReceiver.h"

namespace {

// Plain pointers to components of the current scene, to be used only until the next
// Runtime::Reset.
struct Setup {
  PostProcessVolumeReceiver* receiver = nullptr;
  PostProcessVolume* volume = nullptr;
};

Setup Build() {
  platform::Runtime::Reset();
  auto profile = std::make_shared<platform::PostProcessingProfile>();
  // Sixteen equal keys, so that the colour grading settings carry a curve with contents and not an
  // empty one.
  profile->colorGrading.settings.curves.master.assign(16, {0.5f, 0.5f});
  auto& b = *profile;
  b.antialiasing.enabled = b.ambientOcclusion.enabled = b.screenSpaceReflection.enabled = true;
  b.depthOfField.enabled = b.motionBlur.enabled = b.eyeAdaptation.enabled = b.bloom.enabled = true;
  b.colorGrading.enabled = b.userLut.enabled = b.chromaticAberration.enabled = b.grain.enabled = true;
  b.vignette.enabled = b.dithering.enabled = true;
  platform::GameObject* camera = platform::GameObject::Create("camera");
  // The profile must be in place before the frame at the end of Build, in which the receiver picks
  // it up.
  camera->AddComponent<platform::PostProcessingBehaviour>()->profile = profile;
  Setup s;
  s.receiver = camera->AddComponent<PostProcessVolumeReceiver>();
  s.volume = platform::GameObject::Create("volume")->AddComponent<PostProcessVolume>();
  PostProcessVolume& v = *s.volume;
  v.antialiasing.enabled = v.ambientOcclusion.enabled = v.screenSpaceReflection.enabled = true;
  v.depthOfField.enabled = v.motionBlur.enabled = v.eyeAdaptation.enabled = v.bloom.enabled = true;
  v.colorGrading.enabled = v.userLut.enabled = v.chromaticAberration.enabled = v.grain.enabled = true;
  v.vignette.enabled = v.dithering.enabled = true;
  // Set on the volume alone; the base profile keeps its default method.
  v.antialiasing.settings.method = platform::AntialiasingSettings::Method::Taa;
  platform::Runtime::Step(1.0 / 60.0);  // the receiver's start takes the profile
  return s;
}

// Blends the same volume into the receiver's profile copy again and again, with only the weight
// changing between calls.
void BM_SetValuesFullProfile(benchmark::State& state) {
  Setup s = Build();
  float p = 0.0f;
  for (auto _ : state) {
    s.receiver->SetValues(*s.volume, p);
    // The weight climbs by 0.01 a call and goes back to 0 once it has reached or passed 1, so the
    // time is an average over the whole blend and not that of one weight.
    p = p >= 1.0f ? 0.0f : p + 0.01f;
    benchmark::DoNotOptimize(s.receiver->_profileCopy.get());
  }
  platform::Runtime::Reset();
}
BENCHMARK(BM_SetValuesFullProfile);

void BM_ResetValuesFullProfile(benchmark::State& state) {
  Setup s = Build();
  for (auto _ : state) {
    // Build is all that comes before the loop and no blend runs between the calls, so this is the
    // time of the restore by itself.
    s.receiver->ResetValues();
    benchmark::DoNotOptimize(s.receiver->_profileCopy.get());
  }
  platform::Runtime::Reset();
}
BENCHMARK(BM_ResetValuesFullProfile);

}  // namespace

