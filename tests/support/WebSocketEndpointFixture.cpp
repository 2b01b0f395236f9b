/*
 * Checks the condition before the deadline and before each frame, so one that already holds runs
 * no frame, even with a zero limit.
 */
#include "tests/support/WebSocketEndpointFixture.h"

#include <thread>

namespace testing_support {

bool PumpUntil(FramePump& pump, const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pump.Step();
  }
  return true;
}

}  // namespace testing_support
