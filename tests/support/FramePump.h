#pragma once
// Drives the frame loop on a fake clock: construction resets the runtime and fixes the wall clocks, Step runs
// frames of a fixed delta, and destruction resets the runtime again so no object outlives the test.

#include <cstdint>

namespace testing_support {

class FramePump {
 public:
  // 2024-01-01T00:00:00Z: a fixed, readable start for the fake UTC clock.
  static constexpr int64_t kDefaultUtcMilliseconds = 1704067200000;

  explicit FramePump(double deltaSeconds = 1.0 / 60.0);
  ~FramePump();
  FramePump(const FramePump&) = delete;
  FramePump& operator=(const FramePump&) = delete;

  // Runs frames of the pump's delta (or of the given one).
  void Step(int frames = 1);
  void StepWith(double deltaSeconds, int frames = 1);
  // Runs frames until at least this much unscaled time has passed; answers the number of frames run.
  int StepSeconds(double seconds);

  double delta() const { return delta_; }
  void SetDelta(double deltaSeconds) { delta_ = deltaSeconds; }

  // Sets the fake wall clocks (they then advance with every step).
  void SetUtc(int64_t utcMilliseconds, int localOffsetMinutes = 0);

 private:
  double delta_;
};

}  // namespace testing_support
