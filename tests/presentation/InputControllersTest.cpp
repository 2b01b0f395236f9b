// The touch and mouse machines, driven by scripted input frames and read through a recording handler.
//
// A frame's script is a list of events, applied at the frame's input phase:
//   t<n>+x,y  finger n touches down    t<n>>x,y  finger n moves    t<n>-  lifts    t<n>!  is cancelled
//   m>x,y     the pointer moves        L+ L- R+ R-  left / right button down / up     w<s>  wheel scroll s
// A UI element covers the screen from (60,80) to (140,120) in every case.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "presentation/input/InputController.h"
#include "server/FlagManager.h"
#include "tests/presentation/GestureRecorder.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tutorials/FocusManager.h"
#include "tests/support/FocusTargets.h"

using platform::GameObject;
using platform::InputEvents;
using platform::Vector2;
using presentation_test::GestureRecorder;

namespace {

// Feeds scripted input to the touch and mouse controllers and compares the gesture calls a
// recording handler collects, frame by frame. Script tokens become raw input events, BeginFrame
// makes them the current frame's input, the controller's Update turns them into gestures, and Take
// hands over the calls made since the last Take. A gesture lives in the controller across frames,
// so the frames of a case build on one another. Between cases the input and the flags are reset
// and a new recorder and controller are made.
Vector2 ParsePoint(const std::string& text) {
  const size_t comma = text.find(',');
  return {std::stof(text.substr(0, comma)), std::stof(text.substr(comma + 1))};
}

// Applies the tokens from left to right within one frame, so "t0- t1-" lifts both fingers before
// the controller looks. An empty script adds no event, but fingers and buttons already down stay
// down.
void ApplyScript(const std::string& script) {
  std::istringstream tokens(script);
  std::string token;
  while (tokens >> token) {
    if (token[0] == 't') {
      // The finger number is a single digit. For "t1+200,300" the finger is 1, the action is '+',
      // and the point is read from the fourth character on.
      const std::uint64_t finger = static_cast<std::uint64_t>(token[1] - '0');
      const char action = token[2];
      if (action == '+') InputEvents::TouchDown(finger, ParsePoint(token.substr(3)));
      if (action == '>') InputEvents::TouchMove(finger, ParsePoint(token.substr(3)));
      if (action == '-') InputEvents::TouchUp(finger);
      if (action == '!') InputEvents::TouchCancel(finger);
    } else if (token[0] == 'm') {
      InputEvents::MoveMouse(ParsePoint(token.substr(2)));
    } else if (token[0] == 'L' || token[0] == 'R') {
      const int button = token[0] == 'L' ? 0 : 1;
      if (token[1] == '+') InputEvents::PressMouseButton(button);
      if (token[1] == '-') InputEvents::ReleaseMouseButton(button);
    } else if (token[0] == 'w') {
      // Scrolls on the vertical axis alone; the sign is part of the number, so "w-2" gives -2.
      InputEvents::Scroll({0.0f, std::stof(token.substr(1))});
    } else {
      ADD_FAILURE() << "unknown script token " << token;
    }
  }
}

// The calls must match in full and in order, so an empty list demands that the frame reports
// nothing.
struct Frame {
  const char* input;
  std::vector<std::string> calls;
};

struct Setting {
  float dpi = 160.0f;
  bool canDrag = true;
  bool tapDown = false;
  // Optional because 0 is a threshold of its own, the one that makes any movement a drag, and must
  // differ from "not set".
  std::optional<float> threshold = std::nullopt;  // set after the controller is made, in place of the dpi's
};

struct Case {
  const char* name;
  std::vector<Frame> frames;
  Setting setting = {};
};

class InputMachines : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the headless backend and its 1600 by 900
  // screen exist when the canvas is placed.
  InputMachines() {
    The::ResetForTesting();
    platform::Input::Reset();
    GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
    GameObject* canvasObject = GameObject::Create<platform::RectTransform>("Canvas");
    canvasObject->AddComponent<platform::Canvas>()->PlaceOnScreen();
    GameObject* element = GameObject::Create<platform::RectTransform>("Button");
    auto* rect = dynamic_cast<platform::RectTransform*>(element->transform());
    rect->SetParent(canvasObject->transform(), false);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    // With both anchors in the corner the size is absolute: 100 plus or minus 40 across and 100
    // plus or minus 20 up give the covered area. Points such as (300,300) lie well outside it.
    rect->SetSizeDelta({80, 40});
    rect->SetAnchoredPosition({100, 100});
    button = element->AddComponent<platform::Image>();
  }
  // Runs before the members are destroyed, so the resets happen while the pump, the backend and
  // the controller still exist.
  ~InputMachines() override {
    platform::Input::Reset();
    The::ResetForTesting();
  }

  // Starts a case with a new recorder and controller. The dpi has to be set first because the
  // controller derives its threshold from it, and an explicit threshold has to come after, or the
  // controller would overwrite it.
  void Make(const Case& c) {
    platform::Screen::SetDpi(c.setting.dpi);
    recorder = std::make_shared<GestureRecorder>();
    recorder->canDrag = c.setting.canDrag;
    controller = std::make_unique<InputController>(recorder);
    if (c.setting.threshold) TouchController::threshold = *c.setting.threshold;
    // The flag outlives the controller, so a test that runs several cases has to clear it between
    // them.
    if (c.setting.tapDown) The::flagManager().Set("TAP_DOWN");
  }

  // Plays one frame. The events come before BeginFrame and Update after it; in another order the
  // controller would work on the previous frame's input.
  std::vector<std::string> Run(const std::string& script) {
    ApplyScript(script);
    platform::Input::BeginFrame();
    controller->Update();
    return recorder->Take();
  }

  void RunCase(const Case& c) {
    Make(c);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      // An expectation, not an assertion, so the later frames still run after a mismatch; the
      // message names the frame and its script.
      EXPECT_EQ(Run(c.frames[i].input), c.frames[i].calls)
          << c.name << ", frame " << i << " \"" << c.frames[i].input << "\"";
    }
  }

  testing_support::FramePump pump;
  platform::HeadlessBackend backend{platform::BackendOptions{1600, 900}};
  std::shared_ptr<GestureRecorder> recorder;
  // Declared after the recorder and therefore destroyed before it.
  std::unique_ptr<InputController> controller;
  platform::Image* button = nullptr;
};

}  // namespace

// Touch steps are judged per frame, not from the start: 300 to 305 to 310 is ten pixels in all and
// still a tap. The squares explain the dpi cases: at 160 dpi a step of 5 (25) stays and 6 (36)
// drags, at 320 dpi 7 (49) stays and 8 (64) drags. A bound that doubles fits these squares, but
// not the plain distances.
TEST_F(InputMachines, Touch) {
  // StartRotate reports the midpoint of the two fingers: 90 and 200 give 145. For the turn, the
  // second finger goes from (200,300) to (200,410) while the first rests at (90,300), so the line
  // between them becomes (110,110), which is 45 degrees; moving back gives -45. Once a drag runs,
  // a frame without movement still reports a drag with a zero delta.
  const Case cases[] = {
      {"a touch begun over the UI reports its PointerDown and nothing more",
       {{"t0+100,100", {"PointerDown(100,100)"}},
        {"t0>300,100", {}},
        {"t0-", {}},
        {"", {}},
        {"t0+500,500", {"PointerDown(500,500)", "CanDrag(500,500)"}},
        {"t0-", {"Tap(500,500)"}}}},
      {"TAP_DOWN taps at touch-down, then waits until every finger is up",
       {{"t0+300,300", {"PointerDown(300,300)", "Tap(300,300)"}},
        {"t0>400,300", {}},
        {"t1+500,300", {"PointerDown(500,300)"}},
        {"t0- t1-", {}},
        {"", {}},
        {"t0+300,300", {"PointerDown(300,300)", "Tap(300,300)"}}},
       {.tapDown = true}},
      {"at 160 dpi five pixels a frame stay a tap",
       {{"t0+300,300", {"PointerDown(300,300)", "CanDrag(300,300)"}},
        {"t0>305,300", {}},
        {"t0>310,300", {}},
        {"t0-", {"Tap(310,300)"}}}},
      {"at 160 dpi six pixels drag, and a moved finger keeps dragging",
       {{"t0+300,300", {"PointerDown(300,300)", "CanDrag(300,300)"}},
        {"t0>306,300", {"Drag(306,300 d6,0)"}},
        {"", {"Drag(306,300 d0,0)"}},
        {"t0-", {"DragRelease(306,300)"}},
        {"", {}}}},
      {"at 320 dpi the threshold doubles",
       {{"t0+300,300", {"PointerDown(300,300)", "CanDrag(300,300)"}},
        {"t0>307,300", {}},
        {"t0>315,300", {"Drag(315,300 d8,0)"}}},
       {.dpi = 320.0f}},
      {"a threshold of 0 makes any movement a drag",
       {{"t0+300,300", {"PointerDown(300,300)", "CanDrag(300,300)"}}, {"t0>301,300", {"Drag(301,300 d1,0)"}}},
       {.threshold = 0.0f}},
      {"a press that may not drag ends as a tap, however far it moves",
       {{"t0+300,300", {"PointerDown(300,300)", "CanDrag(300,300)"}},
        {"t0>400,300", {}},
        {"t0>500,300", {}},
        {"t0-", {"Tap(500,300)"}}},
       {.canDrag = false}},
      {"a cancelled touch ends like a lifted one",
       {{"t0+300,300", {"PointerDown(300,300)", "CanDrag(300,300)"}}, {"t0!", {"Tap(300,300)"}}}},
      {"two fingers in one frame, one lifted unmoved: a two-pointer tap; a third finger is ignored but "
       "holds the gesture open",
       {{"t0+100,300 t1+200,300 t2+300,300",
         {"PointerDown(100,300)", "PointerDown(200,300)", "CanDrag(100,300)"}},
        {"", {"StartRotate(150,300)"}},
        {"t1-", {"StartRotate(150,300)", "Tap(100,300|200,300)"}},
        {"t0-", {}},
        {"", {}},
        {"t0+400,300", {"PointerDown(400,300)"}}}},
      {"lifting the second finger of a two-finger drag releases at it; the first drags on alone",
       {{"t0+100,300 t1+200,300", {"PointerDown(100,300)", "PointerDown(200,300)", "CanDrag(100,300)"}},
        {"t0>90,300", {"StartRotate(145,300)"}},
        {"t0>80,300 t1>210,300", {"Rotate(0)", "Drag(80,300 d-10,0|210,300 d10,0)"}},
        {"t1-", {"DragRelease(210,300)"}},
        {"t0>70,300", {"Drag(70,300 d-10,0)"}},
        {"t0-", {"DragRelease(70,300)"}}}},
      {"lifting the first finger of a two-finger drag releases at it; the second drags on alone and releases "
       "where it lifts",
       {{"t0+100,300 t1+200,300", {"PointerDown(100,300)", "PointerDown(200,300)", "CanDrag(100,300)"}},
        {"t1>210,300", {"StartRotate(155,300)"}},
        {"t0-", {"DragRelease(100,300)"}},
        {"t1>220,300", {"Drag(220,300 d10,0)"}},
        {"t1-", {"DragRelease(220,300)"}},
        {"", {}}}},
      {"the second finger, left unmoved after the first finger's drag, taps where it lifts",
       {{"t0+100,300 t1+200,300", {"PointerDown(100,300)", "PointerDown(200,300)", "CanDrag(100,300)"}},
        {"t0>90,300", {"StartRotate(145,300)"}},
        {"t0>80,300", {"Rotate(0)", "Drag(80,300 d-10,0|200,300 d0,0)"}},
        {"t0-", {"DragRelease(80,300)"}},
        {"", {}},
        {"t1-", {"Tap(200,300)"}},
        {"", {}}}},
      {"the second finger lifted in the frame after the first still taps at itself",
       {{"t0+100,300 t1+200,300", {"PointerDown(100,300)", "PointerDown(200,300)", "CanDrag(100,300)"}},
        {"t0>90,300", {"StartRotate(145,300)"}},
        {"t0-", {"DragRelease(90,300)"}},
        {"t1-", {"Tap(200,300)"}}}},
      {"the rotation is counter-clockwise positive with y up",
       {{"t0+100,300 t1+200,300", {"PointerDown(100,300)", "PointerDown(200,300)", "CanDrag(100,300)"}},
        {"t0>90,300", {"StartRotate(145,300)"}},
        {"t1>200,410", {"Rotate(45)", "Drag(90,300 d0,0|200,410 d0,110)"}},
        {"t1>200,300", {"Rotate(-45)", "Drag(90,300 d0,0|200,300 d0,-110)"}}}},
      {"a second finger joining a one-finger drag turns it into a two-finger drag with no release",
       {{"t0+100,300", {"PointerDown(100,300)", "CanDrag(100,300)"}},
        {"t0>110,300", {"Drag(110,300 d10,0)"}},
        {"t1+200,300", {"PointerDown(200,300)", "Drag(110,300 d0,0|200,300 d0,0)"}},
        {"t0- t1-", {"DragRelease(110,300|200,300)"}},
        {"", {}}}},
  };
  for (const Case& c : cases) {
    RunCase(c);
    // Several cases end with a finger still down, such as the 320 dpi one in mid-drag; it would
    // otherwise be held into the next case.
    platform::Input::Reset();
    The::flagManager().Clear();
  }
}

// Unlike touch, the mouse adds up its movement since the press: 2 pixels stay a tap, and one more
// makes 3 and starts a drag whose first delta is the whole 3. A still frame during a drag reports
// nothing.
TEST_F(InputMachines, Mouse) {
  // With both buttons down the larger axis of the step decides: from (300,310) to (300,330) is 20
  // up, giving -20; from there to (290,331) is 10 left against 1 up, giving 10. The wheel stands
  // for two pointers one pixel above and below the cursor, each moving 0.1 for a scroll of 1, in
  // opposite directions.
  const Case cases[] = {
      {"two pixels and a release tap; the right button taps too, without PointerDown",
       {{"m>300,300", {}},
        {"L+", {"PointerDown(300,300)", "CanDrag(300,300)"}},
        {"m>302,300", {}},
        {"L-", {"Tap(302,300)"}},
        {"", {}},
        {"R+", {"CanDrag(302,300)"}},
        {"R-", {"Tap(302,300)"}}}},
      {"movement adds up to three pixels and drags; a still frame reports nothing",
       {{"m>300,300", {}},
        {"L+", {"PointerDown(300,300)", "CanDrag(300,300)"}},
        {"m>302,300", {}},
        {"m>303,300", {"Drag(303,300 d3,0)"}},
        {"m>303,301", {"Drag(303,301 d0,1)"}},
        {"", {}},
        {"L-", {"DragRelease(303,301)"}}}},
      {"a press that may not drag ends as a tap",
       {{"m>300,300", {}},
        {"L+", {"PointerDown(300,300)", "CanDrag(300,300)"}},
        {"m>400,300", {}},
        {"L-", {"Tap(400,300)"}}},
       {.canDrag = false}},
      {"both buttons rotate by the larger axis, negated, y up",
       {{"m>300,300", {}},
        {"L+ R+", {"PointerDown(300,300)", "CanDrag(300,300)"}},
        {"m>300,310", {"StartRotate(300,310)"}},
        {"m>300,330", {"Rotate(-20)"}},
        {"m>290,331", {"Rotate(10)"}},
        {"R-", {"DragRelease(290,331|290,331)"}},
        {"L-", {}},
        {"L+", {"PointerDown(290,331)", "CanDrag(290,331)"}}}},
      {"a second button on a still press makes a two-pointer tap",
       {{"m>300,300", {}},
        {"L+", {"PointerDown(300,300)", "CanDrag(300,300)"}},
        {"R+", {}},
        {"", {"StartRotate(300,300)"}},
        {"L-", {"Tap(300,300|300,300)"}}}},
      {"a wheel notch pinches around the pointer in any state, unless it may not drag",
       {{"m>300,300", {}},
        {"w1", {"CanDrag(300,301)", "Drag(300,301 d0,0.1|300,299 d0,-0.1)", "DragRelease(300,301|300,299)"}},
        {"L+ w-2",
         {"PointerDown(300,300)", "CanDrag(300,300)", "CanDrag(300,301)",
          "Drag(300,301 d0,-0.2|300,299 d0,0.2)", "DragRelease(300,301|300,299)"}}}},
      {"a press begun over the UI reports its PointerDown and nothing more",
       {{"m>100,100", {}},
        {"L+", {"PointerDown(100,100)"}},
        {"m>300,300", {}},
        {"L-", {}},
        {"", {}},
        {"L+", {"PointerDown(300,300)", "CanDrag(300,300)"}}}},
      {"TAP_DOWN taps as the button goes down",
       {{"m>300,300", {}},
        {"L+", {"PointerDown(300,300)", "Tap(300,300)"}},
        {"m>400,300", {}},
        {"L-", {}},
        {"", {}},
        {"L+", {"PointerDown(400,300)", "Tap(400,300)"}}},
       {.tapDown = true}},
  };
  for (const Case& c : cases) {
    RunCase(c);
    // Releases buttons that a case leaves down, as the last one does; a later "L+" would not be a
    // new press otherwise.
    platform::Input::Reset();
    The::flagManager().Clear();
  }
}

TEST_F(InputMachines, OneWheelNotchMovesThePointsFromOnePointEightToTwoPixelsApart) {
  Make({"wheel", {}, {}});
  // The pointer is placed in a frame of its own, and Run takes that frame's calls, so the record
  // holds just the wheel's calls afterwards.
  Run("m>300,300");
  // Run is not used here because its Take would empty the record, and the raw points are needed.
  ApplyScript("w1");
  platform::Input::BeginFrame();
  controller->Update();
  // The calls are CanDrag, Drag and DragRelease, so index 1 below is the drag.
  ASSERT_EQ(recorder->calls.size(), 3u);
  const auto& points = recorder->calls[1].points;  // position 1, delta 1, position 2, delta 2
  EXPECT_FLOAT_EQ(Vector2::Distance(points[0], points[2]), 2.0f);
  // Position minus delta is where a point came from: 301 - 0.1 = 300.9 and 299 + 0.1 = 299.1,
  // which are 1.8 apart. The tolerance absorbs float rounding.
  EXPECT_NEAR(Vector2::Distance(points[0] - points[1], points[2] - points[3]), 1.8f, 1e-4f);
}

// The tutorial focus lets presses through its fade, so the UI ray cast finds nothing there; the event
// system still has the pointer over its fade, and while one of its elements is selected the press is left
// to the UI.
TEST_F(InputMachines, AMousePressIsLeftToTheUiWhileThePointerIsOverItAndSomethingIsSelected) {
  // Done before the focus manager is made and again at the end, so that no singleton of this test
  // meets another's.
  Engine::ResetSingletonSlots();
  GameObject* fadeObject = GameObject::Create<platform::RectTransform>("Fade");
  auto* fadeRect = dynamic_cast<platform::RectTransform*>(fadeObject->transform());
  fadeRect->SetParent(button->transform()->parent(), false);
  // Anchors from 0 to 1 stretch the fade over its whole parent, so the pointer at (300,300) is
  // over the fade though far from the button.
  fadeRect->SetAnchorMin({0, 0});
  fadeRect->SetAnchorMax({1, 1});
  auto* fade = fadeObject->AddComponent<platform::Image>();
  auto* focus = GameObject::Create("Focus")->AddComponent<Tutorials::FocusManager>();
  focus->uiFade = fade;
  testing_support::FocusOn(focus, button->gameObject());
  Make({"focus", {}, {}});
  // A precondition: if the ray cast found UI here, the press would be withheld for that reason and
  // the selection would not be tested.
  ASSERT_FALSE(InputController::IsOverUI({300, 300})) << "the focus lets the press through";

  GameObject* selected = nullptr;  // kept selected through the frame's dispatch, as a focused field is
  // Steps the pump where Run calls BeginFrame alone, because the event system has to dispatch
  // before it knows what the pointer is over. The selection is set after that dispatch and before
  // the controller asks for it.
  auto frame = [&](const std::string& script) {
    ApplyScript(script);
    pump.Step();  // the input phase, then the event system's dispatch
    platform::EventSystem::current()->SetSelectedGameObject(selected);
    controller->Update();
    return recorder->Take();
  };
  selected = button->gameObject();
  frame("m>300,300");
  // CanDrag is missing: the press is announced, but no gesture starts from it.
  EXPECT_EQ(frame("L+"), (std::vector<std::string>{"PointerDown(300,300)"}));
  frame("L-");
  frame("");
  // The pointer has not moved, so clearing the selection is the one difference; the same press now
  // starts a gesture.
  selected = nullptr;
  EXPECT_EQ(frame("L+"), (std::vector<std::string>{"PointerDown(300,300)", "CanDrag(300,300)"}));
  Engine::ResetSingletonSlots();
}

TEST_F(InputMachines, WithoutAHandlerEveryGestureIsDroppedAndNothingMayDrag) {
  Make({"no handler", {}, {}});
  controller->SetHandler({});
  // Finger and button go down together, away from the button element, where a recording handler
  // would hear both.
  Run("t0+300,300 m>300,300 L+");
  EXPECT_TRUE(recorder->calls.empty());
  // The recorder's own canDrag is true by default, so this false comes from having no handler to
  // ask.
  EXPECT_FALSE(controller->CanDrag({300, 300}));

  Make({"gone handler", {}, {}});
  std::weak_ptr<GestureRecorder> watched = recorder;
  // Drops the test's own reference; had the controller kept a shared one, the handler would live
  // on.
  recorder.reset();
  EXPECT_TRUE(watched.expired()) << "the controller holds its handler weakly";
  EXPECT_FALSE(controller->CanDrag({300, 300}));
}

// Uses no fixture, so it makes its own pump and resets the input itself at the end.
TEST(InputControllerParts, ANullHandlerIsRefusedAndTheControllerStaysInert) {
  testing_support::FramePump pump;
  testing_support::LogCapture log;
  TouchController touch(nullptr);
  MouseController mouse(nullptr);
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            (std::vector<std::string>{"Handler may not be null", "Handler may not be null"}));
  EXPECT_EQ(touch.touch1, nullptr);
  // Has to be checked before the working controller is made, since that one switches the emulation
  // off.
  EXPECT_TRUE(platform::Input::simulateMouseWithTouches()) << "a refused controller leaves the emulation";
  GestureRecorder handler;
  TouchController working(&handler);
  EXPECT_FALSE(platform::Input::simulateMouseWithTouches()) << "fingers drive only the touch controller";
  // Real input is pending when both refused controllers update, so staying in their waiting states
  // shows that they ignore it.
  InputEvents::TouchDown(0, {300, 300});
  InputEvents::PressMouseButton(0);
  platform::Input::BeginFrame();
  touch.Update();
  mouse.Update();
  EXPECT_EQ(touch.state, TouchController::InputState::WaitingForTouch);
  EXPECT_EQ(mouse.state, MouseController::MouseState::WaitingForPress);
  platform::Input::Reset();
}
