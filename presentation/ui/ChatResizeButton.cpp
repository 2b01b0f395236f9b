/*
 * Combines pointer events with per-frame polling. Press and release only switch a flag and judge
 * the distance, while Update samples the pointer and reports movement as long as the flag is set.
 * Sampling also goes on while nothing is pressed, which keeps the starting point fresh.
 */
#include "presentation/ui/ChatResizeButton.h"

#include "platform/input/Input.h"

void ChatResizeButton::Init(std::function<void(float)> onUpdatePosition, std::function<void()> onMouseUp) {
  _updatePosition = std::move(onUpdatePosition);
  _onMouseUp = std::move(onMouseUp);
}

void ChatResizeButton::Update() {
  const platform::Vector3 pointer = platform::Input::mousePosition();
  if (!mousePressed) {
    // The first delta after a press is measured from the frame before it.
    mousePosition = {pointer.x, pointer.y};
    return;
  }
  mouseLastPosition = mousePosition;
  mousePosition = {pointer.x, pointer.y};
  // Moving from x = 300 to x = 312 reports 12, and moving left reports a negative number. A
  // pointer held still reports 0 every frame.
  if (_updatePosition) _updatePosition(mousePosition.x - mouseLastPosition.x);
}

bool ChatResizeButton::IsShortPress(const platform::PointerEventData& eventData) {
  return platform::Vector2::Distance(eventData.position, eventData.pressPosition) < kClickDistance;
}

void ChatResizeButton::OnPointerDown(platform::PointerEventData& eventData) {
  platform::Button::OnPointerDown(eventData);
  mousePressed = true;
  pressPosition_ = eventData.position;
}

void ChatResizeButton::OnPointerUp(platform::PointerEventData& eventData) {
  platform::Button::OnPointerUp(eventData);
  // Cleared before the release callback runs, so the callback already sees the handle as released.
  mousePressed = false;
  if (platform::Vector2::Distance(eventData.position, pressPosition_) < kClickDistance && _onMouseUp) _onMouseUp();
}

void ChatResizeButton::OnPointerClick(platform::PointerEventData& eventData) {
  // The limit is exclusive: a release exactly 10 pixels away raises no click.
  if (IsShortPress(eventData)) platform::Button::OnPointerClick(eventData);
}
