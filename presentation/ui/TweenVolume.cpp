/*
 * Finds the audio source on first use and keeps it; reading and writing both do the lookup, so
 * either may come first.
 */
#include "presentation/ui/TweenVolume.h"

#include "platform/audio/AudioSource.h"

namespace Engine {

float TweenVolume::value() const {
  if (!source_) source_ = GetComponent<platform::AudioSource>();
  return source_ ? source_->volume() : 0.0f;
}

void TweenVolume::SetValue(const float& volume) {
  if (!source_) source_ = GetComponent<platform::AudioSource>();
  if (source_) source_->SetVolume(volume);
}

}  // namespace Engine
