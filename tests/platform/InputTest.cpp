/*
 * Turns queued input events into frames and checks what the polled state then reads. The tests
 * queue presses, moves and touches through InputEvents, step the pump, in whose Input phase the
 * backend takes them in, and then ask Input for that frame's edges, held state, deltas and touch
 * phases. Edges and deltas last one frame, while held buttons and the pointer's position carry on.
 * The state is static and shared by the tests, so the fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "tests/support/FramePump.h"

using platform::Input;
using platform::InputEvents;
using platform::KeyCode;
using platform::TouchPhase;
using platform::Vector2;

namespace {

// Frames on a fake clock with the headless backend feeding input in the Input phase.
class InputTest : public ::testing::Test {
 protected:
  InputTest() { Input::Reset(); }
  ~InputTest() override { Input::Reset(); }

  struct KeyFrame {
    bool down, held, up;
    friend bool operator==(const KeyFrame&, const KeyFrame&) = default;
  };
  // Reads the three flags of a key together, so one comparison checks a whole frame, with the
  // flags that must be off.
  KeyFrame Key(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

  testing_support::FramePump pump_;
  platform::HeadlessBackend backend_;
};

// Keeps the order of the touch list, which is the order the fingers went down, not that of their
// indexes.
std::vector<int> FingerIds() {
  std::vector<int> ids;
  for (const auto& t : Input::touches()) ids.push_back(t.fingerId);
  return ids;
}

}  // namespace

TEST_F(InputTest, AScriptedKeyPressIsDownInExactlyOneFrame) {
  InputEvents::PressKey(KeyCode::Return);
  EXPECT_EQ(Key(KeyCode::Return), (KeyFrame{false, false, false}));  // nothing before the next Input phase
  pump_.Step();
  EXPECT_EQ(Key(KeyCode::Return), (KeyFrame{true, true, false}));
  pump_.Step();
  EXPECT_EQ(Key(KeyCode::Return), (KeyFrame{false, true, false}));
  pump_.Step(3);
  EXPECT_EQ(Key(KeyCode::Return), (KeyFrame{false, true, false}));
  InputEvents::ReleaseKey(KeyCode::Return);
  pump_.Step();
  EXPECT_EQ(Key(KeyCode::Return), (KeyFrame{false, false, true}));
  pump_.Step();
  EXPECT_EQ(Key(KeyCode::Return), (KeyFrame{false, false, false}));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, APressAndReleaseWithinOneFrameStillShowsDownOnce) {
  InputEvents::PressKey(KeyCode::Escape);
  InputEvents::ReleaseKey(KeyCode::Escape);
  InputEvents::PressKey(KeyCode::Escape);  // a repeat press while already down is no second "down"
  pump_.Step();
  // All three events land in one frame, so both edges read true together, and the closing press
  // leaves the key held for the next.
  EXPECT_EQ(Key(KeyCode::Escape), (KeyFrame{true, true, true}));
  pump_.Step();
  EXPECT_EQ(Key(KeyCode::Escape), (KeyFrame{false, true, false}));
}

TEST_F(InputTest, MouseButtonsPositionAndWheelHoldForTheirFrame) {
  InputEvents::MoveMouse({10, 20});
  InputEvents::PressMouseButton(1);
  InputEvents::Scroll({0, 1});
  InputEvents::Scroll({0, 2});
  pump_.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), platform::Vector3(10, 20, 0));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
  pump_.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
  EXPECT_EQ(Input::mousePosition(), platform::Vector3(10, 20, 0));  // the pointer stays where it was
  InputEvents::ReleaseMouseButton(1);
  pump_.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(7));  // out of range reads as up
}

TEST_F(InputTest, FingersTakeTheLowestFreeIndex) {
  InputEvents::TouchDown(1001, {1, 1});
  InputEvents::TouchDown(1002, {2, 2});
  InputEvents::TouchDown(1003, {3, 3});
  pump_.Step();
  EXPECT_EQ(FingerIds(), (std::vector<int>{0, 1, 2}));

  InputEvents::TouchUp(1001);
  InputEvents::TouchUp(1003);
  pump_.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Ended);
  InputEvents::TouchDown(1004, {4, 4});  // the lifted indexes are free from the next frame on
  pump_.Step();
  // Finger 1 never lifted and moves to the front; the new touch takes the free index 0 but stands
  // behind it. So GetTouch(1) below, which goes by place in the list, is the finger with index 0.
  EXPECT_EQ(FingerIds(), (std::vector<int>{1, 0}));
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(4, 4));

  InputEvents::TouchDown(1005, {5, 5});
  InputEvents::TouchDown(1006, {6, 6});
  pump_.Step();
  // With 0 and 1 taken, the next two get 2 and 3.
  EXPECT_EQ(FingerIds(), (std::vector<int>{1, 0, 2, 3}));
}

TEST_F(InputTest, ATouchGoesThroughItsPhasesWithPerFrameDeltas) {
  InputEvents::TouchDown(7, {100, 100});
  pump_.Step();
  auto check = [&](TouchPhase phase, Vector2 position, Vector2 delta) {
    // Stops this check only, not the test; it keeps GetTouch from being asked for a touch that is
    // not there.
    ASSERT_EQ(Input::touchCount(), 1);
    auto t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, phase);
    EXPECT_EQ(t.position, position);
    EXPECT_EQ(t.deltaPosition, delta);
  };
  check(TouchPhase::Began, {100, 100}, {0, 0});
  pump_.Step();
  check(TouchPhase::Stationary, {100, 100}, {0, 0});
  InputEvents::TouchMove(7, {105, 100});
  InputEvents::TouchMove(7, {110, 90});  // two moves in one frame add up
  pump_.Step();
  // The delta runs from last frame's position to the last move: 110 - 100 = 10 and 90 - 100 = -10.
  check(TouchPhase::Moved, {110, 90}, {10, -10});
  pump_.Step();
  check(TouchPhase::Stationary, {110, 90}, {0, 0});
  InputEvents::TouchUp(7);
  pump_.Step();
  check(TouchPhase::Ended, {110, 90}, {0, 0});
  pump_.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapShorterThanAFrameBeginsAndThenEnds) {
  InputEvents::TouchDown(3, {50, 60});
  InputEvents::TouchUp(3);
  InputEvents::TouchDown(4, {70, 80});
  InputEvents::TouchCancel(4);
  pump_.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  // The release and the cancel queued in the same frame are held back, so that Began is seen
  // before the end comes in the next one.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  pump_.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 60));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  pump_.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}
