#pragma once
// Tweens its object's whole placement towards another transform: world position and rotation, and local
// scale. The start is the `from` transform, or, without one, where the object stood when the tween was
// begun (or last reset). Without a `to` it changes nothing.

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "presentation/ui/UITweener.h"

namespace Engine {

class TweenTransform : public UITweener {
 public:
  ENGINE_TYPE_NAME(TweenTransform)

  platform::Ref<platform::Transform> from;
  platform::Ref<platform::Transform> to;

  // From the object's current placement to the target's.
  static TweenTransform* Begin(platform::GameObject* object, float duration, platform::Transform* target);
  static TweenTransform* Begin(platform::GameObject* object, float duration, platform::Transform* start,
                               platform::Transform* target);

  // The transform that moves.
  platform::Transform* value() const { return transform(); }

  // Records the object's placement as the start used while `from` is unset.
  void SetStartToCurrentValue() override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  struct Placement {
    platform::Vector3 position;
    platform::Quaternion rotation;
    platform::Vector3 scale = platform::Vector3::one;
  };
  static Placement Of(const platform::Transform& t);

  Placement start_;
  bool startRecorded_ = false;
};

}  // namespace Engine
