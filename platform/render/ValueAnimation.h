#pragma once
// Small value animations driven by the frame loop: animate a colour to a target over a time, as game code
// asks of a tween package. The colour is read once at the start and written every frame through the caller's
// setter, linearly, reaching the target exactly in the frame the time runs out. A new colour animation on
// the same owner replaces the running one; an animation whose owner is destroyed stops silently.
// Time is game time: the backends' Update hook calls Update with the frame's scaled delta.

#include <functional>

#include "platform/core/Object.h"
#include "platform/math/Color.h"

namespace platform {

class ValueAnimation {
 public:
  using ColorGetter = std::function<Color()>;
  using ColorSetter = std::function<void(const Color&)>;

  // Starts the animation and answers its id. A time of 0 or less sets the target at the next update.
  static int ColorTo(Object* owner, ColorGetter get, ColorSetter set, const Color& target, float seconds);
  static void Stop(int id);
  static void StopAll(const Object* owner);
  static bool IsRunning(int id);
  static int runningCount();

  static void Update(float deltaSeconds);
  // Drops every animation (tests, scene teardown).
  static void Reset();
};

}  // namespace platform
