/*
 * Moves a content rectangle behind a view rectangle and keeps up to two scroll bars in step with
 * it. Drags, the wheel and position setters all become a delta in the view's local units, which
 * MoveContent adds to the content's anchored position. No scroll position is stored: Bounds
 * measures both rectangles afresh at each use. LateUpdate compares them with the last pair it saw
 * and is the one place that raises onValueChanged, so several moves in a frame give one event. A
 * bar's own event comes back in through the listeners that ListenToScrollbars adds.
 */
#include "platform/ui/ScrollRect.h"

#include <array>

#include "platform/render/RectTransform.h"
#include "platform/ui/Slider.h"

namespace platform {

const RectTransform* ScrollRect::View() const {
  if (viewport) return viewport.get();
  return dynamic_cast<const RectTransform*>(transform());
}

bool ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
  const RectTransform* view = View();
  const RectTransform* c = content.get();
  // Callers leave everything as it is on false, so a missing content or view turns scrolling off
  // without an error.
  if (view == nullptr || c == nullptr) return false;
  viewBounds = view->rect();
  std::array<Vector3, 4> corners;
  c->GetWorldCorners(corners);
  Vector3 lo = view->InverseTransformPoint(corners[0]);
  Vector3 hi = view->InverseTransformPoint(corners[2]);
  // Sorting the two corners keeps width and height from going negative when the content is
  // mirrored against the view.
  contentBounds = Rect::MinMaxRect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                                   std::max(lo.y, hi.y));
  return true;
}

Vector2 ScrollRect::normalizedPosition() const {
  Rect c, v;
  if (!Bounds(c, v)) return {};
  auto axis = [](float contentMin, float contentSize, float viewMin, float viewSize) {
    float range = contentSize - viewSize;
    if (range <= 0.0f) return 0.0f;
    // With content 300 wide starting at -50 and a view 100 wide starting at 0, the range is 200
    // and the result 50 / 200 = 0.25.
    return (viewMin - contentMin) / range;
  };
  return {axis(c.xMin(), c.width, v.xMin(), v.width), axis(c.yMin(), c.height, v.yMin(), v.height)};
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
  Rect c, v;
  if (!Bounds(c, v)) return;
  Vector2 delta;
  float rangeX = c.width - v.width;
  float rangeY = c.height - v.height;
  // The inverse of normalizedPosition: 0.25 of a range of 200 puts the content's min edge 50 below
  // the view's, and the delta is the way there from the present edge.
  if (rangeX > 0.0f) delta.x = (v.xMin() - Mathf::Clamp01(position.x) * rangeX) - c.xMin();
  if (rangeY > 0.0f) delta.y = (v.yMin() - Mathf::Clamp01(position.y) * rangeY) - c.yMin();
  MoveContent(delta);
}

void ScrollRect::MoveContent(const Vector2& localDelta) {
  RectTransform* c = content.get();
  const RectTransform* view = View();
  if (c == nullptr || view == nullptr || (localDelta.x == 0.0f && localDelta.y == 0.0f)) return;
  // The delta is in the view's units; the content moves in its parent's.
  Vector3 world = view->TransformVector(Vector3(localDelta.x, localDelta.y, 0.0f));
  // Only x and y of the converted vector are used, so the content keeps its depth.
  Vector3 inParent = c->parent() != nullptr ? c->parent()->InverseTransformVector(world) : world;
  c->SetAnchoredPosition(c->anchoredPosition() + Vector2(inParent.x, inParent.y));
}

void ScrollRect::Clamp() {
  Rect c, v;
  if (!Bounds(c, v)) return;
  auto axis = [](float contentMin, float contentSize, float viewMin, float viewSize) {
    // A content smaller than the view sits at the view's top or left edge.
    if (contentSize <= viewSize) return 0.0f;
    // Content larger than the view can leave a gap at one end at most. With a view of 0..100,
    // content starting at 10 moves by -10, and content spanning -250..50 moves by +50.
    if (contentMin > viewMin) return viewMin - contentMin;
    float contentMax = contentMin + contentSize;
    float viewMax = viewMin + viewSize;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0.0f;
  };
  MoveContent({horizontal ? axis(c.xMin(), c.width, v.xMin(), v.width) : 0.0f,
               vertical ? axis(c.yMin(), c.height, v.yMin(), v.height) : 0.0f});
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_) return;
  const RectTransform* view = View();
  if (view == nullptr) return;
  // Screen pixels to the view's units: through its world scale on the canvas.
  Vector3 scale = view->lossyScale();
  // A drag of 30 pixels at scale 2 gives 15 units; a zero scale gives no movement instead of a
  // division by zero.
  Vector2 delta(scale.x != 0.0f ? eventData.delta.x / scale.x : 0.0f,
                scale.y != 0.0f ? eventData.delta.y / scale.y : 0.0f);
  if (!horizontal) delta.x = 0.0f;
  if (!vertical) delta.y = 0.0f;
  MoveContent(delta);
  // MoveContent sets no limits itself, so each user movement is followed by a clamp.
  Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  Vector2 delta = eventData.scrollDelta;
  // Content moves up when the wheel turns towards the user.
  delta.y = -delta.y;
  // A view that scrolls only sideways takes the vertical wheel as its horizontal movement.
  if (!vertical && horizontal) delta = Vector2(delta.y, 0.0f);
  if (!horizontal) delta.x = 0.0f;
  if (!vertical) delta.y = 0.0f;
  MoveContent(delta * scrollSensitivity);
  Clamp();
}

void ScrollRect::Rebuild() {
  Clamp();
  UpdateScrollbars();
  OnLayoutRebuilt();
}

void ScrollRect::UpdateScrollbars() {
  Rect c, v;
  if (!Bounds(c, v)) return;
  Vector2 n = normalizedPosition();
  if (Scrollbar* h = horizontalScrollbar.get()) {
    h->SetSize(c.width > 0.0f ? Mathf::Clamp01(v.width / c.width) : 1.0f);
    // Set without notifying, or the bar's listener would write the position back into the content.
    h->SetValueWithoutNotify(n.x);
  }
  if (Scrollbar* s = verticalScrollbar.get()) {
    s->SetSize(c.height > 0.0f ? Mathf::Clamp01(v.height / c.height) : 1.0f);
    s->SetValueWithoutNotify(n.y);
  }
}

void ScrollRect::ListenToScrollbars() {
  // Removing the old listeners first makes repeated calls harmless: a bar never carries two from
  // this view.
  StopListening();
  Ref<ScrollRect> self(this);
  if (Scrollbar* h = horizontalScrollbar.get()) {
    // The bar is remembered apart from the public field, so the listener can still be removed
    // after that field is pointed at another bar.
    hListened_ = h;
    hListener_ = h->onValueChanged.AddListener([self](float x) {
      if (ScrollRect* s = self.get()) s->SetHorizontalNormalizedPosition(x);
    });
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    vListened_ = v;
    vListener_ = v->onValueChanged.AddListener([self](float y) {
      if (ScrollRect* s = self.get()) s->SetVerticalNormalizedPosition(y);
    });
  }
}

void ScrollRect::StopListening() {
  if (Scrollbar* h = hListened_.get()) h->onValueChanged.RemoveListener(hListener_);
  if (Scrollbar* v = vListened_.get()) v->onValueChanged.RemoveListener(vListener_);
  hListened_ = nullptr;
  vListened_ = nullptr;
}

void ScrollRect::OnEnable() {
  ListenToScrollbars();
  hasPrevious_ = false;
}

void ScrollRect::OnDisable() {
  StopListening();
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (hListened_.get() != horizontalScrollbar.get() || vListened_.get() != verticalScrollbar.get()) {
    ListenToScrollbars();
  }
  Rect c, v;
  if (!Bounds(c, v)) return;
  if (hasPrevious_ && c == previousContent_ && v == previousView_) return;
  bool first = !hasPrevious_;
  hasPrevious_ = true;
  previousContent_ = c;
  previousView_ = v;
  UpdateScrollbars();
  // The first pass after enabling only records the bounds and sets the bars; listeners hear of
  // later changes.
  if (!first) onValueChanged.Invoke(normalizedPosition());
}

}  // namespace platform
