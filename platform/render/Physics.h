#pragma once
// Physics settings read by game code, the step that reports trigger contacts, and ray casts against the
// colliders (platform/physics/).

#include <limits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"

namespace platform {

class Collider;

// One collider a ray met: where, with which surface normal (unit, facing the ray's origin for a mesh
// triangle), and how far along the ray.
struct RaycastHit {
  Ref<Collider> collider;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;

  // The hit collider's transform; null once the collider is gone.
  Transform* transform() const;
};

class Physics {
 public:
  // Layer masks: layer 2 is the one ray casts skip by default.
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;

  // The world's gravity in units per second squared; the engine's default pulls down the y axis.
  static inline Vector3 gravity{0.0f, -9.81f, 0.0f};

  // One physics step: finds the trigger contacts of the enabled colliders and delivers their Enter, Stay
  // and Exit calls. Runs at the end of each fixed step of the frame loop; tests may also call it directly.
  static void Simulate();
  // Forgets every contact without calling Exit (for Runtime::Reset).
  static void ResetContacts();

  // Every enabled collider on an active object whose layer is in the mask and that the ray meets within
  // maxDistance, triggers included, one hit per collider (its nearest), in the order the colliders were
  // created: a stable order, unlike distance, so that equal picks classify alike. A box or sphere the
  // ray starts inside is not hit.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                            float maxDistance = std::numeric_limits<float>::infinity(),
                                            int layerMask = DefaultRaycastLayers);
};

}  // namespace platform
