// Pointer dispatch through the event system: clicks, drags, canvas groups, selection.

#include <string>

#include "platform/ui/Selectable.h"
#include "tests/platform/UiFixture.h"

using platform::PointerEventData;
using platform::Vector2;

namespace {

// Counts what reaches its object.
class Recorder : public platform::Component,
                 public platform::IPointerDownHandler,
                 public platform::IPointerUpHandler,
                 public platform::IPointerClickHandler,
                 public platform::IBeginDragHandler,
                 public platform::IDragHandler,
                 public platform::IEndDragHandler {
 public:
  int downs = 0, ups = 0, clicks = 0, begins = 0, drags = 0, ends = 0;
  Vector2 dragSum;
  void OnPointerDown(PointerEventData&) override { ++downs; }
  void OnPointerUp(PointerEventData&) override { ++ups; }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData& e) override {
    ++drags;
    dragSum += e.delta;
  }
  void OnEndDrag(PointerEventData&) override { ++ends; }
};

// One row of the gesture table: the input and what the Recorder should have counted by the end.
// The path needs at least one point, since the test reads its front; with just one point the press
// is followed directly by the release.
struct Gesture {
  const char* name;
  std::vector<Vector2> path;  // pressed at the first point, moved through the rest, released at the last
  // Adds a non-interactable CanvasGroup to the panel, after which neither the press nor the
  // release may reach the recorder.
  bool blockedByGroup;
  int clicks;
  // Also the expected number of ends, as a drag that began must finish on release.
  int begins;
  // Last path point minus the first when a drag happens, zero otherwise.
  Vector2 dragSum;
};

class UiEventsTest : public ui_test::UiFixture, public ::testing::WithParamInterface<Gesture> {};

// Half of the fixture's 720 x 1280 screen. The buttons below are created without a position and
// are expected to be hit here.
const Vector2 kCentre{360.0f, 640.0f};

}  // namespace

TEST_P(UiEventsTest, GestureReachesTheNearestHandler) {
  const Gesture& g = GetParam();
  // The handler sits on the parent; the pointer hits its child image.
  platform::Image* panel = ImageAt("Panel", kCentre, {300, 300});
  // The child covers the panel exactly, so a recorder on the panel counts something only if events
  // climb from the hit image to an ancestor.
  auto* recorder = panel->gameObject()->AddComponent<Recorder>();
  ImageAt("Child", kCentre, {300, 300}, panel->transform());
  if (g.blockedByGroup) panel->gameObject()->AddComponent<platform::CanvasGroup>()->interactable = false;

  // Each call steps a frame, so every path point arrives as its own delta instead of merging into
  // one jump.
  Press(g.path.front());
  for (std::size_t i = 1; i < g.path.size(); ++i) MoveTo(g.path[i]);
  Release();

  EXPECT_EQ(recorder->clicks, g.clicks);
  EXPECT_EQ(recorder->begins, g.begins);
  EXPECT_EQ(recorder->ends, g.begins);
  EXPECT_NEAR(recorder->dragSum.x, g.dragSum.x, 1e-3f);
  EXPECT_NEAR(recorder->dragSum.y, g.dragSum.y, 1e-3f);
  // Without the group, the press and release arrive once each even when the gesture becomes a drag
  // or ends outside the panel.
  EXPECT_EQ(recorder->downs, g.blockedByGroup ? 0 : 1);
  EXPECT_EQ(recorder->ups, g.blockedByGroup ? 0 : 1);
}

// The panel spans 210 to 510 by 490 to 790, so {700, 1200} is released outside and gives no click,
// while {420, 600} is still inside and clicks despite the drag. In DragSumsToMovement the first
// step is 4 pixels, shorter than the {5, 3} move that counts as no drag, yet the sum must be the
// full 420 - 360 = 60 and 600 - 640 = -40. The row name becomes part of the test name, so it must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, UiEventsTest,
    ::testing::Values(
        Gesture{"Click", {kCentre}, false, 1, 0, {}},
        Gesture{"PressLeaveRelease", {kCentre, {700, 1200}}, false, 0, 1, {340, 560}},
        // Small steps: the drag begins past the threshold and its deltas still add up to the whole movement.
        Gesture{"DragSumsToMovement", {kCentre, {364, 640}, {368, 641}, {380, 650}, {420, 600}}, false, 1, 1, {60, -40}},
        Gesture{"WithinThresholdIsNoDrag", {kCentre, {365, 643}}, false, 1, 0, {}},
        Gesture{"NonInteractableGroup", {kCentre, {420, 600}}, true, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });


namespace {
class UiWidgetEventsTest : public ui_test::UiFixture {};
}  // namespace

TEST_F(UiWidgetEventsTest, ButtonClicksOnlyWhileInteractableAndListenersDisconnect) {
  platform::Button* button = platform::ui::CreateButton("Button", canvas->transform(), {200, 80}, "OK", platform::Color::red);
  int clicks = 0;
  int id = button->onClick.AddListener([&] { ++clicks; });
  Click(kCentre);
  EXPECT_EQ(clicks, 1);

  button->SetInteractable(false);
  Click(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->currentSelectionState(), platform::Selectable::SelectionState::Disabled);

  // Enabled again before the listener is removed, so the unchanged count can only come from the
  // removal.
  button->SetInteractable(true);
  EXPECT_TRUE(button->onClick.RemoveListener(id));
  Click(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWidgetEventsTest, SelectionFollowsClicksAndClearsOnNothing) {
  platform::Button* a = platform::ui::CreateButton("A", canvas->transform(), {200, 80}, "A", platform::Color::red);
  platform::Button* b = platform::ui::CreateButton("B", canvas->transform(), {200, 80}, "B", platform::Color::blue);
  // Moves B's centre to y = 640 + 200 = 840. At 80 high, A covers 600 to 680 and B 800 to 880, so
  // no click can hit both.
  static_cast<platform::RectTransform*>(b->transform())->SetAnchoredPosition({0, 200});

  Click(kCentre);
  EXPECT_EQ(events->currentSelectedGameObject(), a->gameObject());
  EXPECT_EQ(a->currentSelectionState(), platform::Selectable::SelectionState::Selected);
  EXPECT_TRUE(events->IsPointerOverGameObject());

  Click({360, 840});
  EXPECT_EQ(events->currentSelectedGameObject(), b->gameObject());
  EXPECT_NE(a->currentSelectionState(), platform::Selectable::SelectionState::Selected);

  // Outside both buttons, which span x from 260 to 460, so the click lands on nothing and must
  // clear the selection.
  Click({50, 50});
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UiWidgetEventsTest, PressedTintHoldsWhileThePointerIsDown) {
  platform::Button* button = platform::ui::CreateButton("Button", canvas->transform(), {200, 80}, "OK", platform::Color::red);
  Press(kCentre);
  EXPECT_EQ(button->targetGraphic->tintColor(), button->colors.pressedColor);
  // The pointer leaves the button with the mouse still held; the tint must depend on the press,
  // not on hovering.
  MoveTo({50, 50});
  EXPECT_EQ(button->targetGraphic->tintColor(), button->colors.pressedColor);
  Release();
  EXPECT_NE(button->targetGraphic->tintColor(), button->colors.pressedColor);
}

TEST_F(UiWidgetEventsTest, TouchesDriveTheSameDispatch) {
  // Keeps the touch from also showing up as mouse button 0, so the click counted below has to come
  // from the touch itself.
  platform::Input::SetSimulateMouseWithTouches(false);
  platform::Button* button = platform::ui::CreateButton("Button", canvas->transform(), {200, 80}, "OK", platform::Color::red);
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The id 77 is arbitrary, but the matching TouchUp must use the same one.
  platform::InputEvents::TouchDown(77, kCentre);
  pump.Step();
  EXPECT_FALSE(platform::Input::GetMouseButton(0));
  platform::InputEvents::TouchUp(77);
  pump.Step(2);
  EXPECT_EQ(clicks, 1);
}
