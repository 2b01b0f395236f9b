#pragma once
// A tutorial focus target for tests of the focus's neighbours: it lifts nothing, stands for one object
// (finished once the object is gone or hidden), and answers the radial menu's question as told.

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "tutorials/FocusManager.h"

namespace testing_support {

class ObjectFocusTarget : public Tutorials::FocusTarget {
 public:
  ObjectFocusTarget(platform::GameObject* object, bool allowMenuClose)
      : FocusTarget(Tutorials::TutorialCallId("Test")), object(object), allowMenuClose(allowMenuClose) {}

  std::string GetTargetName() override { return object.get() ? object->name() : std::string(); }
  void InitEffect(Tutorials::FocusManager&) override { ++inits; }
  void ReleaseEffect(Tutorials::FocusManager&) override { ++releases; }
  bool AllowSelectionButtonsClose() override { return allowMenuClose; }
  bool IsFinished() override { return object.get() == nullptr || !object->activeInHierarchy(); }

  platform::Ref<platform::GameObject> object;
  bool allowMenuClose = true;
  int inits = 0;
  int releases = 0;
};

// Focuses a stand-in target for the object; answers it so the test can release it.
inline std::shared_ptr<ObjectFocusTarget> FocusOn(Tutorials::FocusManager* focus, platform::GameObject* object,
                                                  bool allowMenuClose = false) {
  auto target = std::make_shared<ObjectFocusTarget>(object, allowMenuClose);
  focus->Focus(target, true);
  return target;
}

}  // namespace testing_support
