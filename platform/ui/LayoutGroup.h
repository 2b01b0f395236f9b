#pragma once
// Layout groups: place the active children of their object in a row or a column, with padding, spacing and
// an alignment of the whole block.
//
// A group lays its children out when it is enabled, when SetDirty was called, or when its number of
// children changed, in its LateUpdate (the end of the frame, before drawing), and at once on
// LayoutRebuilder::ForceRebuildLayoutImmediate. Children get top-left anchors. Along the group's axis a
// child's size is its LayoutElement's preferred size (or a label's preferred size) when the group controls
// child sizes, its current size otherwise; childForceExpand shares the rest of the space out. Across the
// axis a controlled child fills the space when forced to expand, and keeps its preferred size otherwise.

#include "platform/core/GameObject.h"
#include "platform/render/TextLayout.h"

namespace platform {

class RectTransform;

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// Sizes a child asks of a layout group (negative: not set).
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
};

class HorizontalOrVerticalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  // Lays the children out at the end of this frame.
  void SetDirty() { dirty_ = true; }
  // Lays the children out now.
  void Rebuild();

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void OnEnable() override { dirty_ = true; }
  void LateUpdate() override;

 private:
  bool vertical_;
  bool dirty_ = true;
  int laidOutChildren_ = -1;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class LayoutRebuilder {
 public:
  // Lays out the groups on the rectangle's object and below it, innermost first, now.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // The group on the rectangle's object lays out at the end of the frame.
  static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace platform
