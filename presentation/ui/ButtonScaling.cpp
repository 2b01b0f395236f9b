/*
 * Combines two scale effects that do not overwrite each other: the bounce-in scales the button
 * itself, while the breathing scales a holder inserted above it. The static counters are shared by
 * all buttons and spread out their start times and phases. Breathing waits until `started` is set,
 * either directly on enable or by the end of the bounce.
 */
#include "presentation/ui/ButtonScaling.h"

#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/RectTransform.h"
#include "presentation/gui/GuiSettings.h"
#include "presentation/ui/TweenScale.h"

namespace Engine {

void ButtonScaling::ResetDelay() {
  delay = 0;
  buttonCount = 0;
}

void ButtonScaling::OnEnable() {
  if (GuiSettings::HasButtonStartBounceAnimation()) {
    StartButtonAnimation();
  } else {
    started = true;
  }
}

void ButtonScaling::StartButtonAnimation() {
  // Zero is set at once so that a button waiting for its delay does not show at full size first.
  transform()->SetLocalScale(platform::Vector3::zero);
  TweenScale* tween = TweenScale::Begin(gameObject(), 0.8f, platform::Vector3::one);
  if (tween == nullptr) return;
  tween->from = platform::Vector3::zero;
  // Successive buttons wait 0, 0.07, 0.14, 0.21 and 0.28 s, after which the counter wraps to 0.
  tween->delay = static_cast<float>(delay) * 0.07f;
  delay += 1;
  buttonCount += 1;
  if (delay > 4) delay = 0;
  GuiSettings::SetEaseMethod(tween, UITweener::Method::BounceIn);
  platform::Ref<ButtonScaling> self(this);
  tween->AddOnFinished(
      [self] {
        if (self) self->End();
      },
      true);
  tweenScale = tween;
  // Serves as a phase offset in radians: the first button gets 1, the second 2, so neighbours do
  // not breathe in step.
  creationTime = static_cast<float>(buttonCount);
}

void ButtonScaling::Start() {
  // The first breathing step adds all the time since this moment, including any wait for the
  // bounce to end.
  lastRealTime = platform::Time::realtimeSinceStartup();
  // Without the setting no holder is made, and the empty parentScaleObject keeps Update idle.
  if (!GuiSettings::UpdateButtonScale()) return;
  platform::Transform* button = transform();
  // Under a UI parent the holder is a rectangle over the whole parent, so the button keeps its layout.
  auto* buttonRect = dynamic_cast<platform::RectTransform*>(button);
  std::string holderName = gameObject()->name() + "_parentScale";
  platform::GameObject* holder = buttonRect != nullptr ? platform::GameObject::Create<platform::RectTransform>(holderName)
                                                       : platform::GameObject::Create(holderName);
  platform::Transform* between = holder->transform();
  if (auto* rect = dynamic_cast<platform::RectTransform*>(between)) {
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
  }
  between->SetParent(button->parent(), false);
  // The holder takes over the button's place among its siblings, so the index must be read before
  // the button moves under it.
  between->SetSiblingIndex(button->GetSiblingIndex());
  between->SetLocalScale(platform::Vector3::one);
  between->SetLocalPosition(platform::Vector3::zero);
  button->SetParent(between, true);
  parentScaleObject = between;
}

void ButtonScaling::UpdatePercentage() {
  const float now = platform::Time::realtimeSinceStartup();
  runningTime += now - lastRealTime;
  lastRealTime = now;
}

void ButtonScaling::Update() {
  if (!started || !parentScaleObject) return;
  UpdatePercentage();
  // At 6 radians per second one breath takes about 1.05 s.
  const float t = 6.0f * runningTime + creationTime;
  // Sine and cosine are mapped from -1..1 to 0..1, then to a scale of 1..1.01. Being a quarter
  // cycle apart, width and height peak at different times: at t = 0 the width is 1.005 and the
  // height 1.01.
  parentScaleObject->SetLocalScale({platform::Mathf::Lerp(1.0f, 1.01f, (std::sin(t) + 1.0f) * 0.5f),
                                    platform::Mathf::Lerp(1.0f, 1.01f, (std::cos(t) + 1.0f) * 0.5f), 1.0f});
}

}  // namespace Engine
