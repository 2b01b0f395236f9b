/*
 * Steps the platform runtime by hand against a fake wall clock; both stepping paths end in
 * Runtime::Step. That runtime is process-wide, so two pumps alive together would reset each
 * other's state.
 */
#include "tests/support/FramePump.h"

#include "platform/Runtime.h"
#include "platform/core/Time.h"

namespace testing_support {

FramePump::FramePump(double deltaSeconds) : delta_(deltaSeconds) {
  platform::Runtime::Reset();
  platform::Time::SetFakeWallClock(kDefaultUtcMilliseconds, 0);
}

FramePump::~FramePump() {
  platform::Runtime::Reset();
}

void FramePump::Step(int frames) {
  StepWith(delta_, frames);
}

void FramePump::StepWith(double deltaSeconds, int frames) {
  for (int i = 0; i < frames; ++i) platform::Runtime::Step(deltaSeconds);
}

int FramePump::StepSeconds(double seconds) {
  // The 1e-9 slack absorbs rounding in the summed frame times, so a sum a hair under the goal
  // costs no extra frame. The loop needs a positive delta to end.
  double end = platform::Time::unscaledTimeAsDouble() + seconds - 1e-9;
  int frames = 0;
  while (platform::Time::unscaledTimeAsDouble() < end) {
    platform::Runtime::Step(delta_);
    ++frames;
  }
  return frames;
}

void FramePump::SetUtc(int64_t utcMilliseconds, int localOffsetMinutes) {
  platform::Time::SetFakeWallClock(utcMilliseconds, localOffsetMinutes);
}

}  // namespace testing_support
