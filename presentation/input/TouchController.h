#pragma once
// Turns the fingers with index 0 and 1 into gestures. Each frame both finger trackers read their platform
// touch, then the press's state machine runs one step. A press that begins over the UI is left to the UI
// toolkit; with the flag "TAP_DOWN" set a press becomes a tap as the finger touches down. A gesture ends
// only when every finger has left the screen.

#include <memory>

#include "platform/math/Vector2.h"

class IInputHandler;

class TouchController {
 public:
  // The movement threshold at 160 dots per inch, in squared pixels per frame.
  static constexpr float DefaultThreshold = 25.0f;

  enum class InputState {
    WaitingForTouch = 0,
    SingleTouch = 1,
    SingleTouchDrag = 2,
    DoubleTouch = 3,
    DoubleTouchDrag = 4,
    WaitingForRelease = 5
  };

  class FingerTouch {
   public:
    enum class Phase { Began = 0, Moved = 1, Stationary = 2, Ended = 3 };

    FingerTouch(TouchController* controller, int fingerId) : controller(controller), fingerId(fingerId) {}

    // Reads the platform touch of this finger; a touch that begins reports PointerDown at once. Without a
    // touch the finger is Ended and keeps its last positions. Once Moved, a finger stays Moved until it ends.
    void Update();

    bool Is(Phase p) const { return phase == p; }

    TouchController* controller;
    int fingerId;
    platform::Vector2 position;
    platform::Vector2 lastPosition;
    platform::Vector2 deltaPosition;
    Phase phase = Phase::Ended;
  };

  // The handler is the owning input controller; none is refused with an error, leaving a controller
  // without handler and finger trackers whose Update does nothing. Switches off the platform's mouse
  // emulation of touches (a finger drives only this controller) and sets the threshold from the screen's dpi.
  explicit TouchController(IInputHandler* handler);

  void Update();

  InputState state = InputState::WaitingForTouch;
  bool canDrag = false;
  // Squared pixels a finger must move within one frame to count as moving; every constructor sets it.
  static float threshold;
  static void ResetThresholdForTesting() { threshold = 0.0f; }

  IInputHandler* handler = nullptr;
  std::unique_ptr<FingerTouch> touch1;
  std::unique_ptr<FingerTouch> touch2;

 private:
  void Step(FingerTouch& current, FingerTouch& other);
};
