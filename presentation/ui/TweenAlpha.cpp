/*
 * Reads and writes alpha through the component that Find settles on, preferring the canvas group
 * to the graphic.
 */
#include "presentation/ui/TweenAlpha.h"

#include "platform/math/Mathf.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Graphic.h"

namespace Engine {

void TweenAlpha::Find() const {
  // A found component is kept. While there is neither, each call searches again, so one added
  // later is picked up.
  if (group_ || graphic_) return;
  group_ = GetComponent<platform::CanvasGroup>();
  if (!group_) graphic_ = GetComponent<platform::Graphic>();
}

float TweenAlpha::value() const {
  Find();
  if (group_) return group_->alpha;
  if (graphic_) return graphic_->color.a;
  return 1.0f;
}

void TweenAlpha::SetValue(const float& alpha) {
  Find();
  if (group_) {
    group_->alpha = alpha;
  } else if (graphic_) {
    graphic_->color.a = alpha;
  }
}

float TweenAlpha::Interpolate(const float& a, const float& b, float factor) {
  return platform::Mathf::Lerp(a, b, factor);
}

}  // namespace Engine
