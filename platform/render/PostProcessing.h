/*
 * Holds effect settings as plain records with their defaults in place, reached from a camera
 * component through a shared profile. Each effect has a settings struct, PostProcessingModel pairs
 * it with a switch that starts off, and PostProcessingProfile gathers the pairs beside a name.
 * Copying a profile copies its strings and curve vectors too, so the copy can be edited or blended
 * without touching the source, while copying the component's pointer shares one profile. The only
 * computation is for the bloom threshold, which is stored in gamma space and converted when its
 * linear form is read or set.
 */
#pragma once
// The post-processing stack as data: a profile of thirteen effect models, each an enabled flag and a
// settings record, held by a camera's PostProcessingBehaviour. SDL2's renderer has no shader stage, so no
// effect is drawn; game code reads, copies and blends the profile. Textures are asset names.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

// The switch lies outside the settings, so an effect can be turned off and on again without losing
// its values.
template <typename TSettings>
struct PostProcessingModel {
  bool enabled = false;
  TSettings settings;
};

struct AntialiasingSettings {
  enum class Method { Fxaa = 0, Taa = 1 };
  enum class FxaaPreset { ExtremePerformance = 0, Performance = 1, Default = 2, Quality = 3, ExtremeQuality = 4 };
  struct Fxaa {
    FxaaPreset preset = FxaaPreset::Default;
  };
  struct Taa {
    float jitterSpread = 0.75f;
    float sharpen = 0.3f;
    float stationaryBlending = 0.95f;
    float motionBlending = 0.85f;
  };
  // Names the method in use. The settings of both methods are held side by side, so switching back
  // finds the earlier values unchanged.
  Method method = Method::Fxaa;
  Fxaa fxaaSettings;
  Taa taaSettings;
};

struct AmbientOcclusionSettings {
  // The enumerators carry the count itself: casting Medium to int gives 10, not its place in the
  // list.
  enum class SampleCount { Lowest = 3, Low = 6, Medium = 10, High = 16 };
  float intensity = 1.0f;
  float radius = 0.3f;
  SampleCount sampleCount = SampleCount::Medium;
  bool downsampling = true;
  bool forceForwardCompatibility = false;
  bool ambientOnly = false;
  bool highPrecision = false;
};

struct ScreenSpaceReflectionSettings {
  enum class BlendType { PhysicallyBased = 0, Additive = 1 };
  // Here 0 is the best quality and a larger number means a lower one, the reverse of FxaaPreset,
  // so the two cannot be compared or mapped by number.
  enum class ReflectionQuality { High = 0, Medium = 1, Low = 2 };
  struct Reflection {
    BlendType blendType = BlendType::PhysicallyBased;
    ReflectionQuality reflectionQuality = ReflectionQuality::Low;
    float maxDistance = 100.0f;
    int iterationCount = 256;
    int stepSize = 3;
    float widthModifier = 0.5f;
    float reflectionBlur = 1.0f;
    bool reflectBackfaces = false;
  };
  struct Intensity {
    float reflectionMultiplier = 1.0f;
    float fadeDistance = 100.0f;
    float fresnelFade = 1.0f;
    float fresnelFadePower = 1.0f;
  };
  struct ScreenEdgeMask {
    float intensity = 0.03f;
  };
  Reflection reflection;
  Intensity intensity;
  ScreenEdgeMask screenEdgeMask;
};

struct DepthOfFieldSettings {
  enum class KernelSize { Small = 0, Medium = 1, Large = 2, VeryLarge = 3 };
  float focusDistance = 10.0f;
  float aperture = 5.6f;
  float focalLength = 50.0f;
  bool useCameraFov = false;
  KernelSize kernelSize = KernelSize::Medium;
};

struct MotionBlurSettings {
  // An angle in degrees out of a full turn of 360, so 270 stands for an exposure of three quarters
  // of the frame.
  float shutterAngle = 270.0f;
  int sampleCount = 10;
  float frameBlending = 0.0f;
};

struct EyeAdaptationSettings {
  enum class AdaptationType { Progressive = 0, Fixed = 1 };
  float lowPercent = 45.0f;
  float highPercent = 95.0f;
  float minLuminance = -5.0f;
  float maxLuminance = 1.0f;
  float keyValue = 0.25f;
  bool dynamicKeyValue = true;
  AdaptationType adaptationType = AdaptationType::Progressive;
  float speedUp = 2.0f;
  float speedDown = 1.0f;
  int logMin = -8;
  int logMax = 4;
};

// The sRGB transfer the stack uses for thresholds kept in linear space.
float GammaToLinearSpace(float value);
// Inverse of GammaToLinearSpace up to float rounding, so a value converted there and back may
// differ in its last digits. Compare such values with a tolerance.
float LinearToGammaSpace(float value);

struct BloomSettings {
  struct Bloom {
    float intensity = 0.5f;
    float threshold = 1.1f;  // gamma space
    float softKnee = 0.5f;
    float radius = 4.0f;
    bool antiFlicker = false;
    // Worked out at each call from threshold. The default 1.1 takes the power branch, ((1.1 +
    // 0.055) / 1.055) ^ 2.4, about 1.24; values above 1 are not clamped.
    float thresholdLinear() const { return GammaToLinearSpace(threshold); }
    // Converts before storing, so threshold stays the single copy and the two forms cannot drift
    // apart. A linear 1 is stored as 1.055 - 0.055 = 1.
    void SetThresholdLinear(float value) { threshold = LinearToGammaSpace(value); }
  };
  struct LensDirt {
    std::string texture;
    float intensity = 3.0f;
  };
  Bloom bloom;
  LensDirt lensDirt;
};

struct ColorGradingSettings {
  enum class Tonemapper { None = 0, ACES = 1, Neutral = 2 };
  enum class ColorWheelMode { Linear = 0, Log = 1 };
  struct Tonemapping {
    Tonemapper tonemapper = Tonemapper::Neutral;
    float neutralBlackIn = 0.02f;
    float neutralWhiteIn = 10.0f;
    float neutralBlackOut = 0.0f;
    float neutralWhiteOut = 10.0f;
    float neutralWhiteLevel = 5.3f;
    float neutralWhiteClip = 10.0f;
  };
  struct Basic {
    float postExposure = 0.0f;
    float temperature = 0.0f;
    float tint = 0.0f;
    float hueShift = 0.0f;
    float saturation = 1.0f;
    float contrast = 1.0f;
  };
  // The three vectors start as the rows of the identity matrix, which leaves the channels unmixed.
  struct ChannelMixer {
    Vector3 red{1.0f, 0.0f, 0.0f};
    Vector3 green{0.0f, 1.0f, 0.0f};
    Vector3 blue{0.0f, 0.0f, 1.0f};
    int currentEditingChannel = 0;
  };
  struct LogWheels {
    Color slope = Color::clear;
    Color power = Color::clear;
    Color offset = Color::clear;
  };
  struct LinearWheels {
    Color lift = Color::clear;
    Color gamma = Color::clear;
    Color gain = Color::clear;
  };
  struct ColorWheels {
    // Tells which of the two sets below applies; both are kept, so changing the mode discards
    // nothing.
    ColorWheelMode mode = ColorWheelMode::Log;
    LogWheels log;
    LinearWheels linear;
  };
  // Key points (time, value) of the master and per-channel curves.
  struct Curves {
    // Both default keys lie on the line value = time, so a curve starts out mapping 0 to 0 and 1
    // to 1. The vectors are ordinary members, and nothing here sorts the keys or keeps a minimum
    // number of them.
    std::vector<Vector2> master{{0.0f, 0.0f}, {1.0f, 1.0f}};
    std::vector<Vector2> red{{0.0f, 0.0f}, {1.0f, 1.0f}};
    std::vector<Vector2> green{{0.0f, 0.0f}, {1.0f, 1.0f}};
    std::vector<Vector2> blue{{0.0f, 0.0f}, {1.0f, 1.0f}};
  };
  Tonemapping tonemapping;
  Basic basic;
  ChannelMixer channelMixer;
  ColorWheels colorWheels;
  Curves curves;
};

struct UserLutSettings {
  std::string lut;
  float contribution = 1.0f;
};

struct ChromaticAberrationSettings {
  std::string spectralTexture;
  float intensity = 0.1f;
};

struct GrainSettings {
  bool colored = true;
  float intensity = 0.5f;
  float size = 1.0f;
  float luminanceContribution = 0.8f;
};

struct VignetteSettings {
  enum class Mode { Classic = 0, Masked = 1 };
  Mode mode = Mode::Classic;
  Color color{0.0f, 0.0f, 0.0f, 1.0f};
  // The middle of the picture when positions run from 0 to 1 along each axis.
  Vector2 center{0.5f, 0.5f};
  float intensity = 0.45f;
  float smoothness = 0.2f;
  float roundness = 1.0f;
  std::string mask;
  float opacity = 1.0f;
  bool rounded = false;
};

// Has nothing to tune. The empty record lets dithering use PostProcessingModel like the other
// effects, with the enabled flag as its whole state.
struct DitheringSettings {};

// A profile: plain data, copied whole by value (PostProcessingProfile copy = *profile).
struct PostProcessingProfile {
  // Copied along with the settings, so a copy carries its source's name until it is given another.
  std::string name;
  PostProcessingModel<AntialiasingSettings> antialiasing;
  PostProcessingModel<AmbientOcclusionSettings> ambientOcclusion;
  PostProcessingModel<ScreenSpaceReflectionSettings> screenSpaceReflection;
  PostProcessingModel<DepthOfFieldSettings> depthOfField;
  PostProcessingModel<MotionBlurSettings> motionBlur;
  PostProcessingModel<EyeAdaptationSettings> eyeAdaptation;
  PostProcessingModel<BloomSettings> bloom;
  PostProcessingModel<ColorGradingSettings> colorGrading;
  PostProcessingModel<UserLutSettings> userLut;
  PostProcessingModel<ChromaticAberrationSettings> chromaticAberration;
  PostProcessingModel<GrainSettings> grain;
  PostProcessingModel<VignetteSettings> vignette;
  PostProcessingModel<DitheringSettings> dithering;
};

// The camera's post-processing component: the profile it renders with (none: no effects).
class PostProcessingBehaviour : public Component {
 public:
  // Null until assigned, so test it before reading. Holders of the same pointer see each other's
  // edits; to change one camera alone, copy the profile and assign a pointer to the copy.
  std::shared_ptr<PostProcessingProfile> profile;
};

}  // namespace platform
