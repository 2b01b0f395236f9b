/*
 * Keeps one process-wide flag; relaxed atomics suffice because no other data is published through
 * it.
 */
#include "foundation/binary/NetworkDebug.h"

#include <atomic>

namespace Engine::NetworkDebug {
namespace {
std::atomic<bool> gReceive{false};
}  // namespace

bool Receive() { return gReceive.load(std::memory_order_relaxed); }
void SetReceive(bool on) { gReceive.store(on, std::memory_order_relaxed); }

}  // namespace Engine::NetworkDebug
