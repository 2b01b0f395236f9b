/*
 * Keeps the list of per-type reset functions and applies the chosen rule to duplicate components.
 */
#include "foundation/core/SingletonSlot.h"

namespace Engine {
namespace {

std::vector<singleton_detail::ResetFn>& Resets() {
  static std::vector<singleton_detail::ResetFn> resets;
  return resets;
}

}  // namespace

void singleton_detail::RegisterReset(ResetFn reset) {
  Resets().push_back(reset);
}

void HandleDuplicate(platform::Component& duplicate, DuplicateHandling handling) {
  switch (handling) {
    case DuplicateHandling::Keep:
      return;
    case DuplicateHandling::DestroyComponent:
      platform::Object::Destroy(&duplicate);
      return;
    case DuplicateHandling::DestroyObject:
      platform::Object::Destroy(duplicate.gameObject());
      return;
  }
}

void ResetSingletonSlots() {
  // The list stays filled: a slot's resettable flag survives its reset, so each type registers
  // once and is still covered next time.
  for (auto reset : Resets()) reset();
}

}  // namespace Engine
