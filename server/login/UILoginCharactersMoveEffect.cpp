/*
 * Eases a login figure from an offset start to the position it had in Awake. Awake must read that
 * position before Move first changes it; Update then spends the delay and slides.
 */
#include "server/login/UILoginCharactersMoveEffect.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/RectTransform.h"

void UILoginCharactersMoveEffect::Awake() {
  BaseBehaviour::Awake();
  platform::RectTransform* rect = rectTransform();
  if (rect == nullptr) return;
  _apTo = rect->anchoredPosition();
  _apFrom = _apTo + _startOffset;
}

void UILoginCharactersMoveEffect::OnEnable() {
  BaseBehaviour::OnEnable();
  if (_moveWhenEnabled) Move();
}

void UILoginCharactersMoveEffect::Move() {
  if (platform::RectTransform* rect = rectTransform()) rect->SetAnchoredPosition(_apFrom);
  _delayCurrent = _delay;
}

void UILoginCharactersMoveEffect::Update() {
  if (_delayCurrent > 0.0f) {
    _delayCurrent -= platform::Time::deltaTime();
    return;
  }
  platform::RectTransform* rect = rectTransform();
  if (rect == nullptr) return;
  // With speed 2 and a frame of 0.05 s the share is 0.1, so 100 units left become 90.
  float share = platform::Mathf::Clamp01(platform::Time::deltaTime() * _speed);
  rect->SetAnchoredPosition(platform::Vector2::Lerp(rect->anchoredPosition(), _apTo, share));
}
