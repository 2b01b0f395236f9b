/*
 * Polls the mouse once per frame and reports presses, taps, drags, rotations and wheel pinches to
 * the handler. The buttons run through a state machine that takes one step per Update, while the
 * wheel is handled apart from it. Movement gathers in mousePositionDelta until ResetDelta starts a
 * new count, so slow movement is not lost between frames. The handler's CanDrag answer, taken at
 * the press, governs that press until its end.
 */
#include "presentation/input/MouseController.h"

#include <cmath>

#include "foundation/core/The.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/EventSystem.h"
#include "presentation/input/IInputHandler.h"
#include "presentation/input/InputController.h"
#include "server/FlagManager.h"

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;

bool EitherDown() {
  return platform::Input::GetMouseButtonDown(kLeft) || platform::Input::GetMouseButtonDown(kRight);
}
bool BothDown() {
  return platform::Input::GetMouseButtonDown(kLeft) && platform::Input::GetMouseButtonDown(kRight);
}
bool EitherUp() {
  return platform::Input::GetMouseButtonUp(kLeft) || platform::Input::GetMouseButtonUp(kRight);
}
bool EitherHeld() {
  return platform::Input::GetMouseButton(kLeft) || platform::Input::GetMouseButton(kRight);
}

platform::Vector2 Pointer() {
  return platform::Vector2(platform::Input::mousePosition());
}

// The UI event system had the pointer over one of its elements at its last dispatch, while one of its
// elements is selected.
bool PointerOverSelectedElement() {
  const platform::EventSystem* events = platform::EventSystem::current();
  return events != nullptr && events->IsPointerOverGameObject() &&
         events->currentSelectedGameObject() != nullptr;
}

bool NotZero(const platform::Vector3& delta) {
  return delta.magnitude() >= platform::Mathf::Epsilon;
}

}  // namespace

MouseController::MouseController(IInputHandler* handler) {
  if (handler == nullptr) {
    platform::Log::Error("Handler may not be null");
    return;
  }
  this->handler = handler;
}

void MouseController::Update() {
  if (handler == nullptr) return;
  // Sent before the state machine runs and without the UI test, so a left press over a UI element
  // is reported too.
  if (platform::Input::GetMouseButtonDown(kLeft)) handler->PointerDown(Pointer());
  StepButtons();
  StepWheel();
}

void MouseController::UpdateDelta() {
  const platform::Vector3 pointer = platform::Input::mousePosition();
  mousePositionDelta += pointer - lastMousePosition;
  lastMousePosition = pointer;
}

void MouseController::ResetDelta() {
  lastMousePosition = platform::Input::mousePosition();
  mousePositionDelta = platform::Vector3();
}

void MouseController::StepButtons() {
  const platform::Vector2 pointer = Pointer();
  switch (state) {
    case MouseState::WaitingForPress:
      if (PointerOverSelectedElement()) return;
      // The UI ray cast only for a press: a pointer waiting with no button down costs none.
      if (!EitherDown() || InputController::IsOverUI(pointer)) return;
      if (The::flagManager().IsActiveFlag("TAP_DOWN")) {
        handler->Tap(pointer);
        // Waiting for the release here keeps the button's way up from producing a second tap.
        state = MouseState::WaitingForRelease;
        return;
      }
      canDrag = handler->CanDrag(pointer);
      ResetDelta();
      state = BothDown() ? MouseState::DoublePressed : MouseState::SinglePressed;
      return;

    case MouseState::SinglePressed: {
      if (EitherUp()) {
        handler->Tap(pointer);
        state = MouseState::WaitingForRelease;
        return;
      }
      UpdateDelta();
      const platform::Vector2 delta(mousePositionDelta);
      // The movement counts from the press, not per frame: steps of (2, 0) and (0, 2) add up to
      // length 2.8, below the default threshold of 3, and a further (1, 0) makes (3, 2), length
      // 3.6, which starts the drag. The first Drag then carries the whole (3, 2).
      const bool farEnough = mousePositionDelta.magnitude() >= dragThreshold && canDrag;
      if (EitherDown()) {
        if (farEnough) {
          handler->Drag(pointer, delta, pointer, delta);
          ResetDelta();
          state = MouseState::DoubleDragging;
        } else {
          // The gathered movement is kept, so DoublePressed can turn into a drag on the next frame
          // even if the pointer rests.
          state = MouseState::DoublePressed;
        }
      } else if (farEnough) {
        handler->Drag(pointer, delta);
        ResetDelta();
        state = MouseState::SingleDragging;
      }
      return;
    }

    case MouseState::SingleDragging: {
      if (EitherUp()) {
        handler->DragRelease(pointer);
        state = MouseState::WaitingForRelease;
        return;
      }
      UpdateDelta();
      const platform::Vector2 delta(mousePositionDelta);
      if (!EitherDown()) {
        if (NotZero(mousePositionDelta)) {
          handler->Drag(pointer, delta);
          ResetDelta();
        }
      } else {
        if (NotZero(mousePositionDelta)) {
          handler->Drag(pointer, delta, pointer, delta);
          ResetDelta();
        }
        state = MouseState::DoubleDragging;
      }
      return;
    }

    case MouseState::DoublePressed:
      if (EitherUp()) {
        handler->Tap(pointer, pointer);
        state = MouseState::WaitingForRelease;
        return;
      }
      UpdateDelta();
      // Repeated each frame, so the pivot is the pointer's place when the rotation begins. The
      // movement that starts it is discarded and turns nothing.
      handler->StartRotate(pointer);
      if (NotZero(mousePositionDelta) && canDrag) {
        ResetDelta();
        state = MouseState::DoubleDragging;
      }
      return;

    case MouseState::DoubleDragging:
      if (EitherUp()) {
        handler->DragRelease(pointer, pointer);
        state = MouseState::WaitingForRelease;
        return;
      }
      UpdateDelta();
      if (NotZero(mousePositionDelta)) {
        const float dx = mousePositionDelta.x;
        const float dy = mousePositionDelta.y;
        // The larger axis decides and its sign is flipped: (4, -10) gives 10 degrees, (6, 2) gives
        // -6, and equal lengths use x.
        handler->Rotate(std::fabs(dy) > std::fabs(dx) ? -dy : -dx);
        ResetDelta();
      }
      return;

    case MouseState::WaitingForRelease:
      // One button coming up ends the gesture while the other may still be held; a new press is
      // taken only once both are up.
      if (!EitherHeld()) state = MouseState::WaitingForPress;
      return;
  }
}

void MouseController::StepWheel() {
  const float s = platform::Input::mouseScrollDelta().y;
  if (s == 0.0f) return;
  const platform::Vector2 pointer = Pointer();
  // Two imagined pointers one pixel above and below the real one form the pinch: s = 1 moves the
  // upper by 0.1 and the lower by -0.1, which spreads them, and a negative s draws them together.
  // The release follows at once, so each frame with wheel movement is a complete gesture.
  const platform::Vector2 position1 = pointer + platform::Vector2(0.0f, 1.0f);
  const platform::Vector2 position2 = pointer - platform::Vector2(0.0f, 1.0f);
  if (!handler->CanDrag(position1)) return;
  handler->Drag(position1, platform::Vector2(0.0f, s / 10.0f), position2,
                platform::Vector2(0.0f, -s / 10.0f));
  handler->DragRelease(position1, position2);
}
