#include "tutorials/FocusManager.h"

namespace Tutorials {

bool FocusManager::AllowRaycastThrough(const platform::GameObject* object) const {
  platform::GameObject* target = focusTarget_.get();
  platform::Image* fade = uiFade.get();
  return target != nullptr && target->activeInHierarchy() && fade != nullptr && object != nullptr &&
         object == fade->gameObject();
}

}  // namespace Tutorials
