/*
 * Measures what an element visibly draws and works out the move that brings it into the free part
 * of the canvas. The bounding box and the canvas edges are compared in world units, with the bar
 * insets converted to match, and the result is converted back to canvas units. KeepInsideCanvas
 * applies that result to the element's current position, so it must run after the element has been
 * placed.
 */
#include "presentation/ui/KeepOnScreen.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"

namespace {

// How far [low, high] must move to lie inside [min, max]; the low edge wins when it cannot fit.
float Shift(float low, float high, float min, float max) {
  if (low < min) return min - low;
  // Fitting [8, 14] into [0, 10] gives max(-4, -8) = -4. The oversized [2, 15] gives max(-5, -2) =
  // -2, which puts the low edge on 0 and lets the high edge stick out at 13.
  if (high > max) return std::max(max - high, min - low);
  return 0.0f;
}

}  // namespace

MarkerArea::Insets MarkerArea::InsetsFor(const platform::RectTransform& canvas) {
  Insets insets;
  const MarkerArea* area = canvas.gameObject()->GetComponent<MarkerArea>();
  if (area == nullptr || !area->enabled()) return insets;
  const platform::Rect size = canvas.rect();
  // Opposite insets are accepted or dropped as a pair: 60 and 50 on a height of 100 leave no room,
  // so both stay 0. The horizontal pair is judged separately.
  if (area->top + area->bottom < size.height) {
    insets.top = std::max(0.0f, area->top);
    insets.bottom = std::max(0.0f, area->bottom);
  }
  if (area->left + area->right < size.width) {
    insets.left = std::max(0.0f, area->left);
    insets.right = std::max(0.0f, area->right);
  }
  return insets;
}

platform::Vector2 ShiftIntoCanvas(const platform::RectTransform& canvas, const platform::RectTransform& element) {
  if (!element.gameObject()->activeInHierarchy()) return {0.0f, 0.0f};
  constexpr float kInf = std::numeric_limits<float>::infinity();
  float xMin = kInf, yMin = kInf, xMax = -kInf, yMax = -kInf;
  std::array<platform::Vector3, 4> corners;
  for (platform::Graphic* graphic : element.gameObject()->GetComponentsInChildren<platform::Graphic>()) {
    // Nearly transparent graphics are left out, so an invisible area cannot push the element
    // about.
    if (!graphic->enabled() || graphic->color.a <= 0.05f) continue;
    const platform::RectTransform* rect = graphic->rectTransform();
    if (rect == nullptr) continue;
    rect->GetWorldCorners(corners);
    for (const auto& corner : corners) {
      xMin = std::min(xMin, corner.x), xMax = std::max(xMax, corner.x);
      yMin = std::min(yMin, corner.y), yMax = std::max(yMax, corner.y);
    }
  }
  // With no visible graphic the bounds are still the inverted infinities, which must not reach the
  // arithmetic below.
  if (xMin > xMax) return {0.0f, 0.0f};
  canvas.GetWorldCorners(corners);
  // Corners 0 and 2 lie diagonally opposite, so the two of them span the whole rectangle.
  float left = std::min(corners[0].x, corners[2].x), right = std::max(corners[0].x, corners[2].x);
  float bottom = std::min(corners[0].y, corners[2].y), top = std::max(corners[0].y, corners[2].y);
  const platform::Rect size = canvas.rect();
  // Canvas units per world unit: a canvas 1920 wide spanning 19.2 world units gives 100, and an
  // inset of 50 becomes 0.5. A span of zero falls back to 1 to avoid dividing by it.
  const float unitX = right > left ? size.width / (right - left) : 1.0f;
  const float unitY = top > bottom ? size.height / (top - bottom) : 1.0f;
  // The bars' insets are canvas units; the corners are world units.
  const MarkerArea::Insets insets = MarkerArea::InsetsFor(canvas);
  top -= insets.top / unitY;
  bottom += insets.bottom / unitY;
  left += insets.left / unitX;
  right -= insets.right / unitX;
  // The top edge wins over the bottom one: that is where a menu's title stands.
  const float dy = -Shift(-yMax, -yMin, -top, -bottom);
  // Negating y makes the top the low edge that Shift favours: [2, 15] in [0, 10] gives dy = -5,
  // which brings the top to 10.
  return {Shift(xMin, xMax, left, right) * unitX, dy * unitY};
}

void KeepInsideCanvas(const platform::RectTransform& canvas, platform::RectTransform& element) {
  const platform::Vector2 shift = ShiftIntoCanvas(canvas, element);
  // An element that already fits is not written to at all.
  if (shift.x == 0.0f && shift.y == 0.0f) return;
  const platform::Vector2 at = element.anchoredPosition();
  element.SetAnchoredPosition({at.x + shift.x, at.y + shift.y});
}
