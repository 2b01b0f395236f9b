// Countdowns on the game clock, the local wall clock and the UTC clock, driven by the fake clocks.

#include <gtest/gtest.h>

#include "data/core/Timers.h"
#include "platform/core/Time.h"
#include "tests/support/FramePump.h"

using Engine::DateTimeTimer;
using Engine::RealTimer;
using Engine::Timer;
using testing_support::FramePump;

namespace {

constexpr int64_t kStart = FramePump::kDefaultUtcMilliseconds;

class TimersTest : public ::testing::Test {
 protected:
  // Moves every clock on by the seconds (game time at the current time scale).
  void Pass(double seconds) { pump.StepWith(seconds); }

  FramePump pump;
};

}  // namespace

TEST_F(TimersTest, TimerCountsDownOnGameTime) {
  Timer started(10.0f, 0.25f);
  EXPECT_FLOAT_EQ(started.GetCompletePercent(), 0.25f);
  EXPECT_FLOAT_EQ(started.Left(), 7.5f);
  EXPECT_FALSE(started.IsEnded());

  Pass(5.4);
  EXPECT_FLOAT_EQ(started.Left(), 2.1f);
  EXPECT_EQ(started.LeftSeconds(), 3) << "rounded up";
  EXPECT_EQ(started.LeftString(), "3s");

  Pass(2.1);
  EXPECT_TRUE(started.IsEnded()) << "at the end counts as ended";
  EXPECT_FLOAT_EQ(started.Left(), 0.0f);
  EXPECT_FLOAT_EQ(started.GetCompletePercent(), 1.0f);
}

TEST_F(TimersTest, EmptyAndZeroTimersHaveEnded) {
  EXPECT_TRUE(Timer().IsEnded());
  Timer zero(0.0f);
  EXPECT_TRUE(zero.IsEnded());
  EXPECT_FLOAT_EQ(zero.GetCompletePercent(), 1.0f);
  EXPECT_TRUE(RealTimer().IsEnded());
  EXPECT_FLOAT_EQ(RealTimer().GetCompletePercent(), 1.0f);
}

TEST_F(TimersTest, TimerStandsStillWhileTheTimeScaleIsZero) {
  Timer timer(3665.0f);
  EXPECT_EQ(timer.LeftString(), "1h 1m 5s");
  platform::Time::SetTimeScale(0.0f);
  Pass(100.0);
  EXPECT_FLOAT_EQ(timer.Left(), 3665.0f);
  platform::Time::SetTimeScale(1.0f);
}

TEST_F(TimersTest, SpeedupShrinksWhatIsLeftAndTheDuration) {
  Timer timer(100.0f);
  Pass(20.0);
  timer.Speedup(2.0f);
  EXPECT_FLOAT_EQ(timer.Left(), 40.0f);
  EXPECT_FLOAT_EQ(timer.duration, 60.0f);
  EXPECT_FLOAT_EQ(timer.GetCompletePercent(), 20.0f / 60.0f);

  RealTimer real(100.0f, 0.0f);
  Pass(20.5);
  real.Speedup(2.0f);  // new end: now + 39.75, cut to a whole second
  EXPECT_DOUBLE_EQ(real.Left(), 39.5);
  EXPECT_FLOAT_EQ(real.duration, 60.0f) << "by the whole seconds between the two ends";
}

TEST_F(TimersTest, WallClockTimersShowMinutesAndSeconds) {
  struct Case {
    double left;
    const char* text;
  } cases[] = {{65.9, "1:05"}, {0.4, "0:00"}, {425.0, "7:05"}, {3600.0, "60:00"}};
  for (const auto& c : cases) {
    RealTimer real(static_cast<float>(c.left));
    DateTimeTimer utc(static_cast<float>(c.left));
    EXPECT_EQ(real.LeftString(), c.text) << c.left;
    EXPECT_EQ(utc.LeftString(), c.text) << c.left;
  }
}

TEST_F(TimersTest, RealTimerCutsAnInitialPercentEndToAWholeSecond) {
  pump.SetUtc(kStart + 700);  // the wall clock reads x.7 s
  RealTimer timer(10.0f, 0.5f);
  EXPECT_DOUBLE_EQ(timer.endTime, static_cast<double>(kStart / 1000 + 5));
  EXPECT_NEAR(timer.Left(), 4.3, 1e-6);  // wall-clock seconds near 1.7e9 carry about 2e-7 of rounding
  RealTimer exact(10.0f);
  EXPECT_DOUBLE_EQ(exact.Left(), 10.0) << "without an initial percent the end keeps its fraction";
}

TEST_F(TimersTest, OnlyDateTimeTimerNeedsTheClockStrictlyPastTheEnd) {
  DateTimeTimer utc;
  EXPECT_FALSE(utc.IsEnded()) << "its end is the current instant";
  RealTimer real(0.0f);
  EXPECT_TRUE(real.IsEnded());
  Timer game(0.0f);
  EXPECT_TRUE(game.IsEnded());
  Pass(0.001);
  EXPECT_TRUE(utc.IsEnded());
}

TEST_F(TimersTest, RealTimerFollowsTheLocalClockAndDateTimeTimerTheUtcClock) {
  pump.SetUtc(kStart, 60);
  RealTimer real(600.0f);
  DateTimeTimer utc(600.0f);
  Timer game(600.0f);

  // Daylight saving starts: the local clock jumps an hour ahead, UTC does not move.
  pump.SetUtc(kStart, 120);
  EXPECT_TRUE(real.IsEnded());
  EXPECT_DOUBLE_EQ(real.PassedAfterTimer(), 3000.0);
  EXPECT_DOUBLE_EQ(utc.Left(), 600.0);
  EXPECT_FLOAT_EQ(game.Left(), 600.0f);

  // A manual change of the device clock moves both wall clocks back.
  pump.SetUtc(kStart - 300000, 60);
  EXPECT_DOUBLE_EQ(real.Left(), 900.0);
  EXPECT_DOUBLE_EQ(utc.Left(), 900.0);
  EXPECT_FLOAT_EQ(game.Left(), 600.0f);
}

TEST_F(TimersTest, ShiftMovesTheEnd) {
  RealTimer real(60.0f);
  DateTimeTimer utc(60.0f);
  real.Shift(30.0);
  utc.Shift(-30.0);
  EXPECT_DOUBLE_EQ(real.Left(), 90.0);
  EXPECT_DOUBLE_EQ(utc.Left(), 30.0);
  EXPECT_DOUBLE_EQ(real.PassedAfterTimer(), -90.0);
  EXPECT_DOUBLE_EQ(real.Passed(), RealTimer::Now());
}
