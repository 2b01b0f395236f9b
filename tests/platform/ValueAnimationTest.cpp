/*
 * Checks timed value changes by stepping frames of fixed length and looking at the value after a
 * known share of the duration. A colour animation reads and writes the fixture's own colour
 * through two callbacks, while a punch works on the scale of a transform. Running animations are
 * static state shared by the tests, so the fixture clears them before and after each one. The
 * tests cover the exact end value, scaled time, replacement by a newer animation, and the ways an
 * animation ends early.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ValueAnimation.h"
#include "tests/support/FramePump.h"

using platform::Color;
using platform::ValueAnimation;

namespace {

// A colour held by an object, animated over game time by the headless backend's Update hook.
class ValueAnimationTest : public ::testing::Test {
 protected:
  // Each step of the pump is a tenth of a second, so ten steps make one second of unscaled time.
  ValueAnimationTest() : pump_(0.1) { ValueAnimation::Reset(); }
  // The callbacks hold a pointer to this fixture. The destructor body runs before the members are
  // destroyed, so the animations are dropped while the colour still exists.
  ~ValueAnimationTest() override { ValueAnimation::Reset(); }

  // Returns the id of the animation. Every write is counted, so a test can tell an animation that
  // has stopped from one that keeps writing the same colour.
  int Animate(platform::Object* owner, Color target, float seconds) {
    return ValueAnimation::ColorTo(
        owner, [this] { return color_; },
        [this](const Color& c) {
          color_ = c;
          ++writes_;
        },
        target, seconds);
  }

  testing_support::FramePump pump_;
  platform::HeadlessBackend backend_;
  Color color_ = Color::black;
  int writes_ = 0;
};

}  // namespace

TEST_F(ValueAnimationTest, ReachesTheTargetExactlyWhenTheTimeRunsOut) {
  auto* owner = platform::GameObject::Create("Sprite");
  int id = Animate(owner, Color(1, 0.5f, 0, 0), 1.0f);
  pump_.Step(5);
  // Half the time has passed, so each channel is halfway from opaque black: red 0 to 1 gives 0.5,
  // green 0 to 0.5 gives 0.25, alpha 1 to 0 gives 0.5.
  EXPECT_NEAR(color_.r, 0.5f, 1e-5f);
  EXPECT_NEAR(color_.g, 0.25f, 1e-5f);
  EXPECT_NEAR(color_.a, 0.5f, 1e-5f);
  EXPECT_TRUE(ValueAnimation::IsRunning(id));
  pump_.Step(5);
  // The comparison is exact, so the last write has to be the target itself and not a sum of
  // rounded steps.
  EXPECT_EQ(color_, Color(1, 0.5f, 0, 0));
  EXPECT_FALSE(ValueAnimation::IsRunning(id));
  int writes = writes_;
  pump_.Step(3);
  EXPECT_EQ(writes_, writes);  // finished: no further writes
}

TEST_F(ValueAnimationTest, RunsOnGameTime) {
  Animate(nullptr, Color::white, 1.0f);
  platform::Time::SetTimeScale(0);
  pump_.Step(20);
  EXPECT_NEAR(color_.r, 0.0f, 1e-6f);
  platform::Time::SetTimeScale(2);
  // Five steps of 0.1 at double speed make the full second. The twenty steps at scale 0 added
  // nothing.
  pump_.Step(5);
  EXPECT_EQ(color_, Color::white);
}

TEST_F(ValueAnimationTest, ANewAnimationOnTheSameOwnerReplacesTheRunningOne) {
  auto* owner = platform::GameObject::Create("Sprite");
  int first = Animate(owner, Color::white, 1.0f);
  pump_.Step(5);
  // The second starts from the grey the first had reached and takes 0.5 seconds. Had the first
  // kept running, it would be writing white by the end of the next five steps.
  int second = Animate(owner, Color::black, 0.5f);
  EXPECT_FALSE(ValueAnimation::IsRunning(first));
  pump_.Step(5);
  EXPECT_EQ(color_, Color::black);
  EXPECT_FALSE(ValueAnimation::IsRunning(second));
  EXPECT_EQ(ValueAnimation::runningCount(), 0);
}

TEST_F(ValueAnimationTest, StopsSilentlyWhenTheOwnerIsDestroyed) {
  auto* owner = platform::GameObject::Create("Sprite");
  int id = Animate(owner, Color::white, 1.0f);
  pump_.Step(2);
  int writes = writes_;
  platform::Object::Destroy(owner);
  pump_.Step(10);
  EXPECT_FALSE(ValueAnimation::IsRunning(id));
  EXPECT_LE(writes_, writes + 1);  // the frame of the destroy may still write once
  // Two steps bring red to 0.2 and a possible last write to 0.3, so 0.5 would mean that it went
  // on.
  EXPECT_LT(color_.r, 0.5f);
}

TEST_F(ValueAnimationTest, APunchSwingsTheScaleAndEndsExactlyOnItsStart) {
  auto* object = platform::GameObject::Create("Building");
  platform::Transform* t = object->transform();
  t->SetLocalScale({1, 2, 1});
  int id = ValueAnimation::PunchScale(t, {0, 0.1f, 0}, 0.8f);
  float highest = 2.0f;
  float lowest = 2.0f;
  // Seven steps are 0.7 of the 0.8 seconds, so the punch is still swinging when the extremes are
  // checked. The two further steps pass its end.
  for (int i = 0; i < 7; ++i) {
    pump_.Step();
    highest = std::max(highest, t->localScale().y);
    lowest = std::min(lowest, t->localScale().y);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f) << "only the punched axis moves";
  }
  EXPECT_GT(highest, 2.03f);
  EXPECT_LT(lowest, 1.97f) << "it swings both ways";
  // The punch of 0.1 is the limit of the swing: from a scale of 2 it never goes above 2.1.
  EXPECT_LE(highest, 2.1f);
  EXPECT_TRUE(ValueAnimation::IsRunning(id));
  pump_.Step(2);
  EXPECT_EQ(t->localScale(), platform::Vector3(1, 2, 1));
  EXPECT_FALSE(ValueAnimation::IsRunning(id));
  // A punch with no duration starts nothing and returns the id 0.
  EXPECT_EQ(ValueAnimation::PunchScale(t, {0, 0.1f, 0}, 0.0f), 0);
}

TEST_F(ValueAnimationTest, StoppingAnObjectsTweensCanCompleteThemFirst) {
  auto* object = platform::GameObject::Create("Building");
  platform::Transform* t = object->transform();
  int punch = ValueAnimation::PunchScale(t, {0, 0.1f, 0}, 0.8f);
  int colour = Animate(object, Color::white, 1.0f);
  pump_.Step();
  ASSERT_NE(t->localScale().y, 1.0f);
  // The punch was started on the transform and the colour on the object, and stopping by the
  // object ends both. Completing sets each to its own end value: the start scale for the punch,
  // the target for the colour.
  ValueAnimation::StopAll(object, true);
  EXPECT_EQ(t->localScale(), platform::Vector3::one) << "back on its start scale";
  EXPECT_EQ(color_, Color::white) << "the colour at its target";
  EXPECT_FALSE(ValueAnimation::IsRunning(punch));
  EXPECT_FALSE(ValueAnimation::IsRunning(colour));

  // Without completing, a stopped punch stays where it was; a destroyed target ends its punch silently.
  punch = ValueAnimation::PunchScale(t, {0, 0.1f, 0}, 0.8f);
  pump_.Step();
  float held = t->localScale().y;
  ValueAnimation::StopAll(object, false);
  pump_.Step(3);
  EXPECT_EQ(t->localScale().y, held);
  ValueAnimation::PunchScale(t, {0, 0.1f, 0}, 0.8f);
  // The transform goes with its object, so t must not be used after this. The step that follows
  // lets the running punch meet its missing target.
  platform::Object::DestroyImmediate(object);
  pump_.Step();
  EXPECT_EQ(ValueAnimation::runningCount(), 0);
}
