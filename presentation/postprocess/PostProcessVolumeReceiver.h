#pragma once
// The camera's side of the post-process volumes. At start it takes the camera's profile as the base, gives
// the camera a copy to render with and makes the camera raise trigger contacts; volumes then blend into the
// copy (SetValues) and restore it (ResetValues). The base profile is never changed. Without a profile it
// logs once and stays inert.

#include <memory>

#include "platform/render/PostProcessing.h"

class PostProcessVolume;

class PostProcessVolumeReceiver : public platform::Component {
 public:
  std::shared_ptr<platform::PostProcessingProfile> _profileOriginal;
  std::shared_ptr<platform::PostProcessingProfile> _profileCopy;

  // The working records a blend writes into; the fields a blend does not write keep their values.
  platform::AntialiasingSettings antialiasingSettings;
  platform::AmbientOcclusionSettings ambientOcclusionSettings;
  platform::ScreenSpaceReflectionSettings screenSpaceReflectionSettings;
  platform::DepthOfFieldSettings depthOfFieldSettings;
  platform::MotionBlurSettings motionBlurSettings;
  platform::EyeAdaptationSettings eyeAdaptationSettings;
  platform::BloomSettings bloomSettings;
  platform::ColorGradingSettings colorGradingSettings;
  platform::UserLutSettings userLutSettings;
  platform::ChromaticAberrationSettings chromaticAberrationSettings;
  platform::GrainSettings grainSettings;
  platform::VignetteSettings vignetteSettings;
  platform::DitheringSettings ditheringSettings;

  // Applies the volume to the copy, blended at percentage 0..1.
  void SetValues(const PostProcessVolume& volume, float percentage);
  // The copy takes the base profile's flags and settings again.
  void ResetValues();

 protected:
  void Start() override;
};
