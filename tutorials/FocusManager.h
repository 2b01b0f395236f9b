#pragma once
// The tutorial focus: a fade image over the screen that leaves one target uncovered. Stand-in: it answers
// whether a pointer hit on the fade counts as a hit on the UI; it does not show, move or hide the focus.

#include "foundation/core/SingletonBehaviour.h"
#include "platform/ui/Graphic.h"

namespace Tutorials {

class FocusManager : public SingletonBehaviour<FocusManager> {
 public:
  ENGINE_TYPE_NAME(FocusManager)
  static constexpr std::string_view kFullTypeName = "Tutorials.FocusManager";

  // The fade image that covers the screen around the focus target.
  platform::Ref<platform::Image> uiFade;

  // The object the focus leaves uncovered; none hides the focus.
  void SetFocusTarget(platform::GameObject* target) { focusTarget_ = target; }
  platform::GameObject* focusTarget() const { return focusTarget_.get(); }

  // True while a focus target is shown and the object is the fade image's object: a pointer on the fade is
  // then meant for the scene below it.
  bool AllowRaycastThrough(const platform::GameObject* object) const;

  // Whether the selection menu may close now. Stand-in: true unless a focus target is shown.
  bool AllowSelectionButtonsClose() const { return focusTarget_.get() == nullptr; }

 private:
  platform::Ref<platform::GameObject> focusTarget_;
};

}  // namespace Tutorials
