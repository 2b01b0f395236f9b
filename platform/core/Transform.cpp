#include "platform/core/Transform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/Log.h"
#include "platform/core/Lifecycle.h"
#include "platform/math/SameBits.h"

namespace platform {
namespace {
// Shared by every transform, so a version is never taken by two matrices of one transform.
std::uint64_t nextWorldVersion = 1;
}  // namespace

Transform::Transform() = default;

// The children go with the list, one after the other, each taking its own components and children with
// it; in a large tree going at once those lie out of the cache, so every child's parts are asked for first
// and the waits overlap.
Transform::~Transform() {
  for (const auto& child : children_) {
    if (child == nullptr) continue;
    __builtin_prefetch(child.get());
    __builtin_prefetch(child->transform_);
    __builtin_prefetch(child->components_.data());
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent == this || (parent != nullptr && parent->IsChildOf(this))) {
    Log::Error("SetParent refused: '" + name() +
               "' cannot become a child of itself or of its own descendant");
    return;
  }
  if (parent != nullptr && (parent->destroyed() || detail::Lifecycle::IsDestroying(parent->gameObject()))) {
    Log::Error("SetParent refused: the new parent of '" + name() + "' is being destroyed");
    return;
  }
  if (destroyed() || gameObject() == nullptr || detail::Lifecycle::IsDestroying(gameObject())) return;
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  detail::Lifecycle::Reparent(this, parent);
  if (!worldPositionStays) return;
  if (parent_ == nullptr) {
    localPosition_ = worldPosition;
    localRotation_ = worldRotation;
    localScale_ = worldScale;
  } else {
    localPosition_ = parent_->InverseTransformPoint(worldPosition);
    localRotation_ = Quaternion::Inverse(parent_->rotation()) * worldRotation;
    Vector3 ps = parent_->lossyScale();
    localScale_ = {ps.x != 0.0f ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0.0f ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0.0f ? worldScale.z / ps.z : worldScale.z};
  }
  MarkWorldDirty();
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  CloseChildGaps();
  return children_[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  if (parent_ != nullptr) {
    parent_->CloseChildGaps();
    const auto& siblings = parent_->children_;
    if (siblingSlot_ < siblings.size() && siblings[siblingSlot_].get() == gameObject()) {
      return static_cast<int>(siblingSlot_);
    }
  }
  const auto& siblings = parent_ != nullptr ? parent_->children_ : detail::Lifecycle::Roots();
  int index = 0;
  for (const auto& o : siblings) {
    if (o.get() == gameObject()) return index;
    // Roots of other scenes do not count among this scene's siblings.
    if (parent_ != nullptr || o->scene() == gameObject()->scene()) ++index;
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  detail::Lifecycle::SetSiblingIndex(this, index);
}

void Transform::SetAsLastSibling() {
  int count =
      parent_ != nullptr ? parent_->childCount() : static_cast<int>(detail::Lifecycle::Roots().size());
  SetSiblingIndex(count - 1);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : current->childObjects())
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

void Transform::SetLocalPosition(const Vector3& p) {
  // The same position to the bit changes nothing; marking it would only have the subtree's world matrices
  // worked out again (figures posed and markers placed every frame mostly stand still).
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q.normalized();
  MarkWorldDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkWorldDirty();
}

Vector3 Transform::position() const {
  return localToWorldMatrix().GetPosition();
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  if (checkedEpoch_ != detail::transformEpoch) Refresh();
  return WorldRotation();
}

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
  if (checkedEpoch_ != detail::transformEpoch) Refresh();
  return WorldScale();
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return localToWorldMatrix().inverse().MultiplyVector(v);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 forward = worldPosition - position();
  if (forward.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(forward, worldUp));
}

Component* Transform::NearestCanvas() const {
  if (canvasKnown_) return nearestCanvas_;
  // The parent first, so that known here implies known above.
  Component* above = parent_ != nullptr ? parent_->NearestCanvas() : nullptr;
  Component* own = nullptr;
  if (GameObject* object = gameObject(); object != nullptr && (object->componentKinds() & component_kind::kCanvas)) {
    for (const auto& c : object->components()) {
      if (c->IsKind(component_kind::kCanvas)) {
        own = c.get();
        break;
      }
    }
  }
  nearestCanvas_ = own != nullptr ? own : above;
  canvasKnown_ = true;
  return nearestCanvas_;
}

void Transform::ForgetNearestCanvas() {
  if (!canvasKnown_) return;  // nor is it known below
  canvasKnown_ = false;
  nearestCanvas_ = nullptr;
  for (const auto& child : children_)
    if (child != nullptr) child->transform()->ForgetNearestCanvas();
}

void Transform::AddChild(std::shared_ptr<GameObject> child) {
  detail::MarkTreeChanged(this);
  child->transform()->siblingSlot_ = children_.size();
  children_.push_back(std::move(child));
}

void Transform::RemoveChild(Transform* child) {
  detail::MarkTreeChanged(this);
  Detach(child);
  const std::size_t slot = child->siblingSlot_;
  if (slot < children_.size() && children_[slot].get() == child->gameObject()) {
    children_[slot].reset();
    ++childGaps_;
    return;
  }
  // Not where it was last put: find it (the list is then left whole).
  auto found = std::find_if(children_.begin(), children_.end(),
                            [child](const auto& object) { return object != nullptr && object->transform() == child; });
  if (found == children_.end()) return;
  children_.erase(found);
  RenumberChildren();
}

void Transform::CloseChildGaps() const {
  if (childGaps_ == 0) return;
  std::size_t at = 0;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i] == nullptr) continue;
    if (i != at) children_[at] = std::move(children_[i]);
    children_[at]->transform()->siblingSlot_ = at;
    ++at;
  }
  children_.resize(at);
  childGaps_ = 0;
}

void Transform::RenumberChildren() const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i] != nullptr) children_[i]->transform()->siblingSlot_ = i;
}

// The chain's transforms checked in this epoch hold; below the first of them, each is worked out again when
// its own placement changed or its parent's matrix is not the one it was worked out from.
void Transform::Refresh() const {
  const Transform* parent = parent_;
  if (parent != nullptr) {
    if (parent->checkedEpoch_ != detail::transformEpoch) parent->Refresh();
    if (localChanged_ || parentVersion_ != parent->worldVersion_) UpdateWorld(parent);
  } else if (localChanged_) {
    UpdateWorld(nullptr);
  }
  checkedEpoch_ = detail::transformEpoch;
}

bool Transform::WorldHolds() const {
  for (const Transform* t = this;; t = t->parent_) {
    if (t->checkedEpoch_ == detail::transformEpoch) return true;
    if (t->localChanged_) return false;
    if (t->parent_ == nullptr) return true;
    if (t->parentVersion_ != t->parent_->worldVersion_) return false;
  }
}

namespace {

// No infinity and no NaN: a product of the matrix with zeros is then zero.
bool AllFinite(const Matrix4x4& matrix) {
  std::uint32_t bits[16];
  std::memcpy(bits, matrix.m, sizeof(bits));
  bool finite = true;
  for (std::uint32_t b : bits) finite &= (b & 0x7f800000u) != 0x7f800000u;
  return finite;
}

}  // namespace

void Transform::UpdateWorld(const Transform* parent) const {
  static constexpr Quaternion kUnturned;
  if (parent == nullptr) {
    localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    parentVersion_ = 0;
  } else if (SameBits(localRotation_, kUnturned) &&
             SameBits(localScale_, Vector3::one) && AllFinite(parent->localToWorld_)) {
    // Most of a figure's parts are only moved from their parent. Their local matrix is then the identity with
    // a translation, and the product with the parent's comes to its first three columns plus zero (a zero's
    // sign dropped, as the full sum drops it) and its translation summed as the full product sums it: the
    // same bits, without the rotation's matrix or the products with zeros.
    const auto& a = parent->localToWorld_.m;
    auto& r = localToWorld_.m;
    const Vector3& t = localPosition_;
    for (int i = 0; i < 4; ++i) {
      r[i][0] = a[i][0] + 0.0f;
      r[i][1] = a[i][1] + 0.0f;
      r[i][2] = a[i][2] + 0.0f;
      r[i][3] = (((0.0f + a[i][0] * t.x) + a[i][1] * t.y) + a[i][2] * t.z) + a[i][3];
    }
    parentVersion_ = parent->worldVersion_;
  } else {
    localToWorld_ = parent->localToWorld_ * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    parentVersion_ = parent->worldVersion_;
  }
  worldVersion_ = nextWorldVersion++;
  localChanged_ = false;
}

// Only rotation() and lossyScale() need these, and few transforms are asked for them: they are worked out on
// demand, by the same sums as the matrix's walk down the chain.
const Quaternion& Transform::WorldRotation() const {
  if (rotationVersion_ != worldVersion_) {
    worldRotation_ = parent_ == nullptr ? localRotation_ : (parent_->WorldRotation() * localRotation_).normalized();
    rotationVersion_ = worldVersion_;
  }
  return worldRotation_;
}

const Vector3& Transform::WorldScale() const {
  if (scaleVersion_ != worldVersion_) {
    lossyScale_ = parent_ == nullptr ? localScale_ : Vector3::Scale(parent_->WorldScale(), localScale_);
    scaleVersion_ = worldVersion_;
  }
  return lossyScale_;
}

// A destroy takes the child to the top level with no mark: a matrix that held keeps holding as it was worked
// out under this parent, with the rotation and scale that go with it; one that did not is worked out as a
// top-level transform's when next read.
void Transform::Detach(Transform* child) {
  if (child->WorldHolds()) {
    child->WorldRotation();
    child->WorldScale();
  } else {
    child->MarkWorldDirty();
  }
}


#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
void Transform::CheckLayout() {
  using detail::LineOfField;
  static_assert(LineOfField(offsetof(Transform, children_)) == 1 &&
                    LineOfField(offsetof(Transform, childGaps_) + sizeof(std::size_t) - 1) == 1,
                "the children and their gaps share the second line");
  static_assert(LineOfField(offsetof(Transform, parent_)) == 2 &&
                    LineOfField(offsetof(Transform, siblingSlot_) + sizeof(std::size_t) - 1) == 2,
                "the chain, the stamps, the canvas and the position share the third line");
  static_assert(LineOfField(offsetof(Transform, localRotation_)) == 3 &&
                    LineOfField(offsetof(Transform, rotationVersion_) + sizeof(std::uint64_t) - 1) == 3,
                "the rest of the placement shares the fourth line");
  static_assert((detail::kSharedCountBytes + offsetof(Transform, localToWorld_)) % detail::kCacheLine == 0,
                "the world matrix has a line of its own");
  static_assert(detail::LinesOfObject(sizeof(Transform)) == 6, "a transform takes six lines");
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace platform
