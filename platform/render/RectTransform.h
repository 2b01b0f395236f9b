#pragma once
// The transform of a UI element: a rectangle placed against its parent's rectangle by anchors (fractions of
// the parent's size), a pivot (a fraction of its own size) and an offset from the anchors.
//   anchor box   = parent rect from anchorMin to anchorMax       (a point when the anchors meet)
//   own size     = anchor box size + sizeDelta
//   localPosition.xy = the anchor box point at the pivot fraction + anchoredPosition
// localPosition stays the one source of truth; anchoredPosition is derived from it, so moving the
// transform by any means keeps both in step. Changing anchors, pivot or size keeps anchoredPosition, and
// the children's, as the engine does. A transform whose parent is no RectTransform anchors against an
// empty rectangle at its parent's origin. Make one with GameObject::Create<RectTransform>(name).

#include <array>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace platform {

namespace detail {
// Moves with every change of a RectTransform's anchors, pivot or size, anywhere: while it stands, each
// rectangle in a tree of the same shape is the one worked out before.
inline std::uint64_t rectLayoutCount = 1;
}  // namespace detail

class RectTransform : public Transform {
 public:
  RectTransform();

  const Vector2& anchorMin() const { return anchorMin_; }
  const Vector2& anchorMax() const { return anchorMax_; }
  const Vector2& pivot() const { return pivot_; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;

  void SetAnchorMin(const Vector2& v);
  void SetAnchorMax(const Vector2& v);
  void SetPivot(const Vector2& v);
  void SetSizeDelta(const Vector2& v);
  void SetAnchoredPosition(const Vector2& v);

  // The rectangle in local space (its origin is the pivot).
  Rect rect() const;
  // The same for a parent rectangle already known (the parent's rect(), or the empty rectangle when the
  // parent is no RectTransform): a walk down a tree works each rectangle out once, not once per level above.
  Rect RectWithin(const Rect& parentRect) const;
  // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(std::array<Vector3, 4>& corners) const;
  void GetWorldCorners(std::array<Vector3, 4>& corners) const;

 private:
  // The rectangle the anchors refer to, in the parent's local space.
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  // Runs a change of this rectangle's layout, keeping the anchored positions of this and every child.
  template <typename Change>
  void Relayout(Change&& change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace platform
