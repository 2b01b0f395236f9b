#pragma once
// Trigger and ray shapes, and rigid bodies. A collider is a box, a sphere or a triangle mesh in its object's
// space; every enabled one on an active object answers ray casts (Physics::RaycastAll). A box or sphere
// trigger collider reports other colliders inside it through ITriggerHandler on the objects of both sides,
// once per physics step (Physics::Simulate): Enter on the first step of a contact, Stay on every step of it
// (the first included), Exit on the first step after it (also when the other side was disabled or
// destroyed). As in the engine, a contact needs a Rigidbody on at least one of the two objects. Solid
// collisions are not simulated: nothing here moves a body.

#include <memory>
#include <vector>

#include "platform/core/EnabledList.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

namespace platform {

class Collider;

class ITriggerHandler {
 public:
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
};

class Collider : public Component {
 public:
  bool isTrigger = false;

  // Colliders enabled on active objects, in the order enabled.
  static const std::vector<Collider*>& ActiveColliders();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  EnabledPlace enabledPlace_;
};

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size = Vector3::one;
};

class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
};

class Mesh;

// The triangles of a mesh as a pick shape, for ray casts only (it takes no part in trigger contacts). A ray
// hits either face of a triangle, so a flat overlay is pickable whichever way its triangles wind. Without a
// mesh it is never hit; a triangle that names a missing vertex is skipped.
class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;
};

class Rigidbody : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = true;
};

}  // namespace platform
