#pragma once
// The scene's GUI settings: the templates and switches the popups and screens of a scene take. Stand-in:
// the preload screen's template only, and no instance yet (GetInstance answers none), so the loading screen
// falls back to the plain scene loader.

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"
#include "presentation/ui/UITweener.h"

class GuiSettings : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(GuiSettings)

  // The loading screen copied when a load begins and no screen exists; unset by default.
  platform::Template preloadScreenTemplate;

  static GuiSettings* GetInstance() { return nullptr; }

  // The buttons' bounce-in and breathing (ButtonScaling): both off in this client.
  static bool HasButtonStartBounceAnimation() { return buttonStartBounce_; }
  static bool UpdateButtonScale() { return updateButtonScale_; }
  static void SetButtonAnimationsForTesting(bool bounce, bool breathe) {
    buttonStartBounce_ = bounce;
    updateButtonScale_ = breathe;
  }

  // Sets the tween's easing; the bubbling easings also drop the tween's curve, which would hold their
  // overshoot at the end value.
  static void SetEaseMethod(Engine::UITweener* tween, Engine::UITweener::Method method) {
    if (tween == nullptr) return;
    tween->method = method;
    if (method == Engine::UITweener::Method::BubblingIn || method == Engine::UITweener::Method::BubblingOut)
      tween->animationCurve = nullptr;
  }

 private:
  static inline bool buttonStartBounce_ = false;
  static inline bool updateButtonScale_ = false;
};
