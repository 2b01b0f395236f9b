#pragma once
// The shape every property tween shares: a start value `from`, an end value `to`, and the property itself as
// `value`. Each step sets value to the interpolation between from and to at the eased factor. Begin(object,
// duration, to) starts the kind's tween from the property's current value.
//
// Derived supplies `V value() const`, `void SetValue(const V&)` and `static V Interpolate(const V& from,
// const V& to, float factor)`. Quantities bounded to 0..1 (alpha, colour, volume) clamp the factor; places,
// angles, scales and camera sizes follow it beyond, so an overshooting easing overshoots on screen.

#include "presentation/ui/UITweener.h"

namespace Engine {

template <class Derived, class V>
class PropertyTween : public UITweener {
 public:
  V from{};
  V to{};

  static Derived* Begin(platform::GameObject* object, float duration, const V& target) {
    return UITweener::Begin<Derived>(object, duration, [&target](Derived& tween) {
      tween.from = tween.value();
      tween.to = target;
    });
  }

  void SetStartToCurrentValue() override { from = self().value(); }
  void SetEndToCurrentValue() override { to = self().value(); }

 protected:
  void OnUpdate(float factor, bool /*isFinished*/) override {
    self().SetValue(Derived::Interpolate(from, to, factor));
  }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace Engine
