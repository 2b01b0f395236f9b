// Post-process volumes: how deep a position lies inside a region, the blend of a volume into the camera's
// copy of its profile, the restore, and the road from the physics step's trigger calls.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/Physics.h"
#include "platform/render/PostProcessing.h"
#include "presentation/postprocess/PostProcessVolume.h"
#include "presentation/postprocess/PostProcessVolumeReceiver.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::GameObject;
using platform::PostProcessingProfile;
using platform::Vector3;

namespace {

class PostProcessVolumeTest : public testing::Test {
 protected:
  // The collider gets the outer radius, so the trigger region ends where the depth reaches 0.
  PostProcessVolume* MakeSphere(float inner, float outer) {
    GameObject* object = GameObject::Create("sphere volume");
    auto* sphere = object->AddComponent<platform::SphereCollider>();
    sphere->radius = outer;
    auto* volume = object->AddComponent<PostProcessVolume>();
    volume->ShapeOfVolume = VolumeShape::SPHERE;
    volume->_sphereCollider = sphere;
    volume->InnerSphereRadius = inner;
    volume->OuterSphereRadius = outer;
    return volume;
  }

  // The outer size comes first here, the reverse of MakeSphere, and both are full edge lengths: an
  // outer size of 10 ends 5 from the centre.
  PostProcessVolume* MakeBox(Vector3 outer, Vector3 inner) {
    GameObject* object = GameObject::Create("box volume");
    auto* box = object->AddComponent<platform::BoxCollider>();
    box->size = outer;
    auto* volume = object->AddComponent<PostProcessVolume>();
    volume->ShapeOfVolume = VolumeShape::BOX;
    volume->_boxCollider = box;
    volume->OuterBoxSize = outer;
    volume->InnerBoxSize = inner;
    return volume;
  }

  // A camera with a profile, a receiver, a body and a small sphere collider; started.
  PostProcessVolumeReceiver* MakeCamera(std::shared_ptr<PostProcessingProfile> profile) {
    GameObject* camera = GameObject::Create("camera");
    camera->AddComponent<platform::PostProcessingBehaviour>()->profile = std::move(profile);
    camera->AddComponent<platform::Rigidbody>();
    camera->AddComponent<platform::SphereCollider>()->radius = 0.1f;
    auto* receiver = camera->AddComponent<PostProcessVolumeReceiver>();
    // This step starts the receiver, which puts a copy of the profile on the camera; the tests
    // read _profileCopy straight after this call.
    pump_.Step();
    return receiver;
  }

  testing_support::FramePump pump_;
};

TEST_F(PostProcessVolumeTest, DepthFallsLinearlyFromTheInnerToTheOuterRegion) {
  PostProcessVolume* sphere = MakeSphere(2, 6);
  struct Case {
    Vector3 position;
    float expected;
  };
  // Depth is (outer - distance) / (outer - inner), held between 0 and 1: at distance 4 it is (6 -
  // 4) / (6 - 2) = 0.5, at 1 it is capped at 1, at 6 it is 0 and at 9 it stays 0.
  const Case sphereCases[] = {{{4, 0, 0}, 0.5f}, {{0, 1, 0}, 1.0f}, {{0, 0, 6}, 0.0f}, {{9, 0, 0}, 0.0f}};
  for (const Case& c : sphereCases) EXPECT_FLOAT_EQ(sphere->GradientPercentage(c.position), c.expected);

  PostProcessVolume* box = MakeBox({10, 10, 10}, {4, 4, 4});
  box->transform()->SetPosition({100, 0, 0});
  // Each axis is measured on half sizes, 5 outer and 2 inner, and the smallest result counts. With
  // the box at x = 100, the first point lies at 2 on x, giving 1, and at 4 on z, giving (5 - 4) /
  // 3 = 1/3.
  const Case boxCases[] = {{{102, 0, 4}, 1.0f / 3.0f}, {{101, 1, 1}, 1.0f}, {{105, 0, 0}, 0.0f}};
  for (const Case& c : boxCases) EXPECT_NEAR(box->GradientPercentage(c.position), c.expected, 1e-6f);

  // A rotated box measures along its own axes.
  PostProcessVolume* longBox = MakeBox({10, 10, 20}, {4, 4, 4});
  longBox->transform()->SetRotation(platform::Quaternion::Euler(0, 90, 0));
  // The rotation carries the local point (2, 0, 4) into the world. There z decides, with half
  // sizes 10 and 2: (10 - 4) / 8 = 0.75.
  Vector3 world = longBox->transform()->rotation() * Vector3{2, 0, 4};
  EXPECT_NEAR(longBox->GradientPercentage(world), 0.75f, 1e-5f);
  // The same numbers taken as a world point swap x and z inside the box: 4 along local x gives (5
  // - 4) / 3 = 1/3. A depth that ignored the rotation would be 0.75 here.
  EXPECT_NEAR(longBox->GradientPercentage({2, 0, 4}), 1.0f - 2.0f / 3.0f, 1e-5f);
}

TEST_F(PostProcessVolumeTest, WithoutFalloffTheInnerRegionAndItsSurfaceAnswerOneAndOutsideZero) {
  // Equal radii leave a falloff width of 0, which the linear formula cannot divide by. The surface
  // then counts as inside, 1 at distance 2, whereas with a falloff the outer surface gives 0.
  PostProcessVolume* sphere = MakeSphere(2, 2);
  EXPECT_EQ(sphere->GradientPercentage({1, 0, 0}), 1.0f);
  EXPECT_EQ(sphere->GradientPercentage({2, 0, 0}), 1.0f);
  EXPECT_EQ(sphere->GradientPercentage({2.01f, 0, 0}), 0.0f);

  PostProcessVolume* box = MakeBox({4, 10, 10}, {4, 4, 4});  // no falloff along x only
  EXPECT_EQ(box->GradientPercentage({2, 0, 0}), 1.0f);
  EXPECT_EQ(box->GradientPercentage({2.1f, 0, 0}), 0.0f);
  // y still falls off from 2 to 5, so 3.5 gives (5 - 3.5) / 3 = 0.5, while x at the centre gives 1
  // and does not lower it.
  EXPECT_NEAR(box->GradientPercentage({0, 3.5f, 0}), 0.5f, 1e-6f);
}

// The blended numbers differ from those in FillVolume, so a mix can be told from either end.
// Reflection and vignette get settings but are not enabled here, which the checks after the reset
// rely on.
std::shared_ptr<PostProcessingProfile> BaseProfile() {
  auto profile = std::make_shared<PostProcessingProfile>();
  profile->antialiasing.enabled = true;
  profile->antialiasing.settings.method = platform::AntialiasingSettings::Method::Taa;
  profile->antialiasing.settings.taaSettings.sharpen = 0.2f;
  profile->bloom.enabled = true;
  profile->bloom.settings.bloom.intensity = 1.0f;
  profile->bloom.settings.bloom.threshold = 1.0f;
  profile->bloom.settings.lensDirt.texture = "base dirt";
  profile->screenSpaceReflection.settings.reflection.iterationCount = 10;
  profile->eyeAdaptation.settings.logMin = -8;
  profile->vignette.settings.intensity = 0.2f;
  profile->vignette.settings.opacity = 0.4f;
  profile->colorGrading.settings.curves.master = {{0, 0.1f}, {1, 0.9f}};
  profile->colorGrading.settings.basic.saturation = 1.0f;
  profile->dithering.enabled = true;
  return profile;
}

void FillVolume(PostProcessVolume& v) {
  v.antialiasing.enabled = true;
  v.antialiasing.settings.method = platform::AntialiasingSettings::Method::Taa;
  v.antialiasing.settings.taaSettings.sharpen = 0.6f;
  v.bloom.enabled = true;
  v.bloom.settings.bloom.intensity = 3.0f;
  v.bloom.settings.bloom.threshold = 0.5f;
  v.bloom.settings.bloom.antiFlicker = true;
  v.bloom.settings.lensDirt.texture = "volume dirt";
  v.screenSpaceReflection.enabled = true;
  v.screenSpaceReflection.settings.reflection.iterationCount = 15;
  v.screenSpaceReflection.settings.reflection.reflectBackfaces = true;
  v.eyeAdaptation.enabled = true;
  v.eyeAdaptation.settings.logMin = -3;
  v.vignette.enabled = true;
  v.vignette.settings.intensity = 0.6f;
  v.vignette.settings.opacity = 1.0f;  // Masked only: Classic keeps the working record's opacity
  v.colorGrading.enabled = true;
  v.colorGrading.settings.basic.saturation = 2.0f;
  v.colorGrading.settings.curves.master = {{0, 0.5f}};
  // Off here and on in the base, so the copy shows which of the two decided.
  v.dithering.enabled = false;
}

TEST_F(PostProcessVolumeTest, BlendGoesFromTheBaseToTheVolumeByDepth) {
  auto base = BaseProfile();
  PostProcessVolumeReceiver* receiver = MakeCamera(base);
  PostProcessVolume* volume = MakeSphere(1, 2);
  FillVolume(*volume);
  // Read before the first SetValues, so the loop can check that the copy carries this same value
  // at each depth.
  const float vignetteOpacity = receiver->vignetteSettings.opacity;

  struct Case {
    float p;
    float bloomIntensity;
    int iterations;
    int logMin;
    float sharpen;
    float saturation;
  };
  // Halfway, the whole numbers lose their fraction: iterations from 10 to 15 give 12.5 and become
  // 12, and logMin from -8 to -3 gives -5.5 and becomes -5, where rounding down would give -6.
  const Case cases[] = {{0.0f, 1.0f, 10, -8, 0.2f, 1.0f}, {0.5f, 2.0f, 12, -5, 0.4f, 1.5f}, {1.0f, 3.0f, 15, -3, 0.6f, 2.0f}};
  for (const Case& c : cases) {
    receiver->SetValues(*volume, c.p);
    const PostProcessingProfile& copy = *receiver->_profileCopy;
    SCOPED_TRACE(c.p);
    EXPECT_FLOAT_EQ(copy.bloom.settings.bloom.intensity, c.bloomIntensity);
    EXPECT_EQ(copy.screenSpaceReflection.settings.reflection.iterationCount, c.iterations);
    EXPECT_EQ(copy.eyeAdaptation.settings.logMin, c.logMin);  // truncated toward zero
    EXPECT_FLOAT_EQ(copy.antialiasing.settings.taaSettings.sharpen, c.sharpen);
    EXPECT_FLOAT_EQ(copy.colorGrading.settings.basic.saturation, c.saturation);
    // The threshold is blended in linear space and turned back to gamma, so halfway between 1 and
    // 0.5 it is about 0.8, not the 0.75 of a plain blend.
    float linear = platform::GammaToLinearSpace(1.0f) + (platform::GammaToLinearSpace(0.5f) - platform::GammaToLinearSpace(1.0f)) * c.p;
    EXPECT_NEAR(copy.bloom.settings.bloom.threshold, platform::LinearToGammaSpace(linear), 1e-5f);
    // Models the volume enables are on even at p = 0, with the volume's own fields.
    EXPECT_TRUE(copy.screenSpaceReflection.enabled);
    EXPECT_TRUE(copy.screenSpaceReflection.settings.reflection.reflectBackfaces);
    EXPECT_TRUE(copy.bloom.settings.bloom.antiFlicker);
    // The dirt texture and the curves stay the base's even at p = 1, although the volume sets its
    // own.
    EXPECT_EQ(copy.bloom.settings.lensDirt.texture, "base dirt");
    EXPECT_EQ(copy.colorGrading.settings.curves.master, base->colorGrading.settings.curves.master);
    EXPECT_FLOAT_EQ(copy.vignette.settings.opacity, vignetteOpacity);
    EXPECT_FALSE(copy.dithering.enabled);
  }
  // The base profile is never written.
  EXPECT_FLOAT_EQ(base->bloom.settings.bloom.intensity, 1.0f);
  EXPECT_TRUE(base->dithering.enabled);

  // A disabled volume model switches the copy's off, except antialiasing, which stays on.
  volume->bloom.enabled = false;
  volume->antialiasing.enabled = false;
  volume->dithering.enabled = true;
  receiver->SetValues(*volume, 1.0f);
  EXPECT_FALSE(receiver->_profileCopy->bloom.enabled);
  EXPECT_TRUE(receiver->_profileCopy->antialiasing.enabled);
  EXPECT_TRUE(receiver->_profileCopy->dithering.enabled);

  // The reset restores the switches as well as the numbers: reflection and vignette go off again
  // because the base has them off, and bloom, just switched off by the volume, comes back on.
  receiver->ResetValues();
  const PostProcessingProfile& copy = *receiver->_profileCopy;
  EXPECT_TRUE(copy.bloom.enabled);
  EXPECT_FLOAT_EQ(copy.bloom.settings.bloom.intensity, 1.0f);
  EXPECT_FALSE(copy.screenSpaceReflection.enabled);
  EXPECT_FALSE(copy.vignette.enabled);
  EXPECT_EQ(copy.eyeAdaptation.enabled, base->eyeAdaptation.enabled);
  EXPECT_FLOAT_EQ(copy.antialiasing.settings.taaSettings.sharpen, 0.2f);
}

TEST_F(PostProcessVolumeTest, TheCameraRendersWithACopyAndWithoutAProfileTheReceiverLogsOnceAndStaysInert) {
  auto base = BaseProfile();
  PostProcessVolumeReceiver* receiver = MakeCamera(base);
  auto* behaviour = receiver->GetComponent<platform::PostProcessingBehaviour>();
  EXPECT_NE(behaviour->profile, base);
  EXPECT_EQ(behaviour->profile, receiver->_profileCopy);
  EXPECT_FALSE(receiver->GetComponent<platform::Rigidbody>()->useGravity);
  EXPECT_TRUE(receiver->GetComponent<platform::Collider>()->isTrigger);

  // The capture opens before MakeCamera so that what the receiver logs while starting is caught.
  testing_support::LogCapture log;
  PostProcessVolumeReceiver* bare = MakeCamera(nullptr);
  PostProcessVolume* volume = MakeSphere(1, 2);
  FillVolume(*volume);
  pump_.Step();
  // With no profile there is no copy to write to, so both calls must return without effect.
  bare->SetValues(*volume, 1.0f);
  bare->ResetValues();
  // Comparing the whole list pins the count too: the extra step and the two calls above must add
  // no second error.
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            std::vector<std::string>{"No Post ProcessingProfile added to camera!"});
  EXPECT_EQ(bare->GetComponent<platform::PostProcessingBehaviour>()->profile, nullptr);
}

TEST_F(PostProcessVolumeTest, StayingInsideBlendsEachStepAndLeavingRestoresTheBase) {
  PostProcessVolumeReceiver* receiver = MakeCamera(BaseProfile());
  PostProcessVolume* volume = MakeSphere(2, 6);
  FillVolume(*volume);
  pump_.Step();  // the volume's start makes its shape a trigger

  // Distance 4 is depth 0.5 between the radii 2 and 6, so bloom intensity becomes 1 + (3 - 1) *
  // 0.5 = 2. The blend comes from the trigger calls in Simulate; the test makes no SetValues call
  // of its own.
  receiver->transform()->SetPosition({4, 0, 0});
  platform::Physics::Simulate();
  EXPECT_FLOAT_EQ(receiver->_profileCopy->bloom.settings.bloom.intensity, 2.0f);
  // Still in contact but now within the inner radius 2, so the next step blends at depth 1 and
  // reaches the volume's own 3.
  receiver->transform()->SetPosition({1, 0, 0});
  platform::Physics::Simulate();
  EXPECT_FLOAT_EQ(receiver->_profileCopy->bloom.settings.bloom.intensity, 3.0f);

  // 20 is beyond the outer radius 6 plus the camera's own 0.1, so contact ends in this step and
  // leaving puts the base values back.
  receiver->transform()->SetPosition({20, 0, 0});
  platform::Physics::Simulate();
  EXPECT_FLOAT_EQ(receiver->_profileCopy->bloom.settings.bloom.intensity, 1.0f);
  EXPECT_FALSE(receiver->_profileCopy->screenSpaceReflection.enabled);
}

}  // namespace
