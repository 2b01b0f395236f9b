/*
 * Works out a UI rectangle from its parent's and holds anchored positions steady while layout
 * fields change. A read climbs the tree: rect asks ParentRect, which asks the parent's rect, until
 * a parent that is no RectTransform gives the empty rectangle. The four layout setters go through
 * Relayout, which saves the subtree's anchored positions, applies the change and writes them back
 * as new local positions.
 */
#include "platform/render/RectTransform.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

RectTransform* AsRect(Transform* t) {
  return dynamic_cast<RectTransform*>(t);
}

}  // namespace

// ParentRect relies on this kind for its static_cast, so it must be set on RectTransforms only.
RectTransform::RectTransform() { AddKind(component_kind::kRectTransform); }

Rect RectTransform::ParentRect() const {
  if (const Transform* above = parent(); above != nullptr && above->IsKind(component_kind::kRectTransform)) {
    return static_cast<const RectTransform*>(above)->rect();
  }
  return {};
}

Vector2 RectTransform::AnchorReference() const {
  Rect p = ParentRect();
  Vector2 lo = p.min() + Vector2::Scale(anchorMin_, p.size());
  Vector2 hi = p.min() + Vector2::Scale(anchorMax_, p.size());
  // With a parent from -50 to 50, anchors 0 and 1 and pivot 0.25, the point is -50 + 100 * 0.25 =
  // -25.
  return lo + Vector2::Scale(hi - lo, pivot_);
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 local = localPosition();
  return Vector2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
  Vector2 p = AnchorReference() + v;
  SetLocalPosition(Vector3(p.x, p.y, localPosition().z));
}

Rect RectTransform::rect() const { return RectWithin(ParentRect()); }

Rect RectTransform::RectWithin(const Rect& p) const {
  Vector2 anchorBox = Vector2::Scale(anchorMax_ - anchorMin_, p.size());
  Vector2 size = anchorBox + sizeDelta_;
  // Puts the pivot at local zero: a width of 100 with pivot 0.25 spans -25 to 75.
  Vector2 origin = -Vector2::Scale(pivot_, size);
  return {origin, size};
}

namespace {

// This transform and every RectTransform below it, with their anchored positions.
void Collect(RectTransform* t, std::vector<std::pair<RectTransform*, Vector2>>& out) {
  out.emplace_back(t, t->anchoredPosition());
  for (int i = 0; i < t->childCount(); ++i) {
    // The walk ends at a child that is no RectTransform, since anything below it anchors to the
    // empty rectangle and is not affected.
    if (RectTransform* child = AsRect(t->GetChild(i))) Collect(child, out);
  }
}

}  // namespace

template <typename Change>
void RectTransform::Relayout(Change&& change) {
  // A size change moves the anchor points of the whole subtree (stretching anchors pass it further down).
  std::vector<std::pair<RectTransform*, Vector2>> anchored;
  // Must come before the change, because anchoredPosition is computed from the anchors, pivots and
  // sizes in force at that moment.
  Collect(this, anchored);
  change();
  ++detail::rectLayoutCount;
  for (auto& [t, position] : anchored) t->SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  Relayout([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(const Vector2& v) {
  Relayout([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(const Vector2& v) {
  Relayout([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(const Vector2& v) {
  Relayout([&] { sizeDelta_ = v; });
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
  Rect r = rect();
  corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
  corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
  corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
  corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
  GetLocalCorners(corners);
  for (auto& c : corners) c = TransformPoint(c);
}

}  // namespace platform
