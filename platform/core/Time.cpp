/*
 * Advances the game and unscaled clocks frame by frame and answers wall-clock time from the system
 * or a settable fake. BeginFrame feeds one delta to both frame clocks and to the fake, so they
 * move in step. The mutex covers the fake's state alone; the frame clocks are unguarded.
 */
#include "platform/core/Time.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "platform/Log.h"

namespace platform {
namespace {

// Read from other threads too (a worker may stamp a message with the UTC clock).
std::mutex gWallMutex;
bool gFakeWall = false;
// A double, so fractions add up: steps of 16.6 ms would lose 0.6 ms each if cut to whole
// milliseconds.
double gFakeUtcMs = 0.0;
int gFakeOffsetMinutes = 0;

int64_t SystemUtcMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemLocalOffsetMs(int64_t utcMs) {
  std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

}  // namespace

void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f)) {
    Log::Error("Time scale must be zero or positive");
    return;
  }
  timeScale_ = scale;
}

int64_t Time::UtcNowMilliseconds() {
  std::lock_guard lock(gWallMutex);
  return gFakeWall ? static_cast<int64_t>(gFakeUtcMs) : SystemUtcMs();
}

int64_t Time::LocalNowMilliseconds() {
  std::lock_guard lock(gWallMutex);
  // Reads the fake's fields directly, because calling UtcNowMilliseconds here would lock the
  // non-recursive mutex twice.
  if (gFakeWall) return static_cast<int64_t>(gFakeUtcMs) + static_cast<int64_t>(gFakeOffsetMinutes) * 60000;
  int64_t utc = SystemUtcMs();
  return utc + SystemLocalOffsetMs(utc);
}

void Time::SetFakeWallClock(int64_t utcMilliseconds, int localOffsetMinutes) {
  std::lock_guard lock(gWallMutex);
  gFakeWall = true;
  gFakeUtcMs = static_cast<double>(utcMilliseconds);
  gFakeOffsetMinutes = localOffsetMinutes;
}

void Time::UseSystemWallClock() {
  std::lock_guard lock(gWallMutex);
  gFakeWall = false;
}

void Time::BeginFrame(double deltaSeconds) {
  // The negated comparison also turns NaN into 0, which would otherwise stay in the sums.
  if (!(deltaSeconds >= 0.0)) deltaSeconds = 0.0;
  ++frameCount_;
  unscaledDeltaTime_ = deltaSeconds;
  unscaledTime_ += deltaSeconds;
  deltaTime_ = deltaSeconds * timeScale_;
  time_ += deltaTime_;
  std::lock_guard lock(gWallMutex);
  if (gFakeWall) gFakeUtcMs += deltaSeconds * 1000.0;
}

void Time::ResetClocks() {
  deltaTime_ = unscaledDeltaTime_ = time_ = unscaledTime_ = 0.0;
  frameCount_ = 0;
  timeScale_ = 1.0f;
  UseSystemWallClock();
}

}  // namespace platform
