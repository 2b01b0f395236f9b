#pragma once
// A half-line from an origin along a unit direction.

#include "platform/math/Vector3.h"

namespace platform {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward;

  Ray() = default;
  // The direction is normalized, as the engine's rays are.
  Ray(const Vector3& origin_, const Vector3& direction_)
      : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
