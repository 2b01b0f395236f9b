#pragma once
// Inside the object model: the routine scheduler's entry points for the frame loop and the lifecycle.

namespace platform {
class Component;
}

namespace platform::detail {

// Resumes every routine whose wait is over (the Routines phase).
void AdvanceRoutines();
// Stops the host's routines silently (host destroyed or deactivated, or StopAllCoroutines).
void StopRoutinesOf(Component* host);
// Drops every routine.
void ResetRoutines();

}  // namespace platform::detail
