#pragma once
// Position, rotation and scale in a parent hierarchy. World space is y-up and left-handed; the world matrix
// is cached and recomputed only after a change above or at this transform.
//
// A change marks only the transform changed (and moves the transform epoch); a read finds out whether its
// matrix still holds by looking up its chain as far as the first transform already checked in this epoch,
// working out again on the way down only what changed at or above it. So a figure's model that moves every
// frame costs one mark, whatever lies under it, and its parts' reads share the walk up their chain.
//
// Every GameObject has exactly one transform, made with the object (GameObject::Create<T>() picks a subclass,
// such as the UI's rectangle transform). Children are ordered; their objects are owned through this
// transform.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TreeStamp.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

namespace detail {
// Moves with every change of a local placement or a parent, anywhere: a transform checked in the epoch
// that holds now has a world matrix that holds, without a look up its chain.
inline std::uint64_t transformEpoch = 1;
}  // namespace detail

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  Transform* parent() const { return parent_; }
  // Moves this transform under parent (null: to the top level of its scene), as the last child. With
  // worldPositionStays the world position, rotation and scale are kept; otherwise the local ones are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size() - childGaps_); }
  // Null for an index out of range.
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  // A descendant by name or by a path of names ("Panel/Button"); null when there is none.
  Transform* Find(std::string_view path) const;

  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // World scale, the product of the local scales up the chain (skew from rotated non-uniform scales ignored).
  Vector3 lossyScale() const;

  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  Vector3 forward() const { return rotation() * Vector3::forward; }

  const Matrix4x4& localToWorldMatrix() const {
    if (checkedEpoch_ != detail::transformEpoch) Refresh();
    return localToWorld_;
  }
  // A number that changes each time the world matrix is worked out anew (after a change here or above), so
  // a reader that kept it knows the matrix it read then still holds without comparing matrices. Never 0.
  std::uint64_t worldVersion() const {
    if (checkedEpoch_ != detail::transformEpoch) Refresh();
    return worldVersion_;
  }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  // Directions are rotated only; vectors are rotated and scaled.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  // Turns by Euler angles (degrees, Z then X then Y) about the local or the world axes.
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  // Turns so that forward points at the target, with up leaning towards worldUp.
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) {
    LookAt(target.position(), worldUp);
  }

  // The objects of the children, in order (for the object model and tree walks).
  const std::vector<std::shared_ptr<GameObject>>& childObjects() const {
    CloseChildGaps();
    return children_;
  }

  // The first canvas of the nearest object at or above this one that has one (whatever their activity),
  // or null; kept until a re-parenting above or here, or a canvas coming or going on the way up.
  Component* NearestCanvas() const;
  // Forgets the kept canvas here and below (the object model calls it; a canvas came or went here).
  void ForgetNearestCanvas();

 private:
  friend class detail::Lifecycle;
  friend class GameObject;
  // A change of the local placement or of the parent: this transform's matrix is worked out again at its
  // next read, and those below it find that out through its new version.
  void MarkWorldDirty() {
    localChanged_ = true;
    ++detail::transformEpoch;
  }
  // Brings the world matrix up to date, and every one above it, and stamps them checked in this epoch.
  void Refresh() const;
  // Whether the world matrix holds as it is (nothing changed here or above since it was worked out),
  // without working anything out.
  bool WorldHolds() const;
  // The world matrix anew from the parent's (up to date) and the local placement.
  void UpdateWorld(const Transform* parent) const;
  // The world rotation and scale of an up-to-date chain, worked out when first asked for after a change.
  const Quaternion& WorldRotation() const;
  const Vector3& WorldScale() const;
  // The child leaves this transform (to another, or to the top level when it goes).
  void Detach(Transform* child);
  // A child leaves its parent's list in constant time: its entry is emptied where it lies, and the gaps are
  // closed, in one pass, before the list is next read. So thousands of siblings go in linear time.
  void AddChild(std::shared_ptr<GameObject> child);
  void RemoveChild(Transform* child);
  void CloseChildGaps() const;
  // After a change of the list's order: every child's own place in it.
  void RenumberChildren() const;
  static void CheckLayout();

  // By cache line of the object's block. The second line's end: the children, which a tree walk reads
  // after the object and kinds of the first.
  mutable std::vector<std::shared_ptr<GameObject>> children_;  // null where a child left, until the next read
  mutable std::size_t childGaps_ = 0;
  // The third: all that a read of a matrix that holds looks at, here and up the chain (the chain, the
  // stamps), the canvas a renderer's walk asks for, and the position most moves change.
  Transform* parent_ = nullptr;
  mutable std::uint64_t checkedEpoch_ = 0;   // the epoch in which the matrix was last found to hold
  mutable std::uint64_t worldVersion_ = 0;
  mutable std::uint64_t parentVersion_ = 0;  // the parent's world version the matrix was worked out from
  mutable Component* nearestCanvas_ = nullptr;
  mutable bool localChanged_ = true;  // the local placement or the parent changed since
  // Known here implies known at every ancestor, so forgetting stops where it is not known.
  mutable bool canvasKnown_ = false;
  Vector3 localPosition_;
  mutable std::size_t siblingSlot_ = 0;  // where this transform stands in its parent's list
  // The fourth: the rest of the local placement, the world rotation and scale as last worked out, and the
  // world version the rotation was worked out for.
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one;
  mutable Quaternion worldRotation_;
  mutable Vector3 lossyScale_ = Vector3::one;
  mutable std::uint64_t rotationVersion_ = 0;
  // The fifth: the world matrix, on a line of its own.
  mutable Matrix4x4 localToWorld_;
  mutable std::uint64_t scaleVersion_ = 0;  // the world version the scale was worked out for

 public:
  // Moves with every change of the tree at or below this transform (platform/core/TreeStamp.h).
  detail::TreeStamp treeStamp;
};

}  // namespace platform
