#pragma once
// Tweens the colour of its object's UI graphic.

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "presentation/ui/PropertyTween.h"

namespace platform {
class Graphic;
}

namespace Engine {

class TweenColor : public PropertyTween<TweenColor, platform::Color> {
 public:
  ENGINE_TYPE_NAME(TweenColor)

  TweenColor() {
    from = platform::Color::white;
    to = platform::Color::white;
  }

  // White when the object has no graphic.
  platform::Color value() const;
  void SetValue(const platform::Color& color);
  static platform::Color Interpolate(const platform::Color& a, const platform::Color& b, float factor) {
    return platform::Color::Lerp(a, b, factor);
  }

 private:
  platform::Graphic* Target() const;

  mutable platform::Ref<platform::Graphic> graphic_;
};

}  // namespace Engine
