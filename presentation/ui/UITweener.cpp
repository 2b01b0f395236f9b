/*
 * Drives a tween's factor over time, eases it and hands the result to the subclass through
 * OnUpdate. Start, Update and Play lead into Advance, which moves mFactor and calls either Sample
 * or, when a Once tween runs out, Finish. The sign of mAmountPerDelta is the direction, so code
 * that changes speed or direction must keep the two together. Finish runs the callbacks from
 * mTemp, while gCurrent marks the tween being notified.
 */
#include "presentation/ui/UITweener.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "foundation/core/Logger.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace Engine {

namespace {
UITweener* gCurrent = nullptr;
// Shared by all tweens, so an id from one tween does not match a callback on another.
UITweener::CallbackId gNextCallbackId = 1;
constexpr float kPi = platform::Mathf::PI;
}  // namespace

UITweener* UITweener::current() {
  return gCurrent;
}

std::shared_ptr<const platform::AnimationCurve> UITweener::DefaultCurve() {
  static const auto curve = std::make_shared<const platform::AnimationCurve>(
      platform::AnimationCurve{{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}});
  return curve;
}

// Recomputes the rate lazily when duration has changed, and copysign keeps the direction: a
// reversed tween set to 0.5 seconds gets -2 per second.
float UITweener::amountPerDelta() {
  if (duration != mDuration) {
    mDuration = duration;
    const float magnitude = duration > 0.0f ? 1.0f / duration : 1000.0f;
    mAmountPerDelta = std::copysign(magnitude, mAmountPerDelta);
  }
  return mAmountPerDelta;
}

void UITweener::SetTweenFactor(float factor) {
  mFactor = platform::Mathf::Clamp01(factor);
}

void UITweener::Reset() {
  if (mStarted) return;
  SetStartToCurrentValue();
  SetEndToCurrentValue();
}

void UITweener::Play(bool forward) {
  mAmountPerDelta = std::fabs(amountPerDelta());
  if (!forward) mAmountPerDelta = -mAmountPerDelta;
  SetEnabled(true);
  Advance();
}

// Clearing mStarted makes the next step fix a new start time, so the delay runs again. A disabled
// tween stays disabled.
void UITweener::ResetToBeginning() {
  mStarted = false;
  mFactor = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
  Sample(mFactor, false);
}

void UITweener::Toggle() {
  mAmountPerDelta = mFactor > 0.0f ? -amountPerDelta() : std::fabs(amountPerDelta());
  SetEnabled(true);
}

UITweener::CallbackId UITweener::SetOnFinished(std::function<void()> callback, bool oneShot) {
  onFinished.clear();
  return AddOnFinished(std::move(callback), oneShot);
}

UITweener::CallbackId UITweener::AddOnFinished(std::function<void()> callback, bool oneShot) {
  const CallbackId id = gNextCallbackId++;
  onFinished.push_back({id, std::move(callback), oneShot});
  return id;
}

// Also searches mTemp, so a callback can cancel one that is still due in the running notification
// and keep it from being registered again.
void UITweener::RemoveOnFinished(CallbackId id) {
  const auto same = [id](const FinishedCallback& c) { return c.id == id; };
  std::erase_if(onFinished, same);
  if (mTemp) std::erase_if(*mTemp, same);
}

float UITweener::BounceLogic(float v) {
  if (v < 0.363636f) return 7.5685f * v * v;
  if (v < 0.727272f) {
    v -= 0.545454f;
    return 7.5625f * v * v + 0.75f;
  }
  if (v < 0.90909f) {
    v -= 0.818181f;
    return 7.5625f * v * v + 0.9375f;
  }
  v -= 0.9545454f;
  return 7.5625f * v * v + 0.984375f;
}

// Simplifies to 3v - 2v², which passes 1 at v = 0.5, peaks at 1.125 at v = 0.75 and returns to 1
// at v = 1.
float UITweener::BubblingLogic(float v) {
  return v * v + 2.0f * v * (1.0f - v) * 1.5f;
}

float UITweener::Ease(Method method, bool steeperCurves, float factor) {
  float v = platform::Mathf::Clamp01(factor);
  switch (method) {
    case Method::Linear:
      break;
    case Method::EaseIn:
      v = 1.0f - std::sin((1.0f - v) * kPi * 0.5f);
      if (steeperCurves) v *= v;
      break;
    case Method::EaseOut:
      v = std::sin(v * kPi * 0.5f);
      // Squares the distance left to 1 rather than the value, so the end flattens: a factor of 0.5
      // gives 0.707, then 1 - 0.293² = 0.914.
      if (steeperCurves) {
        v = 1.0f - v;
        v = 1.0f - v * v;
      }
      break;
    case Method::EaseInOut:
      v = v - std::sin(v * 2.0f * kPi) / (2.0f * kPi);
      if (steeperCurves) {
        // Maps the value to -1..1 and squares the distance to the nearer end, which steepens both
        // halves alike; 0.5 stays 0.5.
        const float w = v * 2.0f - 1.0f;
        const float rest = 1.0f - std::fabs(w);
        v = platform::Mathf::Sign(w) * (1.0f - rest * rest) * 0.5f + 0.5f;
      }
      break;
    case Method::BounceIn:
      v = BounceLogic(v);
      break;
    case Method::BounceOut:
      v = 1.0f - BounceLogic(1.0f - v);
      break;
    case Method::BubblingIn:
      v = BubblingLogic(v);
      break;
    case Method::BubblingOut:
      v = 1.0f - BubblingLogic(1.0f - v);
      break;
  }
  return v;
}

void UITweener::Sample(float factor, bool isFinished) {
  float v = Ease(method, steeperCurves, factor);
  if (animationCurve) v = animationCurve->Evaluate(v);
  OnUpdate(v, isFinished);
}

void UITweener::Start() {
  Advance();
}

void UITweener::Update() {
  Advance();
}

// The factor is kept, so a tween enabled again continues from where it stopped once its delay has
// passed.
void UITweener::OnDisable() {
  mStarted = false;
}

void UITweener::Advance() {
  float delta = ignoreTimeScale ? platform::Time::unscaledDeltaTime() : platform::Time::deltaTime();
  const float time = ignoreTimeScale ? platform::Time::unscaledTime() : platform::Time::time();
  if (!mStarted) {
    mStarted = true;
    mStartTime = time + delay;
    // The frame time before the start does not belong to the tween, so the first step adds
    // nothing.
    delta = 0.0f;
  }
  if (time < mStartTime) return;

  mFactor += amountPerDelta() * delta;
  if (style == Style::Loop) {
    // Keeps the overshoot so the speed stays even across the wrap: 1.25 becomes 0.25.
    if (mFactor > 1.0f) mFactor -= std::floor(mFactor);
  } else if (style == Style::PingPong) {
    if (mFactor > 1.0f) {
      // Reflects the overshoot back from the end: 1.25 becomes 0.75, and the flipped sign then
      // carries the factor down.
      mFactor = 1.0f - (mFactor - std::floor(mFactor));
      mAmountPerDelta = -mAmountPerDelta;
    } else if (mFactor < 0.0f) {
      mFactor = -mFactor;
      mFactor -= std::floor(mFactor);
      mAmountPerDelta = -mAmountPerDelta;
    }
  }

  // The comparisons are strict, so a factor landing exactly on 1 is sampled as an ordinary step
  // and finishes on a later one.
  if (style == Style::Once && (duration == 0.0f || mFactor > 1.0f || mFactor < 0.0f)) {
    Finish();
  } else {
    Sample(mFactor, false);
  }
}

void UITweener::Finish() {
  // A callback may destroy this tween's object at once; keep the component alive until the end.
  const auto keepAlive = shared_from_this();
  mFactor = platform::Mathf::Clamp01(mFactor);
  Sample(mFactor, true);
  SetEnabled(false);
  // A callback that restarts the tween may finish it again inside this very notification: that inner
  // finish samples and disables, but notifies nobody a second time.
  if (gCurrent == this) return;
  struct RestoreCurrent {
    UITweener* previous;
    ~RestoreCurrent() { gCurrent = previous; }
  } restore{gCurrent};
  gCurrent = this;

  // Empties onFinished first, so callbacks added during the notification wait for the next finish
  // instead of running in this one.
  mTemp = std::move(onFinished);
  onFinished.clear();
  // Walks a copy of the ids, because a callback may erase entries from mTemp and invalidate its
  // iterators.
  std::vector<CallbackId> order;
  order.reserve(mTemp->size());
  for (const auto& c : *mTemp) order.push_back(c.id);
  for (const CallbackId id : order) {
    // Earlier callbacks may have removed later ones.
    const auto at = std::find_if(mTemp->begin(), mTemp->end(), [id](const FinishedCallback& c) { return c.id == id; });
    if (at == mTemp->end() || !at->action) continue;
    // Runs a copy, since a callback that removes itself would otherwise destroy the function while
    // it is executing.
    const auto action = at->action;
    action();
  }
  // Lasting callbacks return behind those added during the notification, so the running order can
  // change between finishes.
  for (const auto& c : *mTemp) {
    if (c.oneShot) continue;
    const bool present =
        std::any_of(onFinished.begin(), onFinished.end(), [&c](const FinishedCallback& kept) { return kept.id == c.id; });
    if (!present) onFinished.push_back(c);
  }
  mTemp.reset();

  // The message carries a UITweener pointer, so the receiver must cast the any to that type, not
  // to the subclass.
  if (eventReceiver && !callWhenFinished.empty()) eventReceiver->SendMessage(callWhenFinished, std::any(this));
}

// Leaves delay, method, steeperCurves, ignoreTimeScale and the finished callbacks as they were, so
// a reused component carries them into the new tween unless setup changes them.
void UITweener::Restart(float newDuration) {
  mStarted = false;
  duration = newDuration;
  mFactor = 0.0f;
  // Must follow the assignment of duration, from which the rate is derived; fabs drops a reverse
  // direction left by earlier use.
  mAmountPerDelta = std::fabs(amountPerDelta());
  style = Style::Once;
  animationCurve = DefaultCurve();
  eventReceiver = nullptr;
  callWhenFinished.clear();
  SetEnabled(true);
}

// Must run after setup, because Sample needs the kind's own values. It bypasses Finish, so neither
// the finished callbacks nor the eventReceiver message run here.
void UITweener::EndAtOnceWhenInstant(float newDuration) {
  if (newDuration > 0.0f) return;
  Sample(1.0f, true);
  SetEnabled(false);
}

void UITweener::LogUnableToAdd(std::string_view kind) {
  Logger::LogError("Unable to add " + std::string(kind));
}

}  // namespace Engine
