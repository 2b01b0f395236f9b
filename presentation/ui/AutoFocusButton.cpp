/*
 * Gives an object a delayed, endless pulse. Set attaches the component, Awake chooses the object
 * to pulse, and Start arms a timer whose callback sets up the scale tween. The tween is a separate
 * component on the pulsing object, so it has to be removed separately.
 */
#include "presentation/ui/AutoFocusButton.h"

#include "foundation/core/Logger.h"
#include "presentation/ui/UIUtils.h"
#include "platform/ui/Selectable.h"
#include "presentation/ui/TweenScale.h"

namespace Engine {

AutoFocusButton* AutoFocusButton::Set(platform::GameObject* object) {
  if (object == nullptr) return nullptr;
  const auto* button = object->GetComponent<platform::Button>();
  // Only a button that cannot be used is turned away; an object without any button passes and can
  // pulse as well.
  if (button != nullptr && (!button->isActiveAndEnabled() || !button->interactable())) {
    Logger::Log("Autofocus button is not enableeeed");
    return nullptr;
  }
  if (auto* existing = object->GetComponent<AutoFocusButton>()) return existing;
  return object->AddComponent<AutoFocusButton>();
}

void AutoFocusButton::Awake() {
  currentUIButton = GetComponent<platform::Button>();
  if (currentUIButton) autoFocusButton = currentUIButton->gameObject();
  if (!autoFocusButton) autoFocusButton = gameObject();
}

void AutoFocusButton::Start() {
  StartAnimation();
}

void AutoFocusButton::StartAnimation() {
  // The timer may outlast the component, so the callback holds a checked reference instead of a
  // bare this.
  platform::Ref<AutoFocusButton> self(this);
  UIUtils::SetTimeout(
      [self] {
        if (self) self->StartScaleTweening();
      },
      kDelayMilliseconds, "AutoFocusButton", true, false);
}

void AutoFocusButton::StartScaleTweening() {
  if (destroyed() || !autoFocusButton) return;
  platform::GameObject* pulsing = autoFocusButton.get();
  const auto* running = pulsing->GetComponent<TweenScale>();
  // An enabled tween may be caught halfway, so its target counts as the resting scale: a button at
  // 0.6 on its way to 1 gives a base of 1. This has to be read before Begin sets up the new tween.
  const platform::Vector3 base =
      running != nullptr && running->enabled() ? running->to : pulsing->transform()->localScale();
  TweenScale* tween = TweenScale::Begin(pulsing, 1.0f, {1.1f, 1.1f, 1.1f});
  if (tween == nullptr) return;
  pulsing->transform()->SetLocalScale(base);
  tween->from = base;
  tween->method = UITweener::Method::BounceOut;
  tween->style = UITweener::Style::PingPong;
  tween->delay = 0.0f;
  tweenScale = tween;
}

void AutoFocusButton::RestartAnimation() {
  Logger::Log("Restart autofocus animation!");
  StartAnimation();
}

void AutoFocusButton::RemoveAutofocus() {
  // Destroying this component alone would leave the tween pulsing.
  if (tweenScale) platform::Object::Destroy(tweenScale.get());
  platform::Object::Destroy(this);
}

}  // namespace Engine
