#pragma once
// A scroll view: content larger than its viewport, moved by drags, the wheel, its scroll bars or code.
//
// normalizedPosition is (0,0) with the content's bottom-left corner at the viewport's, (1,1) at the
// top-right; along an axis where the content fits the viewport it reads 0. The content stays within the
// viewport's reach (no elastic overshoot). onValueChanged is raised in LateUpdate of each frame in which the
// position, the content or the viewport changed, after the scroll bars follow. Subclasses extend LateUpdate
// and OnLayoutRebuilt (called after each Rebuild) to adjust what the view shows after layout.
// The viewport clips what it shows with a RectMask2D (on the viewport's object).

#include "platform/core/Signal.h"
#include "platform/math/Rect.h"
#include "platform/ui/EventHandlers.h"

namespace platform {

class RectTransform;
class Scrollbar;

// Clips the graphics below its object to its rectangle (nested masks intersect).
class RectMask2D : public Component {
 public:
  RectMask2D() { AddKind(component_kind::kRectMask); }
};

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  // The visible area; the scroll view's own rectangle when unset.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  // Canvas units moved per wheel notch.
  float scrollSensitivity = 20.0f;
  Signal<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(const Vector2& position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

  bool dragging() const { return dragging_; }
  // Takes in changed sizes of content and viewport now: clamps, updates the scroll bars, then
  // OnLayoutRebuilt.
  void Rebuild();

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  virtual void OnLayoutRebuilt() {}

 private:
  const RectTransform* View() const;
  // Content and view bounds in the view's local space.
  bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
  void MoveContent(const Vector2& localDelta);
  void Clamp();
  void UpdateScrollbars();
  void ListenToScrollbars();
  void StopListening();

  bool dragging_ = false;
  bool hasPrevious_ = false;
  Rect previousContent_;
  Rect previousView_;
  int hListener_ = 0;
  int vListener_ = 0;
  Ref<Scrollbar> hListened_;
  Ref<Scrollbar> vListened_;
};

}  // namespace platform
