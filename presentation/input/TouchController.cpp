/*
 * Follows two fingers and turns their phases into taps, drags and rotations for the handler.
 * Update first refreshes both trackers, then picks which finger leads and hands the pair to Step,
 * which moves the state machine on. Step therefore sees positions and phases of the same frame for
 * both fingers. The trackers keep their last position after a lift, and that is where taps and
 * releases are reported.
 */
#include "presentation/input/TouchController.h"

#include "foundation/core/The.h"
#include "platform/Log.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "presentation/input/IInputHandler.h"
#include "presentation/input/InputController.h"
#include "server/FlagManager.h"

float TouchController::threshold = 0.0f;

namespace {

using Phase = TouchController::FingerTouch::Phase;

bool TapDown() {
  return The::flagManager().IsActiveFlag("TAP_DOWN");
}

// Whether the platform reports the finger in this frame (the frame it lifts included).
bool Reported(int fingerId) {
  for (const platform::Touch& touch : platform::Input::touches()) {
    if (touch.fingerId == fingerId) return true;
  }
  return false;
}

}  // namespace

void TouchController::FingerTouch::Update() {
  const std::vector<platform::Touch>& touches = platform::Input::touches();
  const platform::Touch* touch = nullptr;
  for (const platform::Touch& candidate : touches) {
    if (candidate.fingerId == fingerId) {
      touch = &candidate;
      break;
    }
  }
  if (touch == nullptr) {
    phase = Phase::Ended;
    return;
  }
  // Saved before the new position overwrites it, since Step measures rotation between the two.
  lastPosition = position;
  position = touch->position;
  deltaPosition = touch->deltaPosition;
  switch (touch->phase) {
    case platform::TouchPhase::Began:
      controller->handler->PointerDown(touch->position);
      phase = Phase::Began;
      break;
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Canceled:
      phase = Phase::Ended;
      break;
    default:
      // The squared movement is compared: with a threshold of 25 a step of (3, 4) gives 25 and is
      // still Stationary, while (4, 4) gives 32 and is Moved.
      phase = deltaPosition.sqrMagnitude() > threshold || phase == Phase::Moved ? Phase::Moved
                                                                                : Phase::Stationary;
      break;
  }
}

TouchController::TouchController(IInputHandler* handler) {
  if (handler == nullptr) {
    platform::Log::Error("Handler may not be null");
    return;
  }
  this->handler = handler;
  touch1 = std::make_unique<FingerTouch>(this, 0);
  touch2 = std::make_unique<FingerTouch>(this, 1);
  platform::Input::SetSimulateMouseWithTouches(false);
  // A screen of 320 dpi gives 320 * 25 / 160 = 50, so a finger must cover a little over 7 pixels
  // in one frame.
  threshold = platform::Screen::dpi() * DefaultThreshold / 160.0f;
}

void TouchController::Update() {
  if (handler == nullptr) return;
  touch1->Update();
  touch2->Update();
  // The second finger leads while the first is not down, also in the frame it lifts after the first had
  // gone: the release is then its own, not at the first finger's old place.
  const bool secondLiftsLast =
      touch2->Is(Phase::Ended) && Reported(touch2->fingerId) && !Reported(touch1->fingerId);
  // A first finger that has just begun also yields the lead to a second one already down, so that
  // Step sees the newcomer as the other finger and joins it to the running gesture.
  const bool swap = ((touch2->Is(Phase::Moved) || touch2->Is(Phase::Stationary)) &&
                     (touch1->Is(Phase::Ended) || touch1->Is(Phase::Began))) ||
                    secondLiftsLast;
  if (swap) {
    Step(*touch2, *touch1);
  } else {
    Step(*touch1, *touch2);
  }
}

void TouchController::Step(FingerTouch& current, FingerTouch& other) {
  switch (state) {
    case InputState::WaitingForTouch:
      // Only the first finger can open a press, whichever finger leads. A second one counts from
      // the start if it begins in the same frame; otherwise SingleTouch or SingleTouchDrag takes
      // it in later.
      if (!touch1->Is(Phase::Began) || InputController::IsOverUI(touch1->position)) return;
      if (TapDown()) {
        handler->Tap(touch1->position);
        state = InputState::WaitingForRelease;
        return;
      }
      canDrag = handler->CanDrag(touch1->position);
      state = touch2->Is(Phase::Began) ? InputState::DoubleTouch : InputState::SingleTouch;
      return;

    case InputState::SingleTouch:
      if (current.Is(Phase::Ended)) {
        handler->Tap(current.position);
        state = InputState::WaitingForRelease;
      } else if (!other.Is(Phase::Began)) {
        if (current.Is(Phase::Moved) && canDrag) {
          handler->Drag(current.position, current.deltaPosition);
          state = InputState::SingleTouchDrag;
        }
      } else if (current.Is(Phase::Moved) && canDrag) {
        handler->Drag(current.position, current.deltaPosition, other.position, other.deltaPosition);
        state = InputState::DoubleTouchDrag;
      } else {
        state = InputState::DoubleTouch;
      }
      return;

    case InputState::SingleTouchDrag:
      if (current.Is(Phase::Ended)) {
        handler->DragRelease(current.position);
        state = InputState::WaitingForRelease;
      } else if (!other.Is(Phase::Began)) {
        // Moved persists until the lift, so Drag keeps coming each frame, also with a zero delta.
        if (current.Is(Phase::Moved)) handler->Drag(current.position, current.deltaPosition);
      } else {
        // A one-finger drag that a second finger joins goes on as a two-finger drag, with no release.
        if (current.Is(Phase::Moved)) {
          handler->Drag(current.position, current.deltaPosition, other.position, other.deltaPosition);
        }
        state = InputState::DoubleTouchDrag;
      }
      return;

    case InputState::DoubleTouch:
      // The pivot is renewed each frame until dragging starts: fingers at (100, 200) and (300,
      // 400) give (200, 300).
      handler->StartRotate((current.position + other.position) * 0.5f);
      if (current.Is(Phase::Ended) || other.Is(Phase::Ended)) {
        handler->Tap(current.position, other.position);
        state = InputState::WaitingForRelease;
      } else if ((current.Is(Phase::Moved) || other.Is(Phase::Moved)) && canDrag) {
        state = InputState::DoubleTouchDrag;
      }
      return;

    case InputState::DoubleTouchDrag: {
      const bool currentEnded = current.Is(Phase::Ended);
      const bool otherEnded = other.Is(Phase::Ended);
      if (!currentEnded && !otherEnded) {
        if (current.Is(Phase::Moved) || other.Is(Phase::Moved)) {
          // The line between the fingers is compared with that of the previous frame: from (100,
          // 0) to (0, 100) it has turned by 90 degrees. Moving both fingers alike gives 0, which
          // leaves a plain pan to the Drag call.
          const float angle = platform::Vector2::SignedAngle(current.lastPosition - other.lastPosition,
                                                             current.position - other.position);
          handler->Rotate(angle);
          handler->Drag(current.position, current.deltaPosition, other.position, other.deltaPosition);
        }
      } else if (currentEnded && otherEnded) {
        handler->DragRelease(current.position, other.position);
        state = InputState::WaitingForRelease;
      } else {
        handler->DragRelease(currentEnded ? current.position : other.position);
        // The finger left on the screen goes on as a single press; if it is already Moved and
        // dragging is allowed, it drags again from the next frame.
        state = InputState::SingleTouch;
      }
      return;
    }

    case InputState::WaitingForRelease:
      if (platform::Input::touchCount() == 0) state = InputState::WaitingForTouch;
      return;
  }
}
