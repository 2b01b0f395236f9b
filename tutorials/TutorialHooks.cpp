#include "tutorials/TutorialHooks.h"

#include "data/core/AppService.h"
#include "presentation/selection/SelectionButtons.h"
#include "tutorials/FocusManager.h"

void InstallTutorialHooks() {
  // A single UI hit on the focus fade while a target is shown does not count as being over the UI.
  AppService::SetRaycastThrough([](const platform::GameObject* hit) {
    if (!Tutorials::FocusManager::Exists()) return false;
    Tutorials::FocusManager* focus = Tutorials::FocusManager::Singleton();
    return focus != nullptr && focus->AllowRaycastThrough(hit);
  });
  // The selection menu stays open while the tutorial's focus holds one of its buttons.
  SelectionButtons::FocusAllowsClose = [] {
    if (!Tutorials::FocusManager::Exists()) return true;
    Tutorials::FocusManager* focus = Tutorials::FocusManager::Singleton();
    return focus == nullptr || focus->AllowSelectionButtonsClose();
  };
}
