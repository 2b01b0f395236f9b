/*
 * Blends a post-process volume into the profile a camera renders with. Start puts a copy of the
 * camera's profile in place and keeps the original as the base. SetValues reads the base and the
 * volume, mixes them into the working records and hands those records to the copy, while
 * ResetValues brings the base's state back. Since a blend starts from the base and not from the
 * last result, repeated calls do not drift. Both calls do nothing until Start has found a profile.
 */
#include "presentation/postprocess/PostProcessVolumeReceiver.h"

#include "foundation/core/Logger.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "presentation/postprocess/PostProcessVolume.h"

namespace {

using namespace platform;

// One functor for every blendable field type; the overload is picked by the field, so the blocks
// below can write lerp for numbers, colours and vectors alike. p is not clamped: 0 gives the base,
// 1 the volume, and values outside that range extrapolate.
struct Blend {
  float p;
  // With base 2, volume 6 and p 0.25 this gives 2 + 4 * 0.25 = 3.
  float operator()(float base, float volume) const { return base + (volume - base) * p; }
  // Integers blend as numbers, truncated toward zero.
  int operator()(int base, int volume) const {
    // The casts select the float overload, without which this would call itself. From 8 to 15 at p
    // 0.5 the float result is 11.5, and the cast back gives 11.
    return static_cast<int>((*this)(static_cast<float>(base), static_cast<float>(volume)));
  }
  Color operator()(const Color& base, const Color& volume) const { return Color::LerpUnclamped(base, volume, p); }
  Vector2 operator()(const Vector2& base, const Vector2& volume) const {
    return Vector2::LerpUnclamped(base, volume, p);
  }
  Vector3 operator()(const Vector3& base, const Vector3& volume) const {
    return Vector3::LerpUnclamped(base, volume, p);
  }
};

// The common road of every model but antialiasing and dithering: an enabled volume model switches the
// copy's on, which takes the working record once `write` has blended into it (the whole record, so the
// volume's record it would first receive leaves no trace); a disabled one switches the copy's off.
template <typename S, typename Write>
void Apply(PostProcessingModel<S>& copy, const PostProcessingModel<S>& base, const PostProcessingModel<S>& volume,
           S& working, Write write) {
  // The volume's flag decides at any percentage, so an effect the base has on goes off as soon as
  // a volume with it disabled is applied. The copy's settings and the working record stay as they
  // were.
  if (!volume.enabled) {
    copy.enabled = false;
    return;
  }
  copy.enabled = true;
  // The base's settings serve as the starting point even if the base model is disabled; the effect
  // then comes on at once with values near those settings.
  write(working, base.settings, volume.settings);
  copy.settings = working;
}

// Where the base is disabled the copy keeps its last blended settings behind the cleared flag.
// They do not leak into a later blend, because that replaces the whole settings record.
template <typename S>
void Restore(PostProcessingModel<S>& copy, const PostProcessingModel<S>& base) {
  copy.enabled = base.enabled;
  if (base.enabled) copy.settings = base.settings;
}

}  // namespace

void PostProcessVolumeReceiver::Start() {
  auto* behaviour = GetComponent<PostProcessingBehaviour>();
  _profileOriginal = behaviour != nullptr ? behaviour->profile : nullptr;
  if (_profileOriginal == nullptr) {
    Engine::Logger::LogError("No Post ProcessingProfile added to camera!");
    // Returning here leaves _profileCopy null, which is what makes SetValues and ResetValues
    // return early. The body and the collider are left as they are too.
    return;
  }
  _profileCopy = std::make_shared<PostProcessingProfile>(*_profileOriginal);
  // The behaviour has to point at the copy, otherwise the blends would be written to a profile
  // nobody renders with.
  behaviour->profile = _profileCopy;
  // The colour grading blend skips the wheels of the modes not in use, and skipped fields reach
  // the copy from this record. Seeding it makes them start with the profile's own values.
  colorGradingSettings = _profileCopy->colorGrading.settings;
  if (auto* body = GetComponent<Rigidbody>()) {
    body->isKinematic = false;
    // A body that is not kinematic would otherwise fall and take the camera along.
    body->useGravity = false;
  }
  // As a trigger the collider reports overlaps without being stopped by what it touches.
  if (auto* collider = GetComponent<Collider>()) collider->isTrigger = true;
}

void PostProcessVolumeReceiver::SetValues(const PostProcessVolume& volume, float percentage) {
  if (_profileOriginal == nullptr || _profileCopy == nullptr) return;
  // Two volumes applied in turn do not add up: for the models that go through Apply, the later
  // call replaces the result of the earlier one.
  const PostProcessingProfile& base = *_profileOriginal;
  PostProcessingProfile& copy = *_profileCopy;
  const Blend lerp{percentage};

  // Antialiasing is only ever switched on here: a disabled volume model leaves the camera's as it is.
  if (volume.antialiasing.enabled) {
    copy.antialiasing.enabled = true;
    // This stands only for a method that is neither Fxaa nor Taa, which thus gets the volume's
    // settings unblended. The two branches below overwrite it with the working record.
    copy.antialiasing.settings = volume.antialiasing.settings;
    const auto& v = volume.antialiasing.settings;
    const auto& b = base.antialiasing.settings;
    auto& w = antialiasingSettings;
    if (v.method == AntialiasingSettings::Method::Fxaa) {
      w.method = v.method;
      // A preset is a choice and not a quantity, so it takes effect whole at any percentage.
      w.fxaaSettings.preset = v.fxaaSettings.preset;
      copy.antialiasing.settings = w;
    } else if (v.method == AntialiasingSettings::Method::Taa) {
      w.method = v.method;
      // The start values are the base's Taa settings, even if the base itself uses another method.
      w.taaSettings.jitterSpread = lerp(b.taaSettings.jitterSpread, v.taaSettings.jitterSpread);
      w.taaSettings.stationaryBlending = lerp(b.taaSettings.stationaryBlending, v.taaSettings.stationaryBlending);
      w.taaSettings.motionBlending = lerp(b.taaSettings.motionBlending, v.taaSettings.motionBlending);
      w.taaSettings.sharpen = lerp(b.taaSettings.sharpen, v.taaSettings.sharpen);
      copy.antialiasing.settings = w;
    }
  }

  Apply(copy.ambientOcclusion, base.ambientOcclusion, volume.ambientOcclusion, ambientOcclusionSettings,
        [&](auto& w, const auto& b, const auto& v) {
          w.intensity = lerp(b.intensity, v.intensity);
          w.radius = lerp(b.radius, v.radius);
          // From here on the fields jump to the volume's value at any percentage, even 0, while
          // intensity and radius slide from the base's.
          w.sampleCount = v.sampleCount;
          w.downsampling = v.downsampling;
          w.forceForwardCompatibility = v.forceForwardCompatibility;
          w.highPrecision = v.highPrecision;
          w.ambientOnly = v.ambientOnly;
        });

  Apply(copy.screenSpaceReflection, base.screenSpaceReflection, volume.screenSpaceReflection,
        screenSpaceReflectionSettings, [&](auto& w, const auto& b, const auto& v) {
          w.reflection.maxDistance = lerp(b.reflection.maxDistance, v.reflection.maxDistance);
          w.reflection.iterationCount = lerp(b.reflection.iterationCount, v.reflection.iterationCount);
          w.reflection.stepSize = lerp(b.reflection.stepSize, v.reflection.stepSize);
          w.reflection.widthModifier = lerp(b.reflection.widthModifier, v.reflection.widthModifier);
          w.reflection.reflectionBlur = lerp(b.reflection.reflectionBlur, v.reflection.reflectionBlur);
          w.intensity.reflectionMultiplier = lerp(b.intensity.reflectionMultiplier, v.intensity.reflectionMultiplier);
          w.intensity.fadeDistance = lerp(b.intensity.fadeDistance, v.intensity.fadeDistance);
          w.intensity.fresnelFade = lerp(b.intensity.fresnelFade, v.intensity.fresnelFade);
          w.intensity.fresnelFadePower = lerp(b.intensity.fresnelFadePower, v.intensity.fresnelFadePower);
          w.screenEdgeMask.intensity = lerp(b.screenEdgeMask.intensity, v.screenEdgeMask.intensity);
          // These last three are choices and are taken over whole; the fields above them slide.
          w.reflection.blendType = v.reflection.blendType;
          w.reflection.reflectionQuality = v.reflection.reflectionQuality;
          w.reflection.reflectBackfaces = v.reflection.reflectBackfaces;
        });

  Apply(copy.depthOfField, base.depthOfField, volume.depthOfField, depthOfFieldSettings,
        [&](auto& w, const auto& b, const auto& v) {
          w.focusDistance = lerp(b.focusDistance, v.focusDistance);
          w.aperture = lerp(b.aperture, v.aperture);
          w.focalLength = lerp(b.focalLength, v.focalLength);
          w.useCameraFov = v.useCameraFov;
          w.kernelSize = v.kernelSize;
        });

  Apply(copy.motionBlur, base.motionBlur, volume.motionBlur, motionBlurSettings,
        [&](auto& w, const auto& b, const auto& v) {
          // From 180 to 270 at percentage 0.5 the angle becomes 225.
          w.shutterAngle = lerp(b.shutterAngle, v.shutterAngle);
          // Blended here, unlike the sampleCount of ambient occlusion, which is taken over whole.
          w.sampleCount = lerp(b.sampleCount, v.sampleCount);
          w.frameBlending = lerp(b.frameBlending, v.frameBlending);
        });

  Apply(copy.eyeAdaptation, base.eyeAdaptation, volume.eyeAdaptation, eyeAdaptationSettings,
        [&](auto& w, const auto& b, const auto& v) {
          w.logMin = lerp(b.logMin, v.logMin);
          w.logMax = lerp(b.logMax, v.logMax);
          w.lowPercent = lerp(b.lowPercent, v.lowPercent);
          w.highPercent = lerp(b.highPercent, v.highPercent);
          w.minLuminance = lerp(b.minLuminance, v.minLuminance);
          w.maxLuminance = lerp(b.maxLuminance, v.maxLuminance);
          w.keyValue = lerp(b.keyValue, v.keyValue);
          w.speedUp = lerp(b.speedUp, v.speedUp);
          w.speedDown = lerp(b.speedDown, v.speedDown);
          // The switch changes at once, while the keyValue it belongs with is still on its way
          // from the base's value.
          w.dynamicKeyValue = v.dynamicKeyValue;
          w.adaptationType = v.adaptationType;
        });

  Apply(copy.bloom, base.bloom, volume.bloom, bloomSettings, [&](auto& w, const auto& b, const auto& v) {
    w.bloom.intensity = lerp(b.bloom.intensity, v.bloom.intensity);
    w.bloom.threshold = lerp(b.bloom.threshold, v.bloom.threshold);
    // The threshold blends in linear space.
    w.bloom.SetThresholdLinear(lerp(b.bloom.thresholdLinear(), v.bloom.thresholdLinear()));
    w.bloom.softKnee = lerp(b.bloom.softKnee, v.bloom.softKnee);
    w.bloom.radius = lerp(b.bloom.radius, v.bloom.radius);
    w.lensDirt.intensity = lerp(b.lensDirt.intensity, v.lensDirt.intensity);
    w.bloom.antiFlicker = v.bloom.antiFlicker;
    // The dirt texture stays the camera's own; a volume changes only how strongly it shows.
    w.lensDirt.texture = b.lensDirt.texture;
  });

  Apply(copy.colorGrading, base.colorGrading, volume.colorGrading, colorGradingSettings,
        [&](auto& w, const auto& b, const auto& v) {
          auto& wt = w.tonemapping;
          const auto& bt = b.tonemapping;
          const auto& vt = v.tonemapping;
          wt.neutralBlackIn = lerp(bt.neutralBlackIn, vt.neutralBlackIn);
          wt.neutralWhiteIn = lerp(bt.neutralWhiteIn, vt.neutralWhiteIn);
          wt.neutralBlackOut = lerp(bt.neutralBlackOut, vt.neutralBlackOut);
          wt.neutralWhiteOut = lerp(bt.neutralWhiteOut, vt.neutralWhiteOut);
          wt.neutralWhiteLevel = lerp(bt.neutralWhiteLevel, vt.neutralWhiteLevel);
          wt.neutralWhiteClip = lerp(bt.neutralWhiteClip, vt.neutralWhiteClip);
          // The tonemapper changes at once, so at a low percentage the volume's operator runs with
          // neutral values still close to the base's.
          wt.tonemapper = vt.tonemapper;
          w.basic.temperature = lerp(b.basic.temperature, v.basic.temperature);
          w.basic.hueShift = lerp(b.basic.hueShift, v.basic.hueShift);
          w.basic.contrast = lerp(b.basic.contrast, v.basic.contrast);
          w.basic.postExposure = lerp(b.basic.postExposure, v.basic.postExposure);
          w.basic.saturation = lerp(b.basic.saturation, v.basic.saturation);
          w.basic.tint = lerp(b.basic.tint, v.basic.tint);
          w.channelMixer.red = lerp(b.channelMixer.red, v.channelMixer.red);
          w.channelMixer.green = lerp(b.channelMixer.green, v.channelMixer.green);
          w.channelMixer.blue = lerp(b.channelMixer.blue, v.channelMixer.blue);
          w.channelMixer.currentEditingChannel = v.channelMixer.currentEditingChannel;
          // Only the wheels of the mode in use blend; the others keep the working record's values.
          w.colorWheels.mode = v.colorWheels.mode;
          // The mode was just taken from the volume, so the volume picks the branch. The blend
          // starts from the base's wheels of that same mode, whichever mode the base uses.
          if (w.colorWheels.mode == ColorGradingSettings::ColorWheelMode::Log) {
            w.colorWheels.log.slope = lerp(b.colorWheels.log.slope, v.colorWheels.log.slope);
            w.colorWheels.log.power = lerp(b.colorWheels.log.power, v.colorWheels.log.power);
            w.colorWheels.log.offset = lerp(b.colorWheels.log.offset, v.colorWheels.log.offset);
          } else if (w.colorWheels.mode == ColorGradingSettings::ColorWheelMode::Linear) {
            w.colorWheels.linear.gain = lerp(b.colorWheels.linear.gain, v.colorWheels.linear.gain);
            w.colorWheels.linear.gamma = lerp(b.colorWheels.linear.gamma, v.colorWheels.linear.gamma);
            w.colorWheels.linear.lift = lerp(b.colorWheels.linear.lift, v.colorWheels.linear.lift);
          }
          // Curves are not blended: the base's stay in force and the volume's have no effect.
          w.curves = b.curves;
        });

  Apply(copy.userLut, base.userLut, volume.userLut, userLutSettings, [&](auto& w, const auto& b, const auto& v) {
    w.contribution = lerp(b.contribution, v.contribution);
    // The table stays the base's, so the volume steers only its contribution.
    w.lut = b.lut;
  });

  Apply(copy.chromaticAberration, base.chromaticAberration, volume.chromaticAberration, chromaticAberrationSettings,
        [&](auto& w, const auto& b, const auto& v) {
          w.intensity = lerp(b.intensity, v.intensity);
          // Here the texture does come from the volume, unlike the lens dirt and the lut, and it
          // changes at once.
          w.spectralTexture = v.spectralTexture;
        });

  Apply(copy.grain, base.grain, volume.grain, grainSettings, [&](auto& w, const auto& b, const auto& v) {
    w.intensity = lerp(b.intensity, v.intensity);
    w.luminanceContribution = lerp(b.luminanceContribution, v.luminanceContribution);
    w.size = lerp(b.size, v.size);
    w.colored = v.colored;
  });

  Apply(copy.vignette, base.vignette, volume.vignette, vignetteSettings, [&](auto& w, const auto& b, const auto& v) {
    // The colour blends in whichever mode the volume uses, hence its place before the branches.
    w.color = lerp(b.color, v.color);
    w.mode = v.mode;
    // The fields of the mode not in use, and the mask, keep the working record's values.
    if (w.mode == VignetteSettings::Mode::Classic) {
      w.center = lerp(b.center, v.center);
      w.intensity = lerp(b.intensity, v.intensity);
      w.smoothness = lerp(b.smoothness, v.smoothness);
      w.roundness = lerp(b.roundness, v.roundness);
      w.rounded = v.rounded;
    } else if (w.mode == VignetteSettings::Mode::Masked) {
      w.opacity = lerp(b.opacity, v.opacity);
    }
  });

  // Only the flag follows the volume, in both directions; the copy's dithering settings stay those
  // it was created with.
  copy.dithering.enabled = volume.dithering.enabled;
}

// Lists each model that SetValues can change; one added there must be added here, or its blend
// would outlast the volume. The working records are not reset, so fields a later blend skips still
// hold what they had.
void PostProcessVolumeReceiver::ResetValues() {
  if (_profileOriginal == nullptr || _profileCopy == nullptr) return;
  const PostProcessingProfile& base = *_profileOriginal;
  PostProcessingProfile& copy = *_profileCopy;
  // Needed above all here, since SetValues can switch antialiasing on but not off.
  Restore(copy.antialiasing, base.antialiasing);
  Restore(copy.ambientOcclusion, base.ambientOcclusion);
  Restore(copy.screenSpaceReflection, base.screenSpaceReflection);
  Restore(copy.depthOfField, base.depthOfField);
  Restore(copy.motionBlur, base.motionBlur);
  Restore(copy.eyeAdaptation, base.eyeAdaptation);
  Restore(copy.bloom, base.bloom);
  Restore(copy.colorGrading, base.colorGrading);
  Restore(copy.userLut, base.userLut);
  Restore(copy.chromaticAberration, base.chromaticAberration);
  Restore(copy.grain, base.grain);
  Restore(copy.vignette, base.vignette);
  Restore(copy.dithering, base.dithering);
}
