#pragma once
// The frame loop. One call of Step runs one frame, in this fixed order:
//   Input -> Http -> MainThreadQueue -> SceneLoading -> FixedUpdate -> Update -> Routines -> LateUpdate -> Render
//   -> EndOfFrame
// FixedUpdate runs its hooks once per fixed step of game time (Time::fixedDeltaTime, 0.02 s) that the frame
// completes: none in a short frame or while the time scale is 0, several in a long one.
// The object model drives Update, Routines, LateUpdate and EndOfFrame (deferred destroys) itself; services
// that live outside it (the input backend, the HTTP client, the renderer) join their phase with AddHook.
// Tests and the headless mode call Step with a fixed delta on a fake clock.

#include <functional>

namespace platform {

enum class FramePhase {
  Input,
  Http,
  MainThreadQueue,
  SceneLoading,
  FixedUpdate,
  Update,
  Routines,
  LateUpdate,
  Render,
  EndOfFrame,
};

class Runtime {
 public:
  using Hook = std::function<void()>;

  // Runs one frame that advances the clock by deltaSeconds (real and unscaled time; game time scaled).
  static void Step(double deltaSeconds);

  // A hook runs once per frame in its phase, after the phase's own work, in the order added.
  // Hooks added or removed during a frame take effect from the next phase that runs.
  static int AddHook(FramePhase phase, Hook hook);
  static void RemoveHook(int id);

  // Destroys every object (persistent ones too), clears hooks, scenes, routines and the clock.
  // For tests, and for the end of the process.
  static void Reset();
};

}  // namespace platform
