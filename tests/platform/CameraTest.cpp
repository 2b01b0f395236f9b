/*
 * Checks how a camera maps between screen pixels, viewport fractions, world points and rays, how
 * its pixel size and aspect follow its viewport rectangle, and which camera counts as the main
 * one. The tests build their cameras through the fixture on a 1280 by 720 headless screen, and the
 * expected pixel numbers rest on that size. Screen and viewport points carry the depth in front of
 * the camera in z. The conversions are tested both as round trips and against positions worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "tests/support/FramePump.h"

using platform::Camera;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

namespace {

// Compares each axis on its own, so the tolerance bounds the error per axis and not the distance
// between the points.
void ExpectNear(const Vector3& got, const Vector3& want, float tolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// A 1280 x 720 headless screen and a camera object in the loaded scene.
class CameraTest : public ::testing::Test {
 protected:
  Camera* MakeCamera(bool orthographic, Vector3 position, Vector3 euler, const char* tag = "MainCamera") {
    GameObject* object = GameObject::Create("Camera");
    object->SetTag(tag);
    object->transform()->SetPosition(position);
    object->transform()->SetRotation(Quaternion::Euler(euler));
    Camera* camera = object->AddComponent<Camera>();
    camera->orthographic = orthographic;
    return camera;
  }

  // Members are built in this order and destroyed in reverse, so the pump exists before the
  // backend and outlives it.
  testing_support::FramePump pump_;
  platform::HeadlessBackend backend_{platform::BackendOptions{1280, 720}};
};

}  // namespace

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrips) {
  struct Setup {
    const char* label;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    platform::Rect viewport;
  } setups[] = {
      {"orthographic, turned", true, {0, 10, -10}, {45, 30, 0}, {0, 0, 1, 1}},
      {"orthographic, half screen", true, {5, 0, 0}, {0, 0, 0}, {0.5f, 0, 0.5f, 1}},
      {"perspective, turned and rolled", false, {3, 4, -20}, {10, -20, 5}, {0, 0, 1, 1}},
      {"perspective, top half", false, {0, 0, 0}, {60, 0, 0}, {0, 0.5f, 1, 0.5f}},
  };
  // Some points fall outside the smaller viewports: x = 100 lies left of the half screen that
  // starts at pixel 640. The conversion must hold there too, without clamping.
  const Vector3 screenPoints[] = {
      {0, 0, 10}, {640, 360, 5}, {1279.5f, 719, 100}, {100, 600, 0.3f}, {900, 50, 42}};
  for (const auto& s : setups) {
    SCOPED_TRACE(s.label);
    Camera* camera = MakeCamera(s.orthographic, s.position, s.euler);
    camera->rect = s.viewport;
    for (const auto& screen : screenPoints) {
      SCOPED_TRACE(testing::Message() << screen.x << ", " << screen.y << ", " << screen.z);
      Vector3 world = camera->ScreenToWorldPoint(screen);
      ExpectNear(camera->WorldToScreenPoint(world), screen, 1e-2f);  // a hundredth of a pixel
      // The depth is the distance along the camera's forward axis.
      EXPECT_NEAR(Vector3::Dot(world - s.position, camera->transform()->forward()), screen.z, 1e-3f);
    }
    Vector3 world(1, 2, 30);
    ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world, 1e-3f);
    GameObject* object = camera->gameObject();
    // Destroyed at once, so the next setup does not run beside this camera.
    platform::Object::DestroyImmediate(object);
  }
}

TEST_F(CameraTest, OrthographicScreenEdgesSpanTheOrthographicSize) {
  Camera* camera = MakeCamera(true, {1, 2, -10}, {0, 0, 0});
  camera->orthographicSize = 5;
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
  // The orthographic size is half the height: 5 units cover 360 pixels, or 72 pixels a unit. The
  // half width is 5 * 16 / 9, about 8.89, which puts the left edge near x = 1 - 8.89 = -7.89.
  float halfWidth = 5 * 1280.0f / 720.0f;
  ExpectNear(camera->ScreenToWorldPoint({640, 360, 10}), {1, 2, 0}, 1e-4f);
  ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {1 - halfWidth, -3, 0}, 1e-4f);
  ExpectNear(camera->ScreenToWorldPoint({1280, 720, 10}), {1 + halfWidth, 7, 0}, 1e-4f);
  // y grows up the screen, as world y grows up.
  EXPECT_GT(camera->WorldToScreenPoint({1, 3, 0}).y, 360.0f);
  EXPECT_GT(camera->WorldToScreenPoint({2, 2, 0}).x, 640.0f);

  // The ray starts on the near plane and not at the camera, so its z is -10 plus the near
  // distance. Screen y = 720 is the top edge, 2 + 5 = 7.
  platform::Ray ray = camera->ScreenPointToRay({0, 720, 0});
  ExpectNear(ray.direction, Vector3::forward, 1e-6f);
  ExpectNear(ray.origin, {1 - halfWidth, 7, -10 + camera->nearClipPlane}, 1e-4f);
}

TEST_F(CameraTest, PerspectiveTopEdgeFollowsTheFieldOfView) {
  Camera* camera = MakeCamera(false, {0, 0, 0}, {0, 90, 0});  // looking along +x
  camera->fieldOfView = 60;
  float d = 10;
  // The field of view is the full vertical angle, so half of 60 degrees reaches the top edge: 10 *
  // tan(30 degrees) is about 5.77 at depth 10.
  float top = d * std::tan(30.0f * platform::Mathf::Deg2Rad);
  ExpectNear(camera->WorldToScreenPoint({d, top, 0}), {640, 720, d}, 1e-2f);
  ExpectNear(camera->WorldToViewportPoint({d, -top, 0}), {0.5f, 0, d}, 1e-5f);
  // Turned 90 degrees about y, the camera's right is world -z.
  EXPECT_LT(camera->WorldToScreenPoint({d, 0, -1}).x, 1280.0f);
  EXPECT_GT(camera->WorldToScreenPoint({d, 0, -1}).x, 640.0f);

  Vector3 corner(1280, 0, 50);
  platform::Ray ray = camera->ScreenPointToRay(corner);
  Vector3 target = camera->ScreenToWorldPoint(corner);
  ExpectNear((target - ray.origin).normalized(), ray.direction, 1e-4f);
  EXPECT_NEAR(ray.origin.x, camera->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, PixelSizeAndAspectFollowTheViewportRect) {
  Camera* camera = MakeCamera(false, {}, {});
  camera->rect = platform::Rect(0.25f, 0, 0.5f, 0.5f);
  EXPECT_EQ(camera->pixelWidth(), 640);
  EXPECT_EQ(camera->pixelHeight(), 360);
  EXPECT_FLOAT_EQ(camera->aspect(), 640.0f / 360.0f);
  // An aspect set by hand replaces the one taken from the rectangle until it is reset.
  camera->SetAspect(1.0f);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
  camera->ResetAspect();
  EXPECT_FLOAT_EQ(camera->aspect(), 640.0f / 360.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* gui = MakeCamera(true, {}, {}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera(false, {}, {});
  Camera* second = MakeCamera(false, {}, {});
  EXPECT_EQ(Camera::main(), first);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{gui, first, second}));
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  // The second camera's object is still inactive, so none is left to be main once the first is
  // gone.
  platform::Object::DestroyImmediate(first->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}
