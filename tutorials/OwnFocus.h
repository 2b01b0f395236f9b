#pragma once
// A routine's own focus: released when the routine ends, also when it is stopped from outside; a focus
// that a newer step has taken over is left alone.

#include <memory>

#include "tutorials/FocusManager.h"

namespace Tutorials {

struct OwnFocus {
  std::shared_ptr<FocusTarget> target;
  platform::Ref<FocusManager> manager;
  OwnFocus() = default;
  OwnFocus(const OwnFocus&) = delete;
  OwnFocus& operator=(const OwnFocus&) = delete;
  ~OwnFocus() { Release(); }
  void Focus(std::shared_ptr<FocusTarget> newTarget) {
    Release();
    target = std::move(newTarget);
    manager = FocusManager::Singleton();
    if (FocusManager* focus = manager.get()) focus->Focus(target, true);
  }
  void Release() {
    std::shared_ptr<FocusTarget> mine = std::move(target);
    target.reset();
    FocusManager* focus = manager.get();
    if (mine && focus != nullptr && focus->currentTarget() == mine) focus->UnFocus(mine);
  }
};

}  // namespace Tutorials
