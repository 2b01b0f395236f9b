#pragma once
// Draws the eye to a popup's main button: five seconds (real time) after it starts, the button pulses
// between its own scale and 1.1 for as long as the component lives.

#include "foundation/core/TypeName.h"
#include "platform/core/GameObject.h"

namespace platform {
class Button;
}

namespace Engine {

class TweenScale;

class AutoFocusButton : public platform::Component, public TypedObject {
 public:
  ENGINE_TYPE_NAME(AutoFocusButton)

  // The real time before the pulse starts.
  static constexpr int kDelayMilliseconds = 5000;

  platform::Ref<platform::GameObject> autoFocusButton;  // the object that pulses
  bool currentBot = false;
  platform::Ref<platform::Button> currentUIButton;
  platform::Ref<TweenScale> tweenScale;

  // The object's auto-focus component (added when missing); none for no object, or (logged) for a button
  // that is inactive, disabled or not interactable.
  static AutoFocusButton* Set(platform::GameObject* object);

  void StartAnimation();
  void StartScaleTweening();
  void RestartAnimation();
  // Stops the pulse and removes this component.
  void RemoveAutofocus();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace Engine
