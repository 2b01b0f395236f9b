#pragma once
// Turns the left and right mouse buttons and the wheel into gestures. "Either button" is the left or the
// right one; the middle button plays no part. One button pressed and moved drags; both held rotate, one
// pixel of movement along the larger axis counting as one degree. The wheel imitates a pinch around the
// pointer in any button state. A press that begins over the UI is left to the UI toolkit; with the flag
// "TAP_DOWN" set a press becomes a tap as the button goes down.

#include "platform/math/Vector3.h"

class IInputHandler;

class MouseController {
 public:
  enum class MouseState {
    WaitingForPress = 0,
    SinglePressed = 1,
    SingleDragging = 2,
    DoublePressed = 3,
    DoubleDragging = 4,
    WaitingForRelease = 5
  };

  // The handler is the owning input controller; none is refused with an error, leaving a controller whose
  // Update does nothing.
  explicit MouseController(IInputHandler* handler);

  void Update();

  IInputHandler* handler = nullptr;
  MouseState state = MouseState::WaitingForPress;
  // The pointer at the last reset or update, and the movement gathered since the last reset.
  platform::Vector3 lastMousePosition;
  platform::Vector3 mousePositionDelta;
  bool canDrag = false;
  float dragThreshold = 3.0f;

 private:
  void StepButtons();
  void StepWheel();
  void UpdateDelta();
  void ResetDelta();
};
