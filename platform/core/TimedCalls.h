#pragma once
// Repeating timed calls owned by a component: the first call after a delay, then one per interval, on game
// time (frozen while the time scale is 0) or on unscaled time. A call belongs to its component: it stops
// when the component is destroyed, and it keeps running while the component's object is inactive. Calls
// run in the Routines phase of the frame, each at most once per frame. Main thread only.

#include <functional>

namespace platform {

class Component;

enum class TimedCallClock { Game, Unscaled };

class TimedCalls {
 public:
  // Schedules the call and answers its id (never 0). An interval of 0 or less makes it a single call.
  static int InvokeRepeating(Component* owner, std::function<void()> call, float delaySeconds,
                             float intervalSeconds, TimedCallClock clock = TimedCallClock::Game);
  // Stops one call; an unknown or finished id does nothing.
  static void Cancel(int id);
  // Stops every call of the component.
  static void CancelAll(const Component* owner);
  static bool IsInvoking(int id);
  static bool IsInvoking(const Component* owner);
  // The scheduled calls still living, for tests.
  static int Count();

  // For the frame loop: runs the calls that are due; and forgets every call.
  static void Advance();
  static void Reset();
};

}  // namespace platform
