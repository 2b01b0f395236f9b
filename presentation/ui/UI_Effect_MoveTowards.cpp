/*
 * Slides a UI element by rewriting its anchored position frame by frame. Play snaps it to the
 * start and raises `_isPlaying`; Update then steps it toward the destination and lowers the flag
 * on arrival. Without a RectTransform neither does anything.
 */
#include "presentation/ui/UI_Effect_MoveTowards.h"

#include "platform/core/Time.h"
#include "platform/render/RectTransform.h"

platform::Vector2 UI_Effect_MoveTowards::WithAxesOf(const platform::Vector2& point) {
  platform::RectTransform* rect = rectTransform();
  // The live position is the base, so an axis left out adds no distance: at (30, 0) with only `_y`
  // set, the point (5, 100) gives (30, 100).
  platform::Vector2 position = rect != nullptr ? rect->anchoredPosition() : platform::Vector2{};
  if (_x) position.x = point.x;
  if (_y) position.y = point.y;
  return position;
}

platform::Vector2 UI_Effect_MoveTowards::StartPos() {
  return WithAxesOf(_a);
}

platform::Vector2 UI_Effect_MoveTowards::DestinationPos() {
  return WithAxesOf(_b);
}

void UI_Effect_MoveTowards::Play() {
  platform::RectTransform* rect = rectTransform();
  if (rect == nullptr) return;
  rect->SetAnchoredPosition(StartPos());
  _isPlaying = true;
}

void UI_Effect_MoveTowards::OnEnable() {
  BaseBehaviour::OnEnable();
  if (_playWhenEnabled) Play();
}

void UI_Effect_MoveTowards::Update() {
  if (!_isPlaying) return;
  platform::RectTransform* rect = rectTransform();
  if (rect == nullptr) return;
  const platform::Vector2 destination = DestinationPos();
  const platform::Vector2 position =
      platform::Vector2::MoveTowards(rect->anchoredPosition(), destination, platform::Time::deltaTime() * _speed);
  rect->SetAnchoredPosition(position);
  if (position == destination) _isPlaying = false;
}
