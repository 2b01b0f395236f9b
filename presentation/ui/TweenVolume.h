#pragma once
// Tweens the volume (0..1) of the audio source on its object; without one it changes nothing and reads 0.

#include "platform/core/Object.h"
#include "platform/math/Mathf.h"
#include "presentation/ui/PropertyTween.h"

namespace platform {
class AudioSource;
}

namespace Engine {

class TweenVolume : public PropertyTween<TweenVolume, float> {
 public:
  ENGINE_TYPE_NAME(TweenVolume)

  TweenVolume() {
    from = 1.0f;
    to = 1.0f;
  }

  float value() const;
  void SetValue(const float& volume);
  static float Interpolate(const float& a, const float& b, float factor) {
    return platform::Mathf::Lerp(a, b, factor);
  }

 private:
  mutable platform::Ref<platform::AudioSource> source_;
};

}  // namespace Engine
