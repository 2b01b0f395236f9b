#include "platform/core/TreeStamp.h"

#include "platform/core/Transform.h"

namespace platform::detail {
namespace {
std::uint64_t treeCount = 0;  // the last stamp given
std::uint64_t treeTaken = 0;  // the count when a reader last took a stamp
}  // namespace

TreeStamp::TreeStamp() : value_(++treeCount) {}

void MarkTreeChanged(Transform* transform) {
  const std::uint64_t stamp = ++treeCount;
  for (Transform* t = transform; t != nullptr; t = t->parent()) {
    // Stamped since the last take: so is every transform above it.
    if (t->treeStamp.value_ > treeTaken) return;
    t->treeStamp.value_ = stamp;
  }
}

std::uint64_t TakeTreeStamp(const Transform& transform) {
  // Every stamp is at most the count, so from here on a stamp above it tells a change from a kept one.
  treeTaken = treeCount;
  return transform.treeStamp.value();
}

}  // namespace platform::detail
