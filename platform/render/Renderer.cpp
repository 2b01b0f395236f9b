/*
 * Tracks which renderers are enabled, which draw slot each holds and whether it is seen. Enabling
 * lists a renderer and gives it a slot; disabling undoes both, then reports it unseen. The slots,
 * the enabled list and the visibility count are shared by all renderers, and the last two make up
 * the stamp.
 */
#include "platform/render/Renderer.h"

#include "platform/core/EnabledList.h"
#include "platform/render/RenderersStamp.h"
#include "platform/render/SortingLayer.h"

#include <algorithm>

namespace platform {
namespace {

struct Slots {
  std::vector<int> free;  // given back, the last one on top
  // A high-water mark that returned slots do not lower. After slots 0, 1 and 2 are given and 1
  // then 0 come back, the next renderer gets 0 and the count stays 3.
  int count = 0;
};
Slots& DrawSlots() {
  static Slots slots;
  return slots;
}

// Moves with every change of a renderer's visibility; joins and leaves are counted by the enabled list.
std::uint64_t& VisibilityChanges() {
  static std::uint64_t changes = 0;
  return changes;
}

}  // namespace

const std::vector<Renderer*>& Renderer::ActiveRenderers() {
  return EnabledList<Renderer>::Items();
}

int Renderer::SlotCount() { return DrawSlots().count; }

// Neither count may go down, or a fall in one could hide a rise in the other.
std::uint64_t RenderersStamp() { return EnabledList<Renderer>::Changes() + VisibilityChanges(); }

void Renderer::OnEnable() {
  EnabledList<Renderer>::Add(this, enabledPlace_);
  if (drawSlot_ < 0) {
    Slots& slots = DrawSlots();
    if (slots.free.empty()) {
      drawSlot_ = slots.count++;
    } else {
      drawSlot_ = slots.free.back();
      slots.free.pop_back();
    }
  }
}

void Renderer::OnDisable() {
  EnabledList<Renderer>::Remove(enabledPlace_);
  if (drawSlot_ >= 0) {
    DrawSlots().free.push_back(drawSlot_);
    drawSlot_ = -1;
  }
  SetVisibleThisFrame(false);  // leaving the scene's drawing is leaving every view
}

void Renderer::SetVisibleThisFrame(bool visible) {
  if (visible == visible_) return;
  // Set before the handlers run, so they read the new state and a nested call with the same value
  // returns at once.
  visible_ = visible;
  ++VisibilityChanges();
  // A handler may add or remove components: walk a copy.
  std::vector<Component*> components = gameObject()->GetComponents<Component>();
  for (Component* component : components) {
    // Read at each component's turn, so one that an earlier handler marked as destroying is
    // skipped.
    if (!component->awoken_ || component->destroying_) continue;
    if (visible) {
      component->OnBecameVisible();
    } else {
      component->OnBecameInvisible();
    }
  }
}

void Renderer::SetSortingLayerID(int id) {
  sortingLayerID_ = SortingLayer::ValidOrDefault(id);
}

std::string Renderer::sortingLayerName() const {
  return SortingLayer::IDToName(sortingLayerID_);
}

void Renderer::SetSortingLayerName(std::string_view name) {
  sortingLayerID_ = SortingLayer::NameToID(name);
}


#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
// Needs no caller, as the assertion is checked at compile time; it sits in a member because
// drawSlot_ is private. Lines count from 0.
void Renderer::CheckLayout() {
  using detail::LineOfField;
  static_assert(LineOfField(offsetof(Renderer, material)) == 1 &&
                    LineOfField(offsetof(Renderer, drawSlot_) + sizeof(int) - 1) == 1,
                "the material, the sorting fields and the draw slot share the second line");
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace platform
