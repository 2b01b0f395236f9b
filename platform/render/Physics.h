#pragma once
// Physics settings read by game code, and the step that reports trigger contacts (platform/physics/).
// Ray casts join when picking needs them.

#include "platform/math/Vector3.h"

namespace platform {

class Physics {
 public:
  // The world's gravity in units per second squared; the engine's default pulls down the y axis.
  static inline Vector3 gravity{0.0f, -9.81f, 0.0f};

  // One physics step: finds the trigger contacts of the enabled colliders and delivers their Enter, Stay
  // and Exit calls. Runs at the end of each fixed step of the frame loop; tests may also call it directly.
  static void Simulate();
  // Forgets every contact without calling Exit (for Runtime::Reset).
  static void ResetContacts();
};

}  // namespace platform
