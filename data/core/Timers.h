#pragma once
// Countdowns against three clocks. None runs code by itself: its owner asks it each frame or when it draws.
//   Timer          the game time (scaled; it stands still while the time scale is 0)
//   RealTimer      the device's local wall clock (it follows a change of the local clock or time zone)
//   DateTimeTimer  the UTC clock
// `duration` serves only the fraction done; the end time alone decides what is left. The clocks are the
// platform's (platform::Time), which tests drive with a fake clock.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/utils/DateTime.h"

namespace Engine {

class Timer {
 public:
  float duration = 0.0f;
  float endTime = 0.0f;  // game time

  // Ended at once.
  Timer() = default;
  explicit Timer(float duration);
  // Already initialPercent (0..1) done.
  Timer(float duration, float initialPercent);

  bool IsEnded() const;
  float GetCompletePercent() const;
  float Left() const;
  // Left rounded up to a whole second, kept within the int64 range.
  int64_t LeftSeconds() const;
  // The readable time of LeftSeconds ("1h 5m").
  std::string LeftString() const;
  // Runs what is left `times` faster; duration shrinks by the time gained.
  void Speedup(float times);
};

class RealTimer {
 public:
  float duration = 0.0f;
  double endTime = 0.0;  // local wall-clock seconds since the clock's epoch

  RealTimer() = default;
  explicit RealTimer(float duration);
  // Already initialPercent (0..1) done; the end is cut to a whole second.
  RealTimer(float duration, float initialPercent);

  bool IsEnded() const;
  float GetCompletePercent() const;
  double Left() const;
  // Minutes and seconds left, "7:05".
  std::string LeftString() const;
  void Speedup(float times);
  // Moves the end by the seconds (later for a positive value).
  void Shift(double seconds);
  // Now minus the end: negative before the end, the seconds since it after.
  double PassedAfterTimer() const;
  // The wall-clock reading itself, in seconds (not below 0).
  double Passed() const;

  // The local wall clock in seconds.
  static double Now();

  // Whole seconds left on a countdown that may not have started, never below 0; 0 without one.
  static std::int64_t WholeSecondsLeft(const std::optional<RealTimer>& timer);
};

class DateTimeTimer {
 public:
  float duration = 0.0f;
  DateTime endTime;  // UTC

  // Ends now (so it has ended once any time passed).
  DateTimeTimer();
  explicit DateTimeTimer(float duration);
  DateTimeTimer(float duration, float initialPercent);

  // Strictly after the end.
  bool IsEnded() const;
  float GetCompletePercent() const;
  double Left() const;
  // Minutes and seconds left, "7:05".
  std::string LeftString() const;
  void Shift(double seconds);

  // The UTC clock.
  static DateTime Now();
};

}  // namespace Engine
