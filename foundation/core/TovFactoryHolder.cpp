/*
 * Keeps the factory in one process-wide atomic shared pointer; a reader's copy stays valid after
 * another thread stores a replacement.
 */
#include "foundation/core/TovFactoryHolder.h"

#include <atomic>

namespace Engine {
namespace {

std::atomic<std::shared_ptr<ITovFactory>>& Slot() {
  static std::atomic<std::shared_ptr<ITovFactory>> slot;
  return slot;
}

}  // namespace

std::shared_ptr<ITovFactory> TovFactoryHolder::Get() { return Slot().load(); }
void TovFactoryHolder::Set(std::shared_ptr<ITovFactory> factory) { Slot().store(std::move(factory)); }

}  // namespace Engine
