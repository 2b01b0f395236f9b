#pragma once
// Keeps a screen canvas's panels inside the screen's safe area (the part no notch or rounded corner covers;
// the whole screen on a desktop):
// - the canvas's scaler keeps the safe area, not only the screen, at least as large as the layout's size;
// - each direct child of the canvas that is anchored at an edge, a corner or a side has its anchors moved by
//   the same fractions inside the safe area, so a panel that sits 20 units from the screen's left edge sits
//   20 units from the safe area's left edge. Children stretched over the whole canvas (the world's marker
//   layers, fades) keep the whole screen: they cover it on purpose; a stretched layer of panels that must be
//   read whole (the popups) carries a SafeAreaLayer and is placed inside it too.
// The anchors are placed when the canvas starts and again whenever the screen's size or safe area changes; a
// frame with no change only compares them.

#include <map>

#include "foundation/core/BaseBehaviour.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace platform {
class RectTransform;
}

// Marks a layer stretched over the whole canvas that ScreenSafeArea places inside the safe area.
class SafeAreaLayer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(SafeAreaLayer)
};

class ScreenSafeArea : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ScreenSafeArea)

  // A screen fraction (0 the left or bottom edge, 1 the right or top one) taken to the same fraction of the
  // safe area, for a screen of that size.
  static platform::Vector2 InSafeArea(platform::Vector2 fraction, const platform::Rect& safeArea, float width,
                                      float height);

  // Places the children's anchors for the present screen now.
  void Apply();

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  struct Anchors {
    platform::Vector2 min;
    platform::Vector2 max;
  };
  // Each placed child's anchors as its builder set them, by its object's instance id.
  std::map<int, Anchors> designed_;
  platform::Vector2 designedResolution_;
  bool scalerRead_ = false;
  platform::Rect appliedArea_;
  int appliedWidth_ = -1;
  int appliedHeight_ = -1;
};
