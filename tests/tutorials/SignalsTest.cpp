// Signal anticipants and the signal waits of the tutorial host.

#include <gtest/gtest.h>

#include <memory>

#include "tests/tutorials/TutorialFixture.h"

namespace {

using Tutorials::SignalAnticipant;
using Tutorials::SignalAnticipantMultiple;
using Tutorials::TutorialCallId;
using tutorial_test::TutorialScreen;

void Raise(const std::string& signal) { EventManager::OnSignal().Trigger(signal); }

class SignalsTest : public TutorialScreen {};

TEST_F(SignalsTest, AnAnticipantFiresOnTheExactTextOnlyAndOnlyOnce) {
  struct Case {
    const char* raised;
    bool fires;
  };
  for (const Case& c : {Case{"hint.close", true}, Case{"Hint.close", false}, Case{"hint.close ", false},
                        Case{"hint", false}, Case{"", false}}) {
    SignalAnticipant anticipant("hint.close");
    Raise(c.raised);
    EXPECT_EQ(anticipant.Happened(), c.fires) << "'" << c.raised << "'";
  }

  SignalAnticipant first("BUILD.click");
  SignalAnticipant second("BUILD.click");
  EXPECT_EQ(first.id() + 1, second.id());
  EXPECT_EQ(first.ToString(), "EventAnticipant[" + std::to_string(first.id()) + ", 'BUILD.click']");
  Raise("BUILD.click");
  EXPECT_TRUE(first.Happened() && second.Happened()) << "two anticipants of one text fire on one trigger";
  first.Reset();
  EXPECT_FALSE(first.Happened());
  Raise("BUILD.click");
  EXPECT_FALSE(first.Happened()) << "a fired anticipant has unsubscribed for good";
}

TEST_F(SignalsTest, ADestroyedAnticipantIsNeverCalledEvenFromARunningTrigger) {
  auto doomed = std::make_unique<SignalAnticipant>("x.click");
  // A handler subscribed before it destroys it during the same trigger, which still holds the old list.
  Subscription killer = EventManager::OnSignal().Subscribe(nullptr, EventHandler<std::string>([&](const std::string&) {
    doomed.reset();
  }));
  // Move the doomed one after the killer in the list.
  doomed = std::make_unique<SignalAnticipant>("x.click");
  Raise("x.click");
  EXPECT_EQ(doomed, nullptr);
  EventManager::OnSignal().UnSubscribe(nullptr, killer);
  auto gone = std::make_unique<SignalAnticipant>("y.click");
  gone.reset();
  Raise("y.click");  // nothing left subscribed for it
  EXPECT_EQ(EventManager::OnSignal().Count(), 0u);
}

TEST_F(SignalsTest, AMultipleAnticipantMatchesAStemWithThePostfix) {
  SignalAnticipantMultiple anticipant({"INFO", "UPGRADE"}, ".click");
  EXPECT_EQ(anticipant.ToString(), "EventAnticipantMultiple[1]");
  Raise("UPGRADE");
  Raise("upgrade.click");
  EXPECT_FALSE(anticipant.Happened());
  Raise("UPGRADE.click");
  EXPECT_TRUE(anticipant.Happened());
  EXPECT_EQ(SignalAnticipantMultiple({}, ".click").id(), 2) << "its own counter";

  SignalAnticipantMultiple none({}, ".click");
  Raise(".click");
  EXPECT_FALSE(none.Happened()) << "no stems, never";
}

TEST_F(SignalsTest, WaitSignalEndsOnTheSignalThePredicateOrTheTimeOut) {
  // A predicate already false: ends at once, with no anticipant made.
  auto ended = Start(host->WaitSignal(TutorialCallId("t"), "s", [] { return false; }, 0.0f));
  EXPECT_FALSE(ended.IsRunning());
  EXPECT_EQ(SignalAnticipant::idGeneratorForTesting, 0);

  // A signal raised before the wait starts is missed; one raised after it counts at the next step.
  Raise("s");
  auto waiting = Start(host->WaitSignal(TutorialCallId("t"), "s", {}, 0.0f));
  pump.StepSeconds(5.0);
  EXPECT_TRUE(waiting.IsRunning()) << "no time-out with 0";
  Raise("s");
  pump.Step();
  EXPECT_FALSE(waiting.IsRunning());

  // A predicate that turns false ends the wait.
  bool wanted = true;
  auto superseded = Start(host->WaitSignal(TutorialCallId("t"), "s", [&] { return wanted; }, 0.0f));
  pump.Step(3);
  EXPECT_TRUE(superseded.IsRunning());
  wanted = false;
  pump.Step();
  EXPECT_FALSE(superseded.IsRunning());
}

TEST_F(SignalsTest, TheTimeOutCountsUnscaledTimeAndEndsInTheFirstFrameAfterIt) {
  pump.SetDelta(0.25);
  platform::Time::SetTimeScale(0.0f);  // a paused game stops neither the time-out nor the wait
  auto timed = Start(host->WaitSignal(TutorialCallId("t"), "never", {}, 1.0f));
  pump.Step(4);  // exactly 1 s: not more than the limit yet
  EXPECT_TRUE(timed.IsRunning());
  pump.Step();
  EXPECT_FALSE(timed.IsRunning());
  EXPECT_FALSE(log.Contains("WaitSignal: happened!")) << "a time-out ends without the happened line";

  auto paused = Start(host->WaitSignal(TutorialCallId("t"), "now", {}, 0.0f));
  Raise("now");
  pump.Step();
  EXPECT_FALSE(paused.IsRunning());
  EXPECT_TRUE(log.Contains("WaitSignal: happened!"));
  platform::Time::SetTimeScale(1.0f);
}

}  // namespace
