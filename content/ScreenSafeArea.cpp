/*
 * Maps the canvas layout into the safe area in two steps: it enlarges the scaler's reference
 * resolution, then moves the anchors of the canvas's direct children. Both start from remembered
 * design values, not from what the last pass wrote, so Apply can run repeatedly without the shifts
 * adding up.
 */
#include "content/ScreenSafeArea.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"

// On a screen 2000 wide with a safe area from x = 100 and 1800 wide, fraction 0 becomes 0.05 and
// fraction 1 becomes 0.95.
platform::Vector2 ScreenSafeArea::InSafeArea(platform::Vector2 fraction, const platform::Rect& safeArea, float width,
                                             float height) {
  // A screen without size would divide by zero, so the fraction stays as it is.
  if (width <= 0.0f || height <= 0.0f) return fraction;
  return {(safeArea.x + fraction.x * safeArea.width) / width, (safeArea.y + fraction.y * safeArea.height) / height};
}

void ScreenSafeArea::Start() {
  BaseBehaviour::Start();
  Apply();
}

void ScreenSafeArea::LateUpdate() {
  // Only the screen is compared, so a child added later is placed at the next screen change, or
  // when Apply is called directly.
  if (platform::Screen::width() != appliedWidth_ || platform::Screen::height() != appliedHeight_ ||
      platform::Screen::safeArea() != appliedArea_)
    Apply();
}

void ScreenSafeArea::Apply() {
  appliedWidth_ = platform::Screen::width();
  appliedHeight_ = platform::Screen::height();
  appliedArea_ = platform::Screen::safeArea();
  const float width = static_cast<float>(appliedWidth_);
  const float height = static_cast<float>(appliedHeight_);
  if (auto* scaler = gameObject()->GetComponent<platform::CanvasScaler>()) {
    // Read once, because the reference resolution is overwritten below; a second read would scale
    // an already scaled value.
    if (!scalerRead_) {
      designedResolution_ = scaler->referenceResolution;
      scalerRead_ = true;
    }
    // The layout's size fits the safe area: the screen then counts that much more.
    platform::Vector2 resolution = designedResolution_;
    if (appliedArea_.width > 0.0f && appliedArea_.height > 0.0f) {
      // With 2000 / 1800, a designed width of 1800 becomes 2000, of which the safe area's share is
      // 1800 again.
      resolution.x *= width / appliedArea_.width;
      resolution.y *= height / appliedArea_.height;
    }
    if (scaler->referenceResolution != resolution) scaler->referenceResolution = resolution;
  }
  for (const auto& child : gameObject()->childObjects()) {
    auto* rect = dynamic_cast<platform::RectTransform*>(child->transform());
    if (rect == nullptr) continue;
    auto found = designed_.find(child->GetInstanceID());
    if (found == designed_.end()) {
      const Anchors designed{rect->anchorMin(), rect->anchorMax()};
      // A layer over the whole screen keeps it.
      if (designed.min.x <= 0.0f && designed.min.y <= 0.0f && designed.max.x >= 1.0f && designed.max.y >= 1.0f &&
          child->GetComponent<SafeAreaLayer>() == nullptr)
        continue;
      found = designed_.emplace(child->GetInstanceID(), designed).first;
    }
    const platform::Vector2 min = InSafeArea(found->second.min, appliedArea_, width, height);
    const platform::Vector2 max = InSafeArea(found->second.max, appliedArea_, width, height);
    if (rect->anchorMin() != min) rect->SetAnchorMin(min);
    if (rect->anchorMax() != max) rect->SetAnchorMax(max);
  }
}
