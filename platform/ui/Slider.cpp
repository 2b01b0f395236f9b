/*
 * Maps a value to anchor positions along a track and maps the pointer back to a value, for a
 * slider and a scroll bar. On the way in, UpdateDrag turns the screen point into a fraction of the
 * container with ScreenPointToNormalized, undoes the direction and hands the result to Set. Set
 * limits the value, drops it if nothing changed, then updates the visuals before raising
 * onValueChanged, so listeners find the handle already moved. On the way out, UpdateVisuals writes
 * anchors, which makes the handle follow its parent's size without further work.
 */
#include "platform/ui/Slider.h"

#include <array>
#include <cmath>

#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

namespace detail {

bool ScreenPointToNormalized(const RectTransform& rect, const Vector2& screen, Vector2& normalized) {
  Canvas* canvas = rect.gameObject()->GetComponentInParent<Canvas>(true);
  if (canvas == nullptr) return false;
  UiProjection projection;
  if (!UiProjection::For(rect, *canvas, projection)) return false;
  Rect r = rect.rect();
  Vector2 origin, xEnd, yEnd;
  if (!projection.Project(Vector3(r.xMin(), r.yMin(), 0), origin) ||
      !projection.Project(Vector3(r.xMax(), r.yMin(), 0), xEnd) ||
      !projection.Project(Vector3(r.xMin(), r.yMax(), 0), yEnd)) {
    return false;
  }
  // The projected edges serve as axes, and dividing the dot product by the squared length gives
  // the fraction along each, even for a rotated rectangle. For an edge 200 pixels long and a point
  // 50 along it, 50 * 200 / 40000 = 0.25. Points outside give values below 0 or above 1; callers
  // limit them.
  Vector2 ax = xEnd - origin;
  Vector2 ay = yEnd - origin;
  Vector2 d = screen - origin;
  float lx = ax.sqrMagnitude();
  float ly = ay.sqrMagnitude();
  normalized.x = lx > 0.0f ? (d.x * ax.x + d.y * ax.y) / lx : 0.0f;
  normalized.y = ly > 0.0f ? (d.x * ay.x + d.y * ay.y) / ly : 0.0f;
  return true;
}

}  // namespace detail

namespace {

// The rectangle a handle or fill moves in: its parent's.
const RectTransform* Container(const Ref<RectTransform>& first, const Ref<RectTransform>& second) {
  // The first candidate with a rectangle for a parent wins, so a slider measures along its
  // handle's track and falls back to the fill's.
  for (const auto* r : {first.get(), second.get()}) {
    if (r != nullptr && r->parent() != nullptr) {
      if (auto* parent = dynamic_cast<const RectTransform*>(r->parent())) return parent;
    }
  }
  return nullptr;
}

// Changes the anchors along one axis and keeps those across it. Equal lo and hi pin the part to a
// point; different ones stretch it over that span.
void PlaceAlong(RectTransform* rt, bool vertical, float lo, float hi) {
  if (rt == nullptr) return;
  Vector2 min = rt->anchorMin();
  Vector2 max = rt->anchorMax();
  (vertical ? min.y : min.x) = lo;
  (vertical ? max.y : max.x) = hi;
  rt->SetAnchorMin(min);
  rt->SetAnchorMax(max);
}

}  // namespace

float Slider::ClampValue(float value) const {
  float v = Mathf::Clamp(value, minValue_, maxValue_);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::SetMinValue(float min) {
  if (minValue_ == min) return;
  minValue_ = min;
  Set(value_, true);
  // Needed even when the value stays the same, since its share of the range moves: 5 in 0..10 sits
  // at 0.5, but at 0.25 in 0..20.
  UpdateVisuals();
}

void Slider::SetMaxValue(float max) {
  if (maxValue_ == max) return;
  maxValue_ = max;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (wholeNumbers_ == whole) return;
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
  float v = ClampValue(value);
  // Compared after limiting, so dragging on past an end raises no further events.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // An empty range has no meaningful fraction, so it reads as the start.
  if (maxValue_ == minValue_) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(Mathf::Lerp(minValue_, maxValue_, normalized));
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool flip = reversed();
  if (RectTransform* fill = fillRect.get()) {
    if (flip) {
      PlaceAlong(fill, vertical(), 1.0f - n, 1.0f);
    } else {
      PlaceAlong(fill, vertical(), 0.0f, n);
    }
  }
  float at = flip ? 1.0f - n : n;
  PlaceAlong(handleRect.get(), vertical(), at, at);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);
  // Set returns early when the value is already valid, so the parts are placed here in any case.
  UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  const RectTransform* container = Container(handleRect, fillRect);
  if (container == nullptr) container = dynamic_cast<const RectTransform*>(transform());
  Vector2 n;
  if (container == nullptr || !detail::ScreenPointToNormalized(*container, eventData.position, n)) return;
  float t = Mathf::Clamp01(vertical() ? n.y : n.x);
  SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  // The base returns early on the same conditions, but that doesn't stop this override, so they
  // are tested again.
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Scrollbar::SetSize(float size) {
  size_ = Mathf::Clamp01(size);
  UpdateVisuals();
}

void Scrollbar::Set(float value, bool notify) {
  float v = Mathf::Clamp01(value);
  // With 5 steps there are 4 intervals: 0.6 becomes round(2.4) / 4 = 0.5. Fewer than 2 steps skip
  // this, which also avoids dividing by zero.
  if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
  // The handle travels only over what its size leaves free: value 0.25 and size 0.2 give 0.2..0.4,
  // or 0.6..0.8 when reversed.
  float start = value_ * (1.0f - size_);
  if (reversed()) start = 1.0f - size_ - start;
  PlaceAlong(handleRect.get(), vertical(), start, start + size_);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
  const RectTransform* container = Container(handleRect, handleRect);
  Vector2 n;
  if (container == nullptr || !detail::ScreenPointToNormalized(*container, eventData.position, n)) return;
  float t = (vertical() ? n.y : n.x) - (vertical() ? grabOffset_.y : grabOffset_.x);
  float range = 1.0f - size_;
  // The inverse of UpdateVisuals with the pointer at the handle's centre: 0.3 with size 0.2 gives
  // (0.3 - 0.1) / 0.8 = 0.25. A handle filling the bar has no travel, hence the test.
  float v = range > 0.0f ? (t - size_ * 0.5f) / range : 0.0f;
  SetValue(reversed() ? 1.0f - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  grabOffset_ = Vector2();
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(eventData);
}

}  // namespace platform
