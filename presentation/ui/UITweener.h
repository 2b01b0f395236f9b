#pragma once
// The base of tweens: a component that animates one property of its object. It owns the timing, the
// looping style, the easing and the finished notification; a subclass only maps the eased factor onto its
// property (OnUpdate).
//
// Each frame, and once at start, the factor moves by amountPerDelta × the frame time (unscaled time unless
// ignoreTimeScale is off). The first step after start or after each enable only fixes the start time (now
// + delay), so every enable waits out the delay again. Loop wraps the factor back into 0..1; PingPong
// reflects it and turns round. A Once tween whose factor leaves 0..1 (or whose duration is 0) samples its
// end, disables itself and then, once, runs its finished callbacks (lasting ones stay registered,
// one-shot ones go) and sends callWhenFinished to eventReceiver.
//
// Easing: Sample clamps the factor to 0..1, applies the method (squared with steeperCurves), then the
// animationCurve when there is one. The default curve is the identity; the bubbling easings overshoot, and
// only show it without a curve, since a curve holds its end values beyond its keys.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/core/TypeName.h"
#include "platform/core/GameObject.h"
#include "platform/math/AnimationCurve.h"

namespace Engine {

class UITweener : public platform::Component, public TypedObject {
 public:
  enum class Method : int32_t {
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    BounceIn = 4,
    BounceOut = 5,
    BubblingIn = 6,
    BubblingOut = 7
  };
  enum class Style : int32_t { Once = 0, Loop = 1, PingPong = 2 };
  enum class Direction : int32_t { Reverse = -1, Forward = 1 };

  // Names one registered finished callback.
  using CallbackId = int;

  // The tweener whose finished notification is running, else null.
  static UITweener* current();

  // The two keys (0, 0, in 0, out 1) and (1, 1, in 1, out 0): the identity, shared by every tween.
  static std::shared_ptr<const platform::AnimationCurve> DefaultCurve();

  std::shared_ptr<const platform::AnimationCurve> animationCurve = DefaultCurve();  // null: none
  std::string callWhenFinished;
  platform::Ref<platform::GameObject> eventReceiver;
  float delay = 0.0f;
  float duration = 1.0f;
  bool ignoreTimeScale = true;
  Method method = Method::Linear;
  bool steeperCurves = false;
  Style style = Style::Once;
  int tweenGroup = 0;

  // The factor change per second: 1 / duration (1000 for no duration), with the sign of the direction.
  float amountPerDelta();
  float tweenFactor() const { return mFactor; }
  void SetTweenFactor(float factor);
  Direction direction() { return amountPerDelta() < 0.0f ? Direction::Reverse : Direction::Forward; }

  // Before the tween has started, takes its start and end from the property's current value.
  void Reset();
  void Play(bool forward = true);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Back to the start of the current direction (the end when reversed), sampled there.
  void ResetToBeginning();
  // Turns the direction round (forward when at the start) and enables the tween.
  void Toggle();

  // Replaces every finished callback by this one / adds one. A one-shot callback runs at the next finish
  // only; a lasting one at every finish until removed.
  CallbackId SetOnFinished(std::function<void()> callback, bool oneShot = false);
  CallbackId AddOnFinished(std::function<void()> callback, bool oneShot = false);
  void RemoveOnFinished(CallbackId id);

  // Eases the factor and hands the result to OnUpdate.
  void Sample(float factor, bool isFinished);
  static float BounceLogic(float v);
  static float BubblingLogic(float v);
  // The easing alone: the method's curve at the factor clamped to 0..1.
  static float Ease(Method method, bool steeperCurves, float factor);

  virtual void SetStartToCurrentValue() {}
  virtual void SetEndToCurrentValue() {}

  // Starts the tween of kind T on the object: its group-0 component of that kind, added when it has none.
  // The tween restarts from factor 0, forward, style Once, the default curve and no finished message; setup
  // then sets the kind's own values. A duration of 0 or less shows the end at once and leaves the tween
  // disabled. Null (logged "Unable to add <kind>") when no component can be had.
  template <class T, class Setup>
  static T* Begin(platform::GameObject* object, float duration, Setup&& setup);
  template <class T>
  static T* Begin(platform::GameObject* object, float duration) {
    return Begin<T>(object, duration, [](T&) {});
  }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Applies the eased factor to the property.
  virtual void OnUpdate(float factor, bool isFinished) = 0;

 private:
  struct FinishedCallback {
    CallbackId id;
    std::function<void()> action;
    bool oneShot;
  };

  // One step of the frame's timing.
  void Advance();
  void Finish();
  void Restart(float newDuration);
  void EndAtOnceWhenInstant(float newDuration);
  static void LogUnableToAdd(std::string_view kind);

  float mAmountPerDelta = 1000.0f;
  float mDuration = 0.0f;
  float mFactor = 0.0f;
  bool mStarted = false;
  float mStartTime = 0.0f;
  std::vector<FinishedCallback> onFinished;
  std::optional<std::vector<FinishedCallback>> mTemp;
};

template <class T, class Setup>
T* UITweener::Begin(platform::GameObject* object, float duration, Setup&& setup) {
  static_assert(std::is_base_of_v<UITweener, T>, "Begin starts tweens");
  if (object == nullptr) {
    LogUnableToAdd(T::kTypeName);
    return nullptr;
  }
  T* tween = object->GetComponent<T>();
  if (tween != nullptr && tween->tweenGroup != 0) {
    tween = nullptr;
    for (T* candidate : object->GetComponents<T>()) {
      if (candidate->tweenGroup == 0) {
        tween = candidate;
        break;
      }
    }
  }
  if (tween == nullptr) {
    tween = object->AddComponent<T>();
    if (tween == nullptr || tween->destroyed()) {
      LogUnableToAdd(T::kTypeName);
      return nullptr;
    }
  }
  tween->Restart(duration);
  setup(*tween);
  tween->EndAtOnceWhenInstant(duration);
  return tween;
}

}  // namespace Engine
