#pragma once
// Small value animations driven by the frame loop: animate a colour to a target over a time, or punch a
// transform's scale, as game code asks of a tween package. The colour is read once at the start and written every frame through the caller's
// setter, linearly, reaching the target exactly in the frame the time runs out. A new colour animation on
// the same owner replaces the running one; an animation whose owner is destroyed stops silently. A punch
// shakes the local scale around where it stood, a damped oscillation of the punch vector that ends exactly on
// the start scale; its owner is the transform's object.
// Time is game time: the backends' Update hook calls Update with the frame's scaled delta.

#include <functional>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {

class Transform;

class ValueAnimation {
 public:
  using ColorGetter = std::function<Color()>;
  using ColorSetter = std::function<void(const Color&)>;

  // Starts the animation and answers its id. A time of 0 or less sets the target at the next update.
  static int ColorTo(Object* owner, ColorGetter get, ColorSetter set, const Color& target, float seconds);
  // Punches the local scale by `punch` over `seconds`, in `vibrato` half swings of falling size; answers
  // the id. A time of 0 or less leaves the scale as it is and answers 0.
  static int PunchScale(Transform* target, const Vector3& punch, float seconds, int vibrato = 10);
  static void Stop(int id);
  static void StopAll(const Object* owner);
  // With complete, each stopped animation first jumps to its end (a punch back to its start scale), so a
  // stopped punch leaves no lasting change of size.
  static void StopAll(const Object* owner, bool complete);
  static bool IsRunning(int id);
  static int runningCount();

  static void Update(float deltaSeconds);
  // Drops every animation (tests, scene teardown).
  static void Reset();
};

}  // namespace platform
