/*
 * Passes gestures from the touch and mouse controllers on to whichever handler is set at that
 * moment. The two controllers see this object as their IInputHandler, so a gesture travels from
 * Update into a controller, back into one of the overrides here, and from there to the handler.
 * Each call locks the weak pointer anew, so a handler swapped in during one gesture receives the
 * next call, even within the same frame.
 */
#include "presentation/input/InputController.h"

#include "data/core/AppService.h"

namespace {

// Holds the handler for the length of the call, so a state that replaces itself from inside a gesture lives
// until the gesture returns.
template <class Call>
void Forward(const std::weak_ptr<IInputHandler>& handler, Call&& call) {
  if (std::shared_ptr<IInputHandler> target = handler.lock()) call(*target);
}

}  // namespace

// Both controllers store this pointer, so the object has to stay at one address while they run; a
// copy or move would leave them reporting to the old one. Their constructors make no gesture
// calls, as this object is still being built.
InputController::InputController(std::weak_ptr<IInputHandler> handler)
    : handler(std::move(handler)), touchController(this), mouseController(this) {}

void InputController::Update() {
  touchController.Update();
  mouseController.Update();
}

bool InputController::IsOverUI(const platform::Vector2& screenPosition) {
  return AppService::IsOverUI(screenPosition);
}

bool InputController::CanDrag(const platform::Vector2& position) {
  // Forward hands back no result, so the handler is locked here; the local shared pointer keeps it
  // alive through the call.
  std::shared_ptr<IInputHandler> target = handler.lock();
  return target != nullptr && target->CanDrag(position);
}

void InputController::PointerDown(const platform::Vector2& screenPosition) {
  Forward(handler, [&](IInputHandler& h) { h.PointerDown(screenPosition); });
}

void InputController::Tap(const platform::Vector2& screenPosition) {
  Forward(handler, [&](IInputHandler& h) { h.Tap(screenPosition); });
}

void InputController::Tap(const platform::Vector2& position1, const platform::Vector2& position2) {
  Forward(handler, [&](IInputHandler& h) { h.Tap(position1, position2); });
}

void InputController::Drag(const platform::Vector2& position, const platform::Vector2& delta) {
  Forward(handler, [&](IInputHandler& h) { h.Drag(position, delta); });
}

void InputController::Drag(const platform::Vector2& position1, const platform::Vector2& delta1,
                           const platform::Vector2& position2, const platform::Vector2& delta2) {
  Forward(handler, [&](IInputHandler& h) { h.Drag(position1, delta1, position2, delta2); });
}

void InputController::DragRelease(const platform::Vector2& position) {
  Forward(handler, [&](IInputHandler& h) { h.DragRelease(position); });
}

void InputController::Rotate(float angle) {
  Forward(handler, [&](IInputHandler& h) { h.Rotate(angle); });
}

void InputController::StartRotate(const platform::Vector2& position) {
  Forward(handler, [&](IInputHandler& h) { h.StartRotate(position); });
}

void InputController::DragRelease(const platform::Vector2& position1, const platform::Vector2& position2) {
  Forward(handler, [&](IInputHandler& h) { h.DragRelease(position1, position2); });
}

void InputController::OnPopup(const std::string& popupType) {
  Forward(handler, [&](IInputHandler& h) { h.OnPopup(popupType); });
}

void InputController::OnPopupClosed(const std::string& popupType) {
  Forward(handler, [&](IInputHandler& h) { h.OnPopupClosed(popupType); });
}
