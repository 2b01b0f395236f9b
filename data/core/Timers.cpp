/*
 * Implements three countdowns that store an absolute end time and compare it with their clock
 * whenever they are asked. Nothing ticks: time left, fraction done and display text are worked out
 * anew on each call. The three share one formula for the fraction done, and the two wall-clock
 * timers share the minutes-and-seconds text. Changing a running countdown means moving its end
 * time, and a speed-up adjusts the duration too.
 */
#include "data/core/Timers.h"

#include <algorithm>
#include <cmath>

#include "data/core/AppService.h"
#include "foundation/utils/Utils.h"
#include "platform/core/Time.h"

namespace Engine {
namespace {

// A duration of 0 or less counts as done, which also avoids dividing by zero. The clamp matters
// once the end has passed or was moved: with duration 10, 4 left gives 0.6, 12 left gives 0 and -3
// left gives 1.
float CompletePercent(float duration, double left) {
  if (duration <= 0.0f) return 1.0f;
  return static_cast<float>(std::clamp(1.0 - left / duration, 0.0, 1.0));
}

// "{minutes}:{seconds, two digits}" of the whole seconds left.
std::string MinutesSeconds(double left) {
  // Fractions are dropped and minutes do not roll over into hours: 65.9 gives "1:05" and 3600
  // gives "60:00".
  auto whole = static_cast<int64_t>(left);
  return std::to_string(whole / 60) + ":" + Utils::Format00(static_cast<int32_t>(whole % 60));
}

int64_t SecondsToTicks(double seconds) {
  return static_cast<int64_t>(std::llround(seconds * static_cast<double>(DateTime::kTicksPerSecond)));
}

}  // namespace

Timer::Timer(float duration) : duration(duration), endTime(platform::Time::time() + duration) {}

// With duration 40 and initialPercent 0.25 the end lies 30 seconds ahead, so the fraction done
// starts at 0.25.
Timer::Timer(float duration, float initialPercent)
    : duration(duration), endTime(platform::Time::time() + (1.0f - initialPercent) * duration) {}

bool Timer::IsEnded() const {
  return platform::Time::time() >= endTime;
}

float Timer::GetCompletePercent() const {
  return CompletePercent(duration, endTime - platform::Time::time());
}

float Timer::Left() const {
  return std::max(0.0f, endTime - platform::Time::time());
}

// Rounding up keeps a running timer from showing 0: 0.2 left reads as 1.
int64_t Timer::LeftSeconds() const {
  return Utils::TruncateToInt64(std::ceil(static_cast<double>(Left())));
}

std::string Timer::LeftString() const {
  return AppService::GetReadableTime(LeftSeconds());
}

// The time already run stays the same, so the fraction done jumps ahead. With duration 100, 60
// left and times 2, 30 are left and duration becomes 70: 0.4 done turns into about 0.57. The
// duration must be changed first, as it needs the old end time.
void Timer::Speedup(float times) {
  float now = platform::Time::time();
  float newEnd = now + Left() / times;
  duration -= endTime - newEnd;
  endTime = newEnd;
}

double RealTimer::Now() {
  return static_cast<double>(platform::Time::LocalNowMilliseconds()) / 1000.0;
}

RealTimer::RealTimer(float duration) : duration(duration), endTime(Now() + duration) {}

RealTimer::RealTimer(float duration, float initialPercent)
    : duration(duration), endTime(std::trunc(Now() + (1.0 - initialPercent) * duration)) {}

bool RealTimer::IsEnded() const {
  return Now() >= endTime;
}

float RealTimer::GetCompletePercent() const {
  return CompletePercent(duration, endTime - Now());
}

double RealTimer::Left() const {
  return std::max(0.0, endTime - Now());
}

std::string RealTimer::LeftString() const {
  return MinutesSeconds(Left());
}

void RealTimer::Speedup(float times) {
  double newEnd = std::trunc(Now() + Left() / times);
  duration -= static_cast<float>(std::trunc(endTime - newEnd));
  endTime = newEnd;
}

void RealTimer::Shift(double seconds) {
  endTime += seconds;
}

double RealTimer::PassedAfterTimer() const {
  return Now() - endTime;
}

double RealTimer::Passed() const {
  return std::max(0.0, Now());
}

DateTime DateTimeTimer::Now() {
  return DateTime{DateTime::kUnixEpochTicks, DateTimeKind::Utc}.Plus(platform::Time::UtcNowMilliseconds(),
                                                                     DateTime::kTicksPerMillisecond);
}

// The duration stays 0, so the fraction done is 1 from the start, even before IsEnded turns true.
DateTimeTimer::DateTimeTimer() : endTime(Now()) {}

DateTimeTimer::DateTimeTimer(float duration)
    : duration(duration), endTime(Now().Plus(SecondsToTicks(duration), 1)) {}

DateTimeTimer::DateTimeTimer(float duration, float initialPercent)
    : duration(duration), endTime(Now().Plus(SecondsToTicks((1.0 - initialPercent) * duration), 1)) {}

bool DateTimeTimer::IsEnded() const {
  return Now() > endTime;
}

// The ticks are subtracted as integers first, so the large absolute values lose no precision
// before the conversion to seconds.
float DateTimeTimer::GetCompletePercent() const {
  return CompletePercent(duration,
                         static_cast<double>(endTime.ticks - Now().ticks) / DateTime::kTicksPerSecond);
}

double DateTimeTimer::Left() const {
  return std::max(0.0, static_cast<double>(endTime.ticks - Now().ticks) / DateTime::kTicksPerSecond);
}

std::string DateTimeTimer::LeftString() const {
  return MinutesSeconds(Left());
}

// The duration is left alone, so a later end lowers the fraction done: duration 100 with 50 left,
// shifted by 20, goes from 0.5 to 0.3.
void DateTimeTimer::Shift(double seconds) {
  endTime = endTime.Plus(SecondsToTicks(seconds), 1);
}

// The fraction is cut off, so the result is already 0 during the last second, while the timer
// still runs.
std::int64_t RealTimer::WholeSecondsLeft(const std::optional<RealTimer>& timer) {
  if (!timer) return 0;
  const double left = timer->Left();
  return left > 0.0 ? static_cast<std::int64_t>(std::trunc(left)) : 0;
}

}  // namespace Engine
