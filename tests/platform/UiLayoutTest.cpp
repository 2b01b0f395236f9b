/*
 * Checks the geometry of RectTransform, CanvasScaler and Canvas against numbers worked out by
 * hand. The first tests build small trees of rects and read sizes, positions and corners straight
 * after the setters, without stepping a frame. The scaler test calls the scale computation
 * directly with made-up screen sizes. The last two tests put a canvas on a 1600 x 900 headless
 * screen and must step the pump once before reading its scale or corners.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "tests/support/FramePump.h"

using platform::Canvas;
using platform::CanvasScaler;
using platform::GameObject;
using platform::Rect;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

namespace {

class UiLayoutTest : public ::testing::Test {
 protected:
  // Creating the object with RectTransform as its transform type is what lets the cast succeed.
  // Without a parent the rect stays at the root of the scene.
  RectTransform* MakeRect(const char* name, RectTransform* parent = nullptr) {
    GameObject* object = GameObject::Create<RectTransform>(name);
    auto* rt = dynamic_cast<RectTransform*>(object->transform());
    if (parent != nullptr) rt->SetParent(parent, false);
    return rt;
  }

  testing_support::FramePump pump_;
  platform::HeadlessBackend backend_{platform::BackendOptions{1600, 900}};
};

}  // namespace

// Size is the anchor span times the parent size plus sizeDelta: the stretched case gives 400 - 20
// = 380 by 200 - 20 = 180. The rect is relative to the child's own pivot, so its corner is minus
// pivot times size, here {-190, -90}. The local position is relative to the parent's pivot: the
// panel's bottom-left is {-200, -100}, and an offset of {5, 5} from it gives {-195, -95}.
TEST_F(UiLayoutTest, RectFollowsAnchorsPivotAndSizeDelta) {
  RectTransform* panel = MakeRect("Panel");
  panel->SetSizeDelta({400, 200});
  struct Case {
    const char* label;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;
    Vector2 localPosition;
  } cases[] = {
      {"centred point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100, 50},
       {10, 20},
       {-50, -25, 100, 50},
       {10, 20}},
      {"bottom-left corner, pivot there",
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 50},
       {5, 5},
       {0, 0, 100, 50},
       {-195, -95}},
      {"stretched, inset 10",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-20, -20},
       {0, 0},
       {-190, -90, 380, 180},
       {0, 0}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {-200, -30, 400, 30}, {0, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RectTransform* child = MakeRect("Child", panel);
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    // Set last, so the offset is measured with the anchors, pivot and size already in place.
    child->SetAnchoredPosition(c.anchoredPosition);
    EXPECT_EQ(child->rect(), c.rect);
    EXPECT_EQ(Vector2(child->localPosition()), c.localPosition);
    EXPECT_EQ(child->anchoredPosition(), c.anchoredPosition);
  }
}

TEST_F(UiLayoutTest, ResizingAParentKeepsTheAnchoredPositionsBelowIt) {
  RectTransform* root = MakeRect("Root");
  root->SetSizeDelta({800, 600});
  RectTransform* stretch = MakeRect("Stretch", root);
  stretch->SetAnchorMin({0, 0});
  stretch->SetAnchorMax({1, 1});
  stretch->SetSizeDelta({0, 0});
  RectTransform* corner = MakeRect("TopRight", stretch);
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  corner->SetAnchoredPosition({-10, -10});

  // Only the root is resized; the change has to pass through the stretched rect to reach the
  // corner.
  root->SetSizeDelta({1000, 400});
  EXPECT_EQ(stretch->rect(), Rect(-500, -200, 1000, 400));
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
  // The parent's top-right corner is now {500, 200}, and the kept offset of -10 on each axis gives
  // {490, 190}.
  EXPECT_EQ(Vector2(corner->localPosition()), Vector2(490, 190));

  // Moving the transform directly is seen through the anchored position.
  corner->SetLocalPosition({400, 100, 0});
  // Derived back from the local position: 400 - 500 and 100 - 200.
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-100, -100));
}

// With the pivot at {0, 0} the position is the bottom-left corner itself. Scale 2 turns 100 x 50
// into 200 x 100, so the opposite corner is {210, 120}. The order is bottom-left, top-left,
// top-right, bottom-right.
TEST_F(UiLayoutTest, WorldCornersGoClockwiseFromTheBottomLeft) {
  RectTransform* rt = MakeRect("Box");
  rt->SetSizeDelta({100, 50});
  rt->SetPivot({0, 0});
  rt->SetPosition({10, 20, 0});
  rt->SetLocalScale({2, 2, 1});
  std::array<Vector3, 4> corners;
  rt->GetWorldCorners(corners);
  EXPECT_EQ(corners[0], Vector3(10, 20, 0));
  EXPECT_EQ(corners[1], Vector3(10, 120, 0));
  EXPECT_EQ(corners[2], Vector3(210, 120, 0));
  EXPECT_EQ(corners[3], Vector3(210, 20, 0));
}

// The reference resolution is left at its default, and the expected values correspond to 800 x
// 600: 1600 / 800 = 2 by width and 900 / 600 = 1.5 by height. Expand takes the smaller ratio and
// Shrink the larger. A match of 0.5 blends the ratios geometrically: 2 and 0.5 give 1, where a
// plain average would give 1.25.
TEST_F(UiLayoutTest, ScalerMatchesTheReferenceResolution) {
  struct Case {
    CanvasScaler::ScreenMatchMode mode;
    float match;
    Vector2 screen;
    float expected;
  } cases[] = {
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, {1600, 900}, 2},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, {1600, 900}, 1.5f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1600, 300}, 1},  // 2x wide, 0.5x high
      {CanvasScaler::ScreenMatchMode::Expand, 0, {1600, 900}, 1.5f},
      {CanvasScaler::ScreenMatchMode::Shrink, 0, {1600, 900}, 2},
  };
  GameObject* object = GameObject::Create<RectTransform>("Canvas");
  auto* scaler = object->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  for (const auto& c : cases) {
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen), c.expected, 1e-5f);
  }
  // In this mode the screen size is ignored and the configured factor comes back unchanged.
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 1.25f;
  EXPECT_EQ(scaler->ComputeScaleFactor({1600, 900}), 1.25f);
}

TEST_F(UiLayoutTest, AnOverlayCanvasCoversTheScreenAtItsScale) {
  GameObject* object = GameObject::Create<RectTransform>("Canvas");
  auto* canvas = object->AddComponent<Canvas>();
  auto* scaler = object->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};
  scaler->matchWidthOrHeight = 1;  // 900 / 600
  RectTransform* child = MakeRect("Button", dynamic_cast<RectTransform*>(object->transform()));
  // The canvas takes its scale and size from the screen during this frame, so the checks come
  // after it.
  pump_.Step();

  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  auto* rt = dynamic_cast<RectTransform*>(object->transform());
  EXPECT_EQ(rt->rect().size(), Vector2(1600 / 1.5f, 600));
  // Canvas units are screen pixels divided by the scale: corners land on the screen's corners.
  std::array<Vector3, 4> corners;
  rt->GetWorldCorners(corners);
  EXPECT_EQ(corners[0], Vector3(0, 0, 0));
  EXPECT_EQ(corners[2], Vector3(1600, 900, 0));
  child->SetAnchoredPosition({100, 0});
  // The child is anchored at the screen centre {800, 450}, and its offset of 100 canvas units is
  // 100 * 1.5 = 150 pixels.
  EXPECT_EQ(child->position(), Vector3(800 + 150, 450, 0));

  // A canvas below another one is not a root; it reports the outer canvas as its root and shares
  // its scale of 1.5.
  auto* nested = child->gameObject()->AddComponent<Canvas>();
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), canvas);
  EXPECT_FLOAT_EQ(nested->scaleFactor(), 1.5f);
}

TEST_F(UiLayoutTest, ACameraCanvasFillsTheCamerasViewAtThePlaneDistance) {
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->transform()->SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 4.5f;
  GameObject* object = GameObject::Create<RectTransform>("Canvas");
  auto* canvas = object->AddComponent<Canvas>();
  canvas->renderMode = platform::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  canvas->planeDistance = 20;
  pump_.Step();

  std::array<Vector3, 4> corners;
  dynamic_cast<RectTransform*>(object->transform())->GetWorldCorners(corners);
  // Two opposite corners are enough to show that the canvas fills the view. They are compared in
  // screen space, where z is the distance from the camera, so it must equal the plane distance of
  // 20 although the camera stands at z = -10.
  for (const auto& [corner, screen] :
       {std::pair{corners[0], Vector3(0, 0, 20)}, std::pair{corners[2], Vector3(1600, 900, 20)}}) {
    Vector3 got = camera->WorldToScreenPoint(corner);
    EXPECT_NEAR(got.x, screen.x, 1e-2f);
    EXPECT_NEAR(got.y, screen.y, 1e-2f);
    EXPECT_NEAR(got.z, screen.z, 1e-4f);
  }
}
