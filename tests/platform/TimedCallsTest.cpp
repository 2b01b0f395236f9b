// Repeating timed calls on a component and the fixed-step phase, on the fake clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TimedCalls.h"
#include "tests/platform/CoreTestComponents.h"
#include "tests/support/FramePump.h"

namespace {

using platform::GameObject;
using platform::TimedCallClock;
using platform::TimedCalls;

// Each frame lasts a quarter of a second, which a float holds exactly, so call times can be
// compared for equality. The host is made in the constructor body, after the pump.
class TimedCallsTest : public ::testing::Test {
 protected:
  TimedCallsTest() : pump(0.25) { host = GameObject::Create("Host")->AddComponent<core_test::Plain>(); }
  // The game times at which the calls ran.
  std::vector<float> at;
  testing_support::FramePump pump;
  core_test::Plain* host = nullptr;
};

TEST_F(TimedCallsTest, FirstAfterTheDelayThenEachInterval) {
  // The delay is up in frame 2, and the 1 s interval then brings calls in frames 6 and 10.
  int id = TimedCalls::InvokeRepeating(host, [&] { at.push_back(platform::Time::time()); }, 0.5f, 1.0f);
  EXPECT_TRUE(TimedCalls::IsInvoking(id));
  EXPECT_TRUE(TimedCalls::IsInvoking(host));
  pump.Step(10);  // 2.5 s
  EXPECT_EQ(at, (std::vector<float>{0.5f, 1.5f, 2.5f}));
  TimedCalls::Cancel(id);
  EXPECT_FALSE(TimedCalls::IsInvoking(id));
  // Two more seconds would have brought calls at 3.5 and 4.5, had the cancel not worked.
  pump.Step(8);
  EXPECT_EQ(at.size(), 3u);
}

TEST_F(TimedCallsTest, GameTimeFreezesWithTheTimeScaleAndUnscaledDoesNot) {
  int game = 0, unscaled = 0;
  TimedCalls::InvokeRepeating(host, [&] { ++game; }, 1.0f, 1.0f);
  TimedCalls::InvokeRepeating(host, [&] { ++unscaled; }, 1.0f, 1.0f, TimedCallClock::Unscaled);
  platform::Time::SetTimeScale(0.0f);
  pump.Step(8);
  EXPECT_EQ(game, 0);
  // Eight frames make 2 s of unscaled time, so calls come at 1 and 2 s. The game-time call still
  // has its full delay ahead and runs only after four frames at scale 1.
  EXPECT_EQ(unscaled, 2);
  platform::Time::SetTimeScale(1.0f);
  pump.Step(4);
  EXPECT_EQ(game, 1);
}

TEST_F(TimedCallsTest, ALongFrameRunsACallOnceAndASingleCallEnds) {
  int repeated = 0, single = 0;
  TimedCalls::InvokeRepeating(host, [&] { ++repeated; }, 0.0f, 1.0f);
  // An interval of 0 makes this a single call, gone from the count after it ran.
  TimedCalls::InvokeRepeating(host, [&] { ++single; }, 0.5f, 0.0f);
  // The frame spans several intervals, but missed calls are not made up for.
  pump.StepWith(5.0);
  EXPECT_EQ(repeated, 1);
  EXPECT_EQ(single, 1);
  pump.StepWith(5.0);
  EXPECT_EQ(repeated, 2);
  EXPECT_EQ(single, 1);
  EXPECT_EQ(TimedCalls::Count(), 1);
}

TEST_F(TimedCallsTest, CallsKeepRunningWhileInactiveAndStopWithTheirComponent) {
  int calls = 0;
  TimedCalls::InvokeRepeating(host, [&] { ++calls; }, 0.25f, 0.25f);
  core_test::Plain* other = GameObject::Create("Other")->AddComponent<core_test::Plain>();
  int otherCalls = 0;
  TimedCalls::InvokeRepeating(other, [&] { ++otherCalls; }, 0.25f, 0.25f);
  host->gameObject()->SetActive(false);
  pump.Step(2);
  EXPECT_EQ(calls, 2);
  platform::Object::Destroy(host->gameObject());
  pump.Step(2);
  // One more call is allowed, since the destroyed object may still get its call in the frame that
  // removes it. From then on the count must stand still.
  EXPECT_LE(calls, 3);
  const int after = calls;
  pump.Step(4);
  EXPECT_EQ(calls, after);
  EXPECT_FALSE(TimedCalls::IsInvoking(host));
  // The other component has run through 2 + 2 + 4 frames with a call in each.
  EXPECT_EQ(otherCalls, 8);
  TimedCalls::CancelAll(other);
  pump.Step(2);
  EXPECT_EQ(otherCalls, 8);
}

TEST_F(TimedCallsTest, FixedStepsFollowGameTimeBeforeUpdate) {
  std::vector<std::string> order;
  int steps = 0;
  int fixed = platform::Runtime::AddHook(platform::FramePhase::FixedUpdate, [&] {
    ++steps;
    order.push_back("fixed");
  });
  int update = platform::Runtime::AddHook(platform::FramePhase::Update, [&] { order.push_back("update"); });
  pump.StepWith(0.01);
  EXPECT_EQ(steps, 0);
  pump.StepWith(0.01);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"update", "fixed", "update"}));
  // The counts fit a fixed step of 0.02 s: two frames of 0.01 give one step, and 0.1 s gives five
  // more.
  pump.StepWith(0.1);
  EXPECT_EQ(steps, 6);
  platform::Time::SetTimeScale(0.0f);
  pump.StepWith(1.0);
  EXPECT_EQ(steps, 6);
  platform::Time::SetTimeScale(0.5f);
  // At half speed 0.2 s is 0.1 s of game time, so again five steps, from 6 to 11.
  pump.StepWith(0.2);
  EXPECT_EQ(steps, 11);
  platform::Time::SetTimeScale(1.0f);
  // The hooks hold references to this test's locals, so they must be removed before it returns.
  platform::Runtime::RemoveHook(fixed);
  platform::Runtime::RemoveHook(update);
}

}  // namespace
