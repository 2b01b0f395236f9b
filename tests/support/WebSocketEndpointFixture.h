#pragma once
// For tests against the local server's web-socket endpoint: frames pumped until another thread has acted.

#include <chrono>
#include <functional>

#include "tests/support/FramePump.h"
#include "tools/localserver/WebSocketEndpoint.h"

namespace testing_support {

// Runs frames (with short real-time pauses, for the other threads) until the condition holds or the real-time
// limit passes; answers whether it held.
bool PumpUntil(FramePump& pump, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(15000));

}  // namespace testing_support
