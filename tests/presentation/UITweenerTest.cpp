// The tween base on a fake clock: easings, timing and styles, the finished notification, Begin and its
// groups, and the property tweens that start from the current value.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "presentation/ui/TweenDelegate.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Graphic.h"
#include "presentation/ui/TweenAlpha.h"
#include "presentation/ui/TweenColor.h"
#include "presentation/ui/TweenFOV.h"
#include "presentation/ui/TweenOrthoSize.h"
#include "presentation/ui/TweenPosition.h"
#include "presentation/ui/TweenRotation.h"
#include "presentation/ui/TweenScale.h"
#include "presentation/ui/TweenTransform.h"
#include "presentation/ui/TweenVolume.h"
#include "presentation/ui/UITweener.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using Engine::UITweener;
using platform::GameObject;
using platform::Vector3;
using Method = Engine::UITweener::Method;
using Style = Engine::UITweener::Style;

namespace {

// Records what the base hands to its subclass.
class ProbeTween : public UITweener {
 public:
  // The name shows up in the error Begin logs when it has no object to add to: "Unable to add
  // ProbeTween".
  ENGINE_TYPE_NAME(ProbeTween)
  std::vector<std::pair<float, bool>> samples;
  // Answers -1 before the first sample. None of the easing values expected in this file is -1, so
  // a missing sample cannot pass for factor 0.
  float last() const { return samples.empty() ? -1.0f : samples.back().first; }
  // Counts the samples flagged as finished. This can exceed the number of notifications: a finish
  // inside a running notification is sampled but does not call the callbacks again.
  int finishes() const {
    int n = 0;
    for (const auto& s : samples) n += s.second ? 1 : 0;
    return n;
  }

 protected:
  // The factor arrives here after easing and curve, while tweenFactor() gives the plain progress;
  // the two differ as soon as a method other than Linear is set.
  void OnUpdate(float factor, bool isFinished) override { samples.emplace_back(factor, isFinished); }
};

// Frames last 0.25 s, which a float holds exactly. A one-second tween therefore moves through
// 0.25, 0.5, 0.75 and 1 without rounding, and many tests can compare factors with EXPECT_EQ
// instead of a tolerance.
class UITweenerTest : public ::testing::Test {
 protected:
  // Makes a new object on each call and leaves it in the object field. Later Begin calls on that
  // field reuse the tween made here, until another Probe call points the field at a new object.
  ProbeTween* Probe(float duration) {
    object = GameObject::Create("tweened");
    return UITweener::Begin<ProbeTween>(object, duration);
  }

  testing_support::FramePump pump{0.25};
  testing_support::LogCapture log;
  GameObject* object = nullptr;
};

TEST_F(UITweenerTest, EasingsAtFivePoints) {
  struct Case {
    Method method;
    bool steeper;
    float expected[5];  // at 0, 0.25, 0.5, 0.75, 1
  };
  // At 0.5 EaseIn gives 1 - sin(π/4) = 0.292893, and the steeper form squares it to 0.085786.
  // EaseOut gives sin(π/4) = 0.707107, steeper 1 - 0.292893² = 0.914214. The Out rows of bounce
  // and bubbling mirror the In rows: at 0.25 BounceOut is 1 - 0.972655 = 0.027345. Steeper changes
  // nothing for linear, bounce and bubbling.
  const Case cases[] = {
      {Method::Linear, false, {0, 0.25f, 0.5f, 0.75f, 1}},
      {Method::Linear, true, {0, 0.25f, 0.5f, 0.75f, 1}},
      {Method::EaseIn, false, {0, 0.076120f, 0.292893f, 0.617317f, 1}},
      {Method::EaseIn, true, {0, 0.005794f, 0.085786f, 0.381080f, 1}},
      {Method::EaseOut, false, {0, 0.382683f, 0.707107f, 0.923880f, 1}},
      {Method::EaseOut, true, {0, 0.618920f, 0.914214f, 0.994206f, 1}},
      {Method::EaseInOut, false, {0, 0.090845f, 0.5f, 0.909155f, 1}},
      {Method::EaseInOut, true, {0, 0.016506f, 0.5f, 0.983494f, 1}},
      {Method::BounceIn, false, {0, 0.473031f, 0.765625f, 0.972655f, 1}},
      {Method::BounceIn, true, {0, 0.473031f, 0.765625f, 0.972655f, 1}},
      {Method::BounceOut, false, {0, 0.027345f, 0.234375f, 0.526969f, 1}},
      {Method::BubblingIn, false, {0, 0.625f, 1, 1.125f, 1}},
      {Method::BubblingIn, true, {0, 0.625f, 1, 1.125f, 1}},
      {Method::BubblingOut, false, {0, -0.125f, 0, 0.375f, 1}},
  };
  const float points[5] = {0, 0.25f, 0.5f, 0.75f, 1};
  ProbeTween* tween = Probe(1.0f);
  // The default curve holds its end values, so it would flatten the 1.125 and -0.125 of the
  // bubbling rows. Without a curve the eased value reaches the probe unchanged.
  tween->animationCurve = nullptr;
  for (const Case& c : cases) {
    tween->method = c.method;
    tween->steeperCurves = c.steeper;
    for (int i = 0; i < 5; ++i) {
      tween->Sample(points[i], false);
      // The expected values are rounded to six decimals, hence the tolerance.
      EXPECT_NEAR(tween->last(), c.expected[i], 2e-5f)
          << "method " << static_cast<int>(c.method) << (c.steeper ? " steep" : "") << " at " << points[i];
    }
  }
  // Factors outside 0..1 are clamped before easing.
  tween->method = Method::Linear;
  tween->Sample(1.7f, false);
  EXPECT_EQ(tween->last(), 1.0f);
  tween->Sample(-0.3f, false);
  EXPECT_EQ(tween->last(), 0.0f);
}

TEST_F(UITweenerTest, BounceKeepsItsTwoConstants) {
  // The first piece uses 7.5685 and the later ones 7.5625. At 0.3 that is 0.681165 against
  // 0.680625, far more than the tolerance, so making the two constants equal fails here.
  EXPECT_NEAR(UITweener::BounceLogic(0.3f), 7.5685f * 0.09f, 1e-6f) << "first piece";
  // The second piece is centred near 0.545454: 0.6 - 0.545454 = 0.054546, which gives about
  // 0.7725.
  EXPECT_NEAR(UITweener::BounceLogic(0.6f), 7.5625f * 0.054546f * 0.054546f + 0.75f, 1e-6f);
  // The next piece is centred near 0.818181: 0.85 - 0.818181 = 0.031819, which gives about 0.9452.
  EXPECT_NEAR(UITweener::BounceLogic(0.85f), 7.5625f * 0.031819f * 0.031819f + 0.9375f, 1e-6f);
}

TEST_F(UITweenerTest, TheDefaultCurveIsTheIdentityAndHoldsItsEnds) {
  ProbeTween* tween = Probe(1.0f);
  ASSERT_NE(tween->animationCurve, nullptr);
  for (float v : {0.0f, 0.1f, 0.33f, 0.5f, 0.8f, 1.0f}) {
    tween->Sample(v, false);
    EXPECT_NEAR(tween->last(), v, 1e-6f);
  }
  // So an overshooting easing only overshoots without a curve.
  tween->method = Method::BubblingIn;
  // The easing yields 3 · 0.75 - 2 · 0.75² = 1.125. The curve is evaluated after it and answers
  // its last value, 1, for an input beyond its end.
  tween->Sample(0.75f, false);
  EXPECT_EQ(tween->last(), 1.0f);
  tween->animationCurve = nullptr;
  tween->Sample(0.75f, false);
  EXPECT_FLOAT_EQ(tween->last(), 1.125f);
}

TEST_F(UITweenerTest, RunsOverItsDurationThenFinishesOnceAndDisables) {
  ProbeTween* tween = Probe(1.0f);
  // Five frames make the six samples, because the first frame gives two. The fourth frame lands on
  // exactly 1 and is not yet finished; the fifth would go past the end, so it is held at 1 and
  // finishes. The sixth adds nothing, as the tween is disabled by then.
  pump.Step(6);
  // The first step only fixes the start time; the same frame's update then moves by one frame.
  EXPECT_EQ(tween->samples, (std::vector<std::pair<float, bool>>{
                                {0.0f, false}, {0.25f, false}, {0.5f, false}, {0.75f, false}, {1.0f, false}, {1.0f, true}}));
  EXPECT_FALSE(tween->enabled());
}

TEST_F(UITweenerTest, EachEnableWaitsOutTheDelayAgain) {
  ProbeTween* tween = Probe(1.0f);
  tween->delay = 0.5f;
  pump.Step(2);  // start time fixed at 0.75
  EXPECT_TRUE(tween->samples.empty());
  // The clock now reads 0.75, the start time, so this frame is the first to move the factor: 0 +
  // 0.25.
  pump.Step();
  EXPECT_EQ(tween->last(), 0.25f);

  tween->SetEnabled(false);
  tween->SetEnabled(true);
  tween->samples.clear();
  pump.Step(2);  // re-enabled at 1.0: waits until 1.5
  EXPECT_TRUE(tween->samples.empty());
  // At 1.5 the second wait is over, and the factor goes on from where it stood: 0.25 + 0.25 = 0.5.
  pump.Step();
  EXPECT_EQ(tween->last(), 0.5f) << "the factor is kept; only the wait starts again";
}

TEST_F(UITweenerTest, PingPongReflectsAnOvershootAndTurnsRound) {
  ProbeTween* tween = Probe(1.0f);
  tween->style = Style::PingPong;
  // The start has to be over before the factor is placed by hand, so that the next step is a plain
  // move from 0.9.
  pump.Step();
  tween->SetTweenFactor(0.9f);
  // 0.9 + 0.3 = 1.2 passes the end by 0.2, so the factor becomes 1 - 0.2 = 0.8 and the direction
  // turns.
  pump.StepWith(0.3);
  EXPECT_NEAR(tween->tweenFactor(), 0.8f, 1e-5f);
  EXPECT_NEAR(tween->last(), 0.8f, 1e-5f);
  EXPECT_EQ(tween->direction(), UITweener::Direction::Reverse);
  pump.StepWith(0.9);  // 0.8 - 0.9 = -0.1: reflected to 0.1, forward again
  EXPECT_NEAR(tween->tweenFactor(), 0.1f, 1e-5f);
  EXPECT_EQ(tween->direction(), UITweener::Direction::Forward);
  // Turning round at either end is not a finish, so the tween neither flags one nor disables
  // itself.
  EXPECT_EQ(tween->finishes(), 0);
  EXPECT_TRUE(tween->enabled());
}

TEST_F(UITweenerTest, LoopNeverEnds) {
  // A frame moves the factor by 0.25 / 0.6, about 0.417, so wraps come at uneven points rather
  // than exactly on 1. The 40 frames below cover 10 s, more than sixteen rounds.
  ProbeTween* tween = Probe(0.6f);
  tween->style = Style::Loop;
  int finished = 0;
  tween->AddOnFinished([&] { ++finished; });
  pump.Step(40);
  EXPECT_TRUE(tween->enabled());
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(tween->finishes(), 0);
  // The overshoot has to be wrapped before it is sampled; otherwise a value above 1 would turn up
  // here.
  for (const auto& s : tween->samples) {
    EXPECT_GE(s.first, 0.0f);
    EXPECT_LE(s.first, 1.0f);
  }
}

TEST_F(UITweenerTest, DurationZero) {
  // Started through Begin: the end at once, disabled, without waiting for a frame.
  ProbeTween* begun = Probe(0.0f);
  EXPECT_EQ(begun->samples, (std::vector<std::pair<float, bool>>{{1.0f, true}}));
  EXPECT_FALSE(begun->enabled());

  // Enabled directly: finishes in its first step at the factor it had.
  GameObject* other = GameObject::Create("direct");
  auto* direct = other->AddComponent<ProbeTween>();
  direct->duration = 0.0f;
  direct->SetTweenFactor(0.4f);
  int finished = 0;
  direct->AddOnFinished([&] { ++finished; });
  // Three frames but one sample: the first step finishes and disables the tween, and the other two
  // show that it stays quiet.
  pump.Step(3);
  ASSERT_EQ(direct->samples.size(), 1u);
  EXPECT_NEAR(direct->samples[0].first, 0.4f, 1e-6f);
  EXPECT_TRUE(direct->samples[0].second);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(direct->enabled());
}

TEST_F(UITweenerTest, TimeScaleZeroStopsOnlyScaledTweens) {
  ProbeTween* unscaled = Probe(1.0f);
  auto* scaled = object->AddComponent<ProbeTween>();
  scaled->ignoreTimeScale = false;
  platform::Time::SetTimeScale(0.0f);
  // No game time passes in these frames, so the scaled tween stays at 0, while the other counts
  // real frames: 3 · 0.25 = 0.75.
  pump.Step(3);
  EXPECT_EQ(unscaled->tweenFactor(), 0.75f);
  EXPECT_EQ(scaled->tweenFactor(), 0.0f);
  platform::Time::SetTimeScale(0.5f);
  pump.Step(2);
  EXPECT_EQ(scaled->tweenFactor(), 0.25f) << "two frames of 0.125 s of game time";
}

TEST_F(UITweenerTest, ToggleMidWayRunsBackAndFinishesAtTheStart) {
  ProbeTween* tween = Probe(1.0f);
  pump.Step(2);
  ASSERT_EQ(tween->tweenFactor(), 0.5f);
  // Between the ends Toggle turns the current direction round and keeps the factor, so the next
  // frame goes from 0.5 down to 0.25.
  tween->Toggle();
  EXPECT_EQ(tween->direction(), UITweener::Direction::Reverse);
  pump.Step();
  EXPECT_EQ(tween->tweenFactor(), 0.25f);
  // The first of these frames reaches 0 exactly and does not finish; the second would go below 0,
  // is held there and finishes, just as the forward run does at 1.
  pump.Step(2);
  EXPECT_EQ(tween->samples.back(), std::make_pair(0.0f, true));
  EXPECT_FALSE(tween->enabled());
  tween->Toggle();  // at the start: forward
  EXPECT_EQ(tween->direction(), UITweener::Direction::Forward);
  EXPECT_TRUE(tween->enabled());
}

TEST_F(UITweenerTest, PlayReverseAndResetToBeginning) {
  ProbeTween* tween = Probe(1.0f);
  tween->PlayReverse();
  EXPECT_EQ(tween->direction(), UITweener::Direction::Reverse);
  // The reset samples at once: last() is 1 below although no frame has been stepped since Begin.
  tween->ResetToBeginning();
  EXPECT_EQ(tween->tweenFactor(), 1.0f) << "reversed, the beginning is the end";
  EXPECT_EQ(tween->last(), 1.0f);
  tween->PlayForward();
  tween->ResetToBeginning();
  EXPECT_EQ(tween->tweenFactor(), 0.0f);
}

TEST_F(UITweenerTest, LastingCallbacksRunAtEveryFinishOneShotOnce) {
  ProbeTween* tween = Probe(0.5f);
  int lasting = 0;
  int oneShot = 0;
  const auto lastingId = tween->AddOnFinished([&] { ++lasting; });
  tween->AddOnFinished([&] { ++oneShot; }, true);
  // Begin finds the same tween on the object, rewinds and enables it, but keeps its registered
  // callbacks; the counts below rest on that. A frame is half of the 0.5 s duration, so five
  // frames carry it past its end with some to spare.
  auto runToEnd = [&] {
    UITweener::Begin<ProbeTween>(object, 0.5f);
    pump.Step(5);
  };
  runToEnd();
  EXPECT_EQ(lasting, 1);
  EXPECT_EQ(oneShot, 1);
  runToEnd();
  EXPECT_EQ(lasting, 2);
  EXPECT_EQ(oneShot, 1);
  // Removal works by the id that AddOnFinished returned, so that id has to be kept for as long as
  // the callback may need to go.
  tween->RemoveOnFinished(lastingId);
  runToEnd();
  EXPECT_EQ(lasting, 2);

  // SetOnFinished replaces every callback.
  int replaced = 0;
  // This callback is registered only to be replaced: if SetOnFinished merely added its own,
  // lasting would rise to 3.
  tween->AddOnFinished([&] { ++lasting; });
  tween->SetOnFinished([&] { ++replaced; });
  runToEnd();
  EXPECT_EQ(lasting, 2);
  EXPECT_EQ(replaced, 1);
}

TEST_F(UITweenerTest, ACallbackThatRestartsItsTweenRunsOncePerFinish) {
  GameObject* host = GameObject::Create("instant");
  auto* tween = host->AddComponent<ProbeTween>();
  tween->duration = 0.0f;
  int runs = 0;
  UITweener* seen = nullptr;
  // With duration 0 the restart finishes before PlayForward returns. If that inner finish called
  // the callbacks too, this one would call itself without end; so runs stays at 1 while two
  // finishes are sampled.
  tween->AddOnFinished([&] {
    ++runs;
    seen = UITweener::current();
    tween->PlayForward();  // finishes again at once, inside this notification
  });
  pump.Step();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen, tween);
  EXPECT_EQ(UITweener::current(), nullptr) << "restored after the notification";
  EXPECT_FALSE(tween->enabled());
  EXPECT_EQ(tween->finishes(), 2) << "the inner finish sampled the end without notifying";

  tween->SetEnabled(true);
  pump.Step();
  EXPECT_EQ(runs, 2) << "the lasting callback stayed registered";

  // A tween restarted from its callback with a duration runs once per finish, round after round.
  ProbeTween* looping = Probe(0.5f);
  int rounds = 0;
  // The rewind has to come before the play: at factor 1 a forward run would pass the end again in
  // its next frame instead of playing a whole round.
  looping->AddOnFinished([&] {
    ++rounds;
    looping->ResetToBeginning();
    looping->PlayForward();
  });
  pump.Step(12);
  EXPECT_GE(rounds, 3);
  // With a real duration each restart finishes in a later frame, outside the notification, so
  // finishes and callbacks match one to one, unlike in the instant case above.
  EXPECT_EQ(rounds, looping->finishes());
}

TEST_F(UITweenerTest, TheFinishedMessageGoesToTheReceiverWhenThereIsOne) {
  ProbeTween* tween = Probe(0.25f);
  GameObject* receiver = GameObject::Create("receiver");
  std::vector<UITweener*> received;
  // The tween travels in the std::any as a UITweener*. The cast must name exactly that type, since
  // std::any does not convert between pointer types: asking for ProbeTween* would throw.
  receiver->AddMessageHandler("OnTweenDone", nullptr,
                              [&](const std::any& a) { received.push_back(std::any_cast<UITweener*>(a)); });
  tween->eventReceiver = receiver;
  tween->callWhenFinished = "OnTweenDone";
  pump.Step(3);
  EXPECT_EQ(received, std::vector<UITweener*>{tween});

  // A receiver without a handler of that name, or no name: nothing happens, nothing is logged.
  UITweener::Begin<ProbeTween>(object, 0.25f);
  tween->eventReceiver = GameObject::Create("deaf");
  tween->callWhenFinished = "OnTweenDone";
  pump.Step(3);
  // Begin clears both the receiver and the message name. The name is left empty this time, so even
  // the receiver that has a handler gets nothing.
  UITweener::Begin<ProbeTween>(object, 0.25f);
  tween->eventReceiver = receiver;
  pump.Step(3);
  EXPECT_EQ(received.size(), 1u);
  // All three runs finished, so the missing messages come from the lookup and not from a tween
  // that never reached its end.
  EXPECT_EQ(tween->finishes(), 3);
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(UITweenerTest, BeginReusesTheGroupZeroTweenAndResetsIt) {
  GameObject* host = GameObject::Create("grouped");
  auto* grouped = host->AddComponent<ProbeTween>();
  // Begin looks for a tween of group 0. Moving this one to group 1 first makes Begin add a second
  // component instead of taking this one over.
  grouped->tweenGroup = 1;
  auto* begun = UITweener::Begin<ProbeTween>(host, 1.0f);
  EXPECT_NE(begun, grouped) << "a tween of another group is left alone";
  EXPECT_EQ(host->GetComponents<ProbeTween>().size(), 2u);
  EXPECT_EQ(UITweener::Begin<ProbeTween>(host, 1.0f), begun);

  // From here each setting is moved away from its default, so that the checks after the next Begin
  // show a reset and not a value that was never changed.
  begun->style = Style::PingPong;
  begun->animationCurve = nullptr;
  begun->callWhenFinished = "Done";
  begun->eventReceiver = host;
  // Running back from 0 goes below the start, and PingPong reflects that to a positive factor. The
  // assertion after the step makes sure there is progress for Begin to rewind.
  begun->PlayReverse();
  pump.Step(2);
  ASSERT_NE(begun->tweenFactor(), 0.0f);
  EXPECT_EQ(UITweener::Begin<ProbeTween>(host, 2.0f), begun);
  EXPECT_EQ(begun->tweenFactor(), 0.0f);
  EXPECT_EQ(begun->duration, 2.0f);
  EXPECT_EQ(begun->style, Style::Once);
  EXPECT_EQ(begun->animationCurve, UITweener::DefaultCurve());
  EXPECT_TRUE(begun->callWhenFinished.empty());
  EXPECT_FALSE(begun->eventReceiver);
  EXPECT_EQ(begun->direction(), UITweener::Direction::Forward);
  EXPECT_TRUE(begun->enabled());

  // A null object gives a null tween and one logged error, so callers can test the result.
  EXPECT_EQ(UITweener::Begin<ProbeTween>(nullptr, 1.0f), nullptr);
  EXPECT_EQ(log.Texts(platform::LogType::Error), std::vector<std::string>{"Unable to add ProbeTween"});
}

TEST_F(UITweenerTest, TheCallbackTweenHandsOverTheEasedFactor) {
  GameObject* host = GameObject::Create("delegate");
  std::vector<std::pair<float, bool>> calls;
  auto* tween = Engine::TweenDelegate::Begin(host, 0.0f, [&](float f, bool done) { calls.emplace_back(f, done); });
  EXPECT_EQ(calls, (std::vector<std::pair<float, bool>>{{1.0f, true}})) << "a new callback sees an instant end";
  EXPECT_FALSE(tween->enabled());

  calls.clear();
  // The existing tween is reused and its callback replaced. The calls land in the same list, which
  // is why it was cleared first.
  EXPECT_EQ(Engine::TweenDelegate::Begin(host, 1.0f, [&](float f, bool done) { calls.emplace_back(f, done); }), tween);
  tween->method = Method::EaseOut;
  tween->animationCurve = nullptr;
  // The list now holds the start sample at 0 and the first frame at 0.25, which EaseOut turns into
  // sin(π/8) = 0.382683.
  pump.Step();  // its first start: the start step, then a frame's worth
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NEAR(calls[1].first, 0.382683f, 1e-5f);
}

// Every property tween: Begin starts from the current value, a step shows the interpolation, the end shows
// the target.
TEST_F(UITweenerTest, PropertyTweensStartFromTheCurrentValue) {
  GameObject* o = GameObject::Create("props");
  auto* image = o->AddComponent<platform::Image>();
  auto* camera = o->AddComponent<platform::Camera>();
  auto* source = o->AddComponent<platform::AudioSource>();
  // Starting values differ from the targets, so at the half-way point each property can be told
  // from both its start and its end.
  image->color = platform::Color(1, 0, 0, 0.2f);
  camera->fieldOfView = 40.0f;
  camera->orthographicSize = 2.0f;
  source->SetVolume(0.8f);
  o->transform()->SetLocalPosition({1, 2, 3});
  o->transform()->SetLocalScale({1, 1, 1});

  // The order of these calls matters for the image: the colour tween is begun after the alpha
  // tween and writes the whole colour after it in the same frame.
  Engine::TweenAlpha::Begin(o, 1.0f, 1.0f);
  Engine::TweenColor::Begin(o, 1.0f, platform::Color(0, 0, 1, 0.2f));
  Engine::TweenPosition::Begin(o, 1.0f, {3, 2, 1});
  Engine::TweenScale::Begin(o, 1.0f, {2, 3, 1});
  Engine::TweenFOV::Begin(o, 1.0f, 60.0f);
  Engine::TweenOrthoSize::Begin(o, 1.0f, 4.0f);
  Engine::TweenVolume::Begin(o, 1.0f, 0.0f);
  pump.Step(2);  // factor 0.5

  // Half way between start and target: x (1 + 3) / 2 = 2, scale y (1 + 3) / 2 = 2, field of view
  // (40 + 60) / 2 = 50, size (2 + 4) / 2 = 3, volume 0.8 / 2 = 0.4.
  EXPECT_NEAR(o->transform()->localPosition().x, 2.0f, 1e-5f);
  EXPECT_NEAR(o->transform()->localScale().y, 2.0f, 1e-5f);
  EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-4f);
  EXPECT_NEAR(camera->orthographicSize, 3.0f, 1e-5f);
  EXPECT_NEAR(source->volume(), 0.4f, 1e-5f);
  // Colour and alpha tweens both drive the image: the later one set the last value this frame.
  EXPECT_NEAR(image->color.b, 0.5f, 1e-5f);

  // The factor goes 0.75, 1, then finishes at 1. At the end the values must equal the targets
  // exactly, so most checks below have no tolerance.
  pump.Step(3);
  EXPECT_EQ(o->transform()->localPosition(), Vector3(3, 2, 1));
  EXPECT_EQ(o->transform()->localScale(), Vector3(2, 3, 1));
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(UITweenerTest, AlphaPrefersTheCanvasGroupOverTheGraphic) {
  GameObject* o = GameObject::Create("faded");
  auto* image = o->AddComponent<platform::Image>();
  auto* group = o->AddComponent<platform::CanvasGroup>();
  // The group starts at 0 while the image keeps alpha 1, so the from value tells which of the two
  // the tween read.
  group->alpha = 0.0f;
  auto* tween = Engine::TweenAlpha::Begin(o, 1.0f, 1.0f);
  EXPECT_EQ(tween->from, 0.0f);
  pump.Step(2);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-6f);
  EXPECT_EQ(image->color.a, 1.0f);

  // Alpha stays within 0..1 under an overshooting easing; a scale follows the overshoot.
  GameObject* bubbling = GameObject::Create("bubbling");
  auto* bubblingGroup = bubbling->AddComponent<platform::CanvasGroup>();
  bubblingGroup->alpha = 0.5f;
  // Begin puts the default curve back, so the method and the missing curve have to be set after
  // it, on the tweens it returns.
  for (UITweener* t : std::vector<UITweener*>{Engine::TweenAlpha::Begin(bubbling, 1.0f, 1.0f),
                                              Engine::TweenScale::Begin(bubbling, 1.0f, {2, 2, 2})}) {
    t->method = Method::BubblingIn;
    t->animationCurve = nullptr;
  }
  pump.Step(3);  // factor 0.75: eased 1.125
  // The alpha would be 0.5 + 0.5 · 1.125 = 1.0625 and is held at 1; the scale is 1 + 1 · 1.125 =
  // 2.125 and is kept.
  EXPECT_EQ(bubblingGroup->alpha, 1.0f);
  EXPECT_NEAR(bubbling->transform()->localScale().x, 2.125f, 1e-5f);
}

TEST_F(UITweenerTest, RotationLerpsAnglesSoAHalfCircleBothWaysIsAFullTurn) {
  GameObject* o = GameObject::Create("spinner");
  o->transform()->SetLocalEulerAngles({0, 0, 180});
  auto* tween = Engine::TweenRotation::Begin(o, 1.0f, Vector3(0, 0, -180));
  // 180 and -180 are the same orientation, so the angle read from the transform could leave no
  // distance to turn. Setting from by hand fixes the span at 360 degrees, 90 for each
  // quarter-second frame.
  tween->from = {0, 0, 180};
  tween->style = Style::Loop;
  std::vector<float> angles;
  for (int i = 0; i < 4; ++i) {
    pump.Step();
    angles.push_back(o->transform()->localEulerAngles().z);
  }
  // 180 → 90 → 0 → -90 → -180: a full turn.
  const float expected[4] = {90.0f, 0.0f, -90.0f, -180.0f};
  // DeltaAngle compares modulo a full turn, so a transform that reports 270 still matches -90.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(platform::Mathf::DeltaAngle(angles[i], expected[i]), 0.0f, 1e-3f) << i;
}

TEST_F(UITweenerTest, TransformTweenMovesToTheTargetsPlacement) {
  GameObject* mover = GameObject::Create("mover");
  GameObject* goal = GameObject::Create("goal");
  goal->transform()->SetPosition({4, 0, 0});
  goal->transform()->SetRotation(platform::Quaternion::Euler(0, 90, 0));
  goal->transform()->SetLocalScale({3, 3, 3});
  // The mover starts at the origin, unrotated, with scale 1. Half way it is therefore at x = 2,
  // turned by 45 degrees and scaled by (1 + 3) / 2 = 2.
  Engine::TweenTransform::Begin(mover, 1.0f, goal->transform());
  pump.Step(2);
  EXPECT_NEAR(mover->transform()->position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(mover->transform()->eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(mover->transform()->localScale().x, 2.0f, 1e-5f);
  pump.Step(3);
  EXPECT_NEAR(mover->transform()->position().x, 4.0f, 1e-5f);
}

}  // namespace
