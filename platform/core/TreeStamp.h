#pragma once
// A transform's tree stamp: it moves with every change of what a walk down the tree from the transform
// finds — an object's activity, a component coming or going, a child coming, going or changing places — at
// the transform or anywhere below it. So a reader that kept a subtree's stamp knows, while the stamp is the
// same, that the same walk meets the same objects and components in the same order (their fields, and
// whether a component is enabled, are its own to read again).
//
// A change stamps its transform and the ones above it with the next number of one count, up to the first
// one stamped since a reader last took a stamp: every one above that was stamped then too. So the changes
// of one frame within one subtree cost one walk up the tree together, and a tree of many objects destroyed
// or made at once pays one look at a parent per object.

#include <cstdint>

namespace platform {

class Transform;

namespace detail {

class TreeStamp {
 public:
  TreeStamp();  // a number no reader has kept, so a new transform where a gone one lay is never taken for it
  std::uint64_t value() const { return value_; }

 private:
  friend void MarkTreeChanged(Transform* transform);
  std::uint64_t value_;
};

// A change at transform (null: none): its stamp and those above it move.
void MarkTreeChanged(Transform* transform);
// The stamp of the tree from transform, for a reader to keep and compare with value() later: any change at
// or below transform after this call moves it.
std::uint64_t TakeTreeStamp(const Transform& transform);

}  // namespace detail
}  // namespace platform
