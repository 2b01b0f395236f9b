#pragma once
// Tweens the alpha of its object's canvas group, or, without one, of its graphic's colour.

#include "platform/core/Object.h"
#include "presentation/ui/PropertyTween.h"

namespace platform {
class CanvasGroup;
class Graphic;
}  // namespace platform

namespace Engine {

class TweenAlpha : public PropertyTween<TweenAlpha, float> {
 public:
  ENGINE_TYPE_NAME(TweenAlpha)

  TweenAlpha() {
    from = 1.0f;
    to = 1.0f;
  }

  // 1 when the object has neither a canvas group nor a graphic.
  float value() const;
  void SetValue(const float& alpha);
  static float Interpolate(const float& a, const float& b, float factor);

 private:
  void Find() const;

  mutable platform::Ref<platform::CanvasGroup> group_;
  mutable platform::Ref<platform::Graphic> graphic_;
};

}  // namespace Engine
