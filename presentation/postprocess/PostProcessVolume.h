#pragma once
// A region of the scene (a box or a sphere trigger) with its own set of post-processing models. While a
// camera with a PostProcessVolumeReceiver stays inside it, each physics step blends the volume's models
// with the camera's base profile by how deep the camera is (GradientPercentage); leaving restores the base.
//
// A region without falloff on an axis (outer size equal to the inner, or less) answers 1 inside the inner
// region and on its surface and 0 outside, instead of dividing by zero.

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/PostProcessing.h"

enum class VolumeShape { BOX = 0, SPHERE = 1 };

class PostProcessVolume : public platform::Component, public platform::ITriggerHandler {
 public:
  platform::Ref<platform::SphereCollider> _sphereCollider;
  platform::Ref<platform::BoxCollider> _boxCollider;
  VolumeShape ShapeOfVolume = VolumeShape::BOX;
  float OuterSphereRadius = 1.0f;
  float InnerSphereRadius = 0.5f;
  platform::Vector3 OuterBoxSize = platform::Vector3::one;
  platform::Vector3 _outerBoxSize = platform::Vector3::one;
  float OuterBoxSizeMultiplier = 1.0f;
  float _outerBoxSizeMultiplier = 1.0f;
  platform::Vector3 InnerBoxSize{0.5f, 0.5f, 0.5f};
  platform::Vector3 _innerBoxSize{0.5f, 0.5f, 0.5f};
  float InnerBoxSizeMultiplier = 1.0f;
  float _innerBoxSizeMultiplier = 1.0f;

  platform::PostProcessingModel<platform::AntialiasingSettings> antialiasing;
  platform::PostProcessingModel<platform::AmbientOcclusionSettings> ambientOcclusion;
  platform::PostProcessingModel<platform::ScreenSpaceReflectionSettings> screenSpaceReflection;
  platform::PostProcessingModel<platform::DepthOfFieldSettings> depthOfField;
  platform::PostProcessingModel<platform::MotionBlurSettings> motionBlur;
  platform::PostProcessingModel<platform::EyeAdaptationSettings> eyeAdaptation;
  platform::PostProcessingModel<platform::BloomSettings> bloom;
  platform::PostProcessingModel<platform::ColorGradingSettings> colorGrading;
  platform::PostProcessingModel<platform::UserLutSettings> userLut;
  platform::PostProcessingModel<platform::ChromaticAberrationSettings> chromaticAberration;
  platform::PostProcessingModel<platform::GrainSettings> grain;
  platform::PostProcessingModel<platform::VignetteSettings> vignette;
  platform::PostProcessingModel<platform::DitheringSettings> dithering;

  std::shared_ptr<platform::PostProcessingProfile> _ResetProfile;  // not used at run time
  bool _hasJustStarted = false;                                   // not used at run time

  // How deep a world position lies inside the region, 0..1.
  float GradientPercentage(const platform::Vector3& position) const;

  void OnTriggerStay(platform::Collider* other) override;
  void OnTriggerExit(platform::Collider* other) override;

 protected:
  void Start() override;
};
