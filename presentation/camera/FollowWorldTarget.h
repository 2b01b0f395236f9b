#pragma once
// Keeps a UI element over a world object: after each frame's updates the target's screen point (by the
// main camera) is placed back into the world by the GUI camera. When the target's object goes inactive the
// element hides, and stays hidden until BeginFollow.

#include <string>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

class FollowWorldTarget : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(FollowWorldTarget)

  platform::Ref<platform::Transform> target;
  bool hidden = false;

  // Adjusts the target's screen point before it is placed; the identity here.
  virtual platform::Vector3 FixTargetWorldPosition(const platform::Vector3& screenPoint) { return screenPoint; }

  void BeginFollow(platform::Transform* newTarget);
  void EndFollow();
  void Close();
  // A check for scene authoring: a follower placed in a loaded scene needs a target.
  std::string GetIntegrityCheckError() const;

 protected:
  void LateUpdate() override;
};

// Turns its object once, on start, to face the way the main camera faces (its pitch and yaw, no roll).
class LookAsCamera : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(LookAsCamera)

 protected:
  void Start() override;
};
