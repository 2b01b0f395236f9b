#pragma once
// The clocks, all advanced by Runtime::Step(dt), so a test that steps a fixed delta sees exact values.
//   unscaled / real time:  += dt per frame
//   game time:             += dt * timeScale per frame (frozen at time scale 0)
// realtimeSinceStartup is the frame loop's real clock too (it does not tick inside a frame).
// The wall clocks (UTC and local, in milliseconds since 1970-01-01) come from the system, or, once a test has
// set a fake wall clock, from that fake, which then moves forward with every Step.

#include <cstdint>

namespace platform {

class Time {
 public:
  static float deltaTime() { return static_cast<float>(deltaTime_); }
  static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
  static double realtimeSinceStartupAsDouble() { return unscaledTime_; }
  // 0 before the first frame; 1 during the first Step.
  static int frameCount() { return frameCount_; }

  // The game time between two fixed steps.
  static float fixedDeltaTime() { return 0.02f; }

  static float timeScale() { return timeScale_; }
  // Negative scales are refused with an error.
  static void SetTimeScale(float scale);

  static int64_t UtcNowMilliseconds();
  // The local wall-clock time (UTC shifted by the local zone offset), in milliseconds.
  static int64_t LocalNowMilliseconds();

  // Tests: a fake wall clock that starts at utcMilliseconds and runs with the steps; the local clock is it
  // plus localOffsetMinutes.
  static void SetFakeWallClock(int64_t utcMilliseconds, int localOffsetMinutes = 0);
  static void UseSystemWallClock();

  // For Runtime: starts a frame of dt seconds; and back to the start-up state.
  static void BeginFrame(double deltaSeconds);
  static void ResetClocks();

 private:
  static inline double deltaTime_ = 0.0;
  static inline double unscaledDeltaTime_ = 0.0;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline int frameCount_ = 0;
  static inline float timeScale_ = 1.0f;
};

}  // namespace platform
