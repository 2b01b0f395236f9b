#pragma once
// Physics settings read by game code. Colliders and ray casts join when picking needs them.

#include "platform/math/Vector3.h"

namespace platform {

class Physics {
 public:
  // The world's gravity in units per second squared; the engine's default pulls down the y axis.
  static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
};

}  // namespace platform
