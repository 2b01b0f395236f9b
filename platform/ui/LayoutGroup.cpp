/*
 * Computes sizes and positions for the children of a row or column group. Rebuild collects the
 * children that take part, measures them through Preferred where the group controls their size,
 * shares out spare room along the main axis, then writes anchors, size and position to each.
 * LateUpdate triggers it when the group is dirty or its child count changed, and LayoutRebuilder
 * triggers it at once or marks a group dirty.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {

struct Item {
  RectTransform* rect;
  float size[2];       // preferred or current: x, y
  float flexible[2];
};

// An enabled LayoutElement comes first, then an enabled label, then the current size. Preferred 40
// with minimum 60 gives 60; a minimum of 30 with no preferred size gives 30, even on a label.
float Preferred(RectTransform* rt, int axis) {
  if (auto* element = rt->gameObject()->GetComponent<LayoutElement>(); element != nullptr && element->isActiveAndEnabled()) {
    float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
    float minimum = axis == 0 ? element->minWidth : element->minHeight;
    if (preferred >= 0.0f) return std::max(preferred, minimum);
    if (minimum >= 0.0f) return minimum;
  }
  if (auto* label = rt->gameObject()->GetComponent<Text>(); label != nullptr && label->isActiveAndEnabled()) {
    return axis == 0 ? label->preferredWidth() : label->preferredHeight();
  }
  return axis == 0 ? rt->rect().width : rt->rect().height;
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::LateUpdate() {
  const Transform* t = transform();
  // The count includes inactive children, so showing or hiding a child, like changing padding or
  // spacing, needs SetDirty.
  if (dirty_ || t->childCount() != laidOutChildren_) Rebuild();
}

void HorizontalOrVerticalLayoutGroup::Rebuild() {
  // The flag and count are stored before the early return, so an object with a plain transform is
  // not retried every frame.
  dirty_ = false;
  laidOutChildren_ = transform()->childCount();
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (self == nullptr) return;

  std::vector<Item> items;
  for (int i = 0; i < self->childCount(); ++i) {
    auto* child = dynamic_cast<RectTransform*>(self->GetChild(i));
    if (child == nullptr || !child->gameObject()->activeSelf()) continue;
    auto* element = child->gameObject()->GetComponent<LayoutElement>();
    if (element != nullptr && element->isActiveAndEnabled() && element->ignoreLayout) continue;
    Item item{child, {0, 0}, {0, 0}};
    bool control[2] = {childControlWidth, childControlHeight};
    for (int axis = 0; axis < 2; ++axis) {
      item.size[axis] = control[axis] ? Preferred(child, axis) : (axis == 0 ? child->rect().width : child->rect().height);
      float flex = element != nullptr && element->isActiveAndEnabled()
                       ? (axis == 0 ? element->flexibleWidth : element->flexibleHeight)
                       : -1.0f;
      // Unset (negative) weights become 0, so they cannot reduce the sum used for sharing.
      item.flexible[axis] = std::max(0.0f, flex);
    }
    items.push_back(item);
  }

  Rect area = self->rect();
  int main = vertical_ ? 1 : 0;
  int cross = 1 - main;
  float inner[2] = {area.width - static_cast<float>(padding.left + padding.right),
                    area.height - static_cast<float>(padding.top + padding.bottom)};
  bool control[2] = {childControlWidth, childControlHeight};
  bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

  float total = 0.0f;
  float flexibleSum = 0.0f;
  for (Item& item : items) {
    // Forced expansion gives every child a weight of at least 1; larger weights still count.
    if (expand[main]) item.flexible[main] = std::max(item.flexible[main], 1.0f);
    total += item.size[main];
    flexibleSum += item.flexible[main];
  }
  if (!items.empty()) total += spacing * static_cast<float>(items.size() - 1);
  float extra = inner[main] - total;
  // Flexible children share the spare room; a controlled child grows, an uncontrolled one gets the gap.
  if (extra > 0.0f && flexibleSum > 0.0f && control[main]) {
    // With 300 inside, children of 100 and 50 and spacing 10, the spare 140 is split by weight: 1
    // and 1 give 170 and 120. Children are not shrunk when the room is too small.
    for (Item& item : items) item.size[main] += extra * item.flexible[main] / flexibleSum;
    total = inner[main];
    extra = 0.0f;
  }
  float gap = spacing;
  // Weights only decide whether this applies; the shares are equal. With the same numbers the gap
  // becomes 10 + 70 = 80, so the children start at 0 and 180 from the padding.
  if (extra > 0.0f && flexibleSum > 0.0f && !control[main] && items.size() > 0) {
    // Uncontrolled expanding children each get an equal cell; they sit in its start.
    gap += extra / static_cast<float>(items.size());
    extra = 0.0f;
  }

  // Reads the anchor as a 3 by 3 grid, row by row: value 5 is column 2, row 1, giving factors 1
  // across and 0.5 down.
  int column = static_cast<int>(childAlignment) % 3;
  int row = static_cast<int>(childAlignment) / 3;
  float alignMain = vertical_ ? static_cast<float>(row) * 0.5f : static_cast<float>(column) * 0.5f;
  float alignCross = vertical_ ? static_cast<float>(column) * 0.5f : static_cast<float>(row) * 0.5f;

  // Offsets measured from the top-left corner of the group's rectangle, x right and y down.
  float cursor = (main == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top)) +
                 std::max(0.0f, extra) * alignMain;
  float crossStart = cross == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
  for (Item& item : items) {
    if (control[cross] && expand[cross]) item.size[cross] = inner[cross];
    float crossOffset = crossStart + (inner[cross] - item.size[cross]) * alignCross;
    float offset[2];
    offset[main] = cursor;
    offset[cross] = crossOffset;
    RectTransform* rt = item.rect;
    rt->SetAnchorMin({0.0f, 1.0f});
    rt->SetAnchorMax({0.0f, 1.0f});
    rt->SetSizeDelta({item.size[0], item.size[1]});
    Vector2 pivot = rt->pivot();
    // The anchored position refers to the pivot and has y up, hence the sign. Offset (10, 20),
    // size 100 by 40 and a centred pivot give (60, -40).
    rt->SetAnchoredPosition({offset[0] + pivot.x * item.size[0], -(offset[1] + (1.0f - pivot.y) * item.size[1])});
    cursor += item.size[main] + gap;
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (rect == nullptr) return;
  std::vector<HorizontalOrVerticalLayoutGroup*> groups =
      rect->gameObject()->GetComponentsInChildren<HorizontalOrVerticalLayoutGroup>(false);
  // Inner groups first, so outer ones see their children's final sizes.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    // Rebuild does not check the enabled state itself, so disabled groups are skipped here.
    if ((*it)->isActiveAndEnabled()) (*it)->Rebuild();
  }
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (rect == nullptr) return;
  // Only a group on this very object is marked; groups further up are not.
  if (auto* group = rect->gameObject()->GetComponent<HorizontalOrVerticalLayoutGroup>()) group->SetDirty();
}

}  // namespace platform
