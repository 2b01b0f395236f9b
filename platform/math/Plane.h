#pragma once
// An infinite plane: a unit normal and the signed distance of the origin from it (the plane holds the
// points p with Dot(normal, p) + distance = 0).

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"

namespace platform {

struct Plane {
  Vector3 normal = Vector3::up;
  float distance = 0.0f;

  Plane() = default;
  // The plane through a point; the normal is normalized.
  Plane(const Vector3& inNormal, const Vector3& inPoint)
      : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
  Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

  // Where the ray meets the plane: true with `enter` the distance along the ray when it meets it ahead of
  // its origin. A parallel ray gives false and 0; a plane behind the origin gives false and the negative
  // distance back to it.
  bool Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
      enter = 0.0f;
      return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
  }
};

}  // namespace platform
