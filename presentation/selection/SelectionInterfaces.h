#pragma once
// What the selection menu asks of its surroundings: a source of the title line under the menu, and the
// view's GUI logic curve that sizes the buttons by the camera's zoom.

#include <string>

#include "platform/math/AnimationCurve.h"

class IHasTitle {
 public:
  virtual ~IHasTitle() = default;
  virtual std::string selectionTitle() const = 0;
};

class IGuiLogicWithCurve {
 public:
  virtual ~IGuiLogicWithCurve() = default;
  // The curve from the main camera's field of view to the icons' scale; a curve without keys is none.
  virtual const platform::AnimationCurve& GetIconsSize() const = 0;
};
