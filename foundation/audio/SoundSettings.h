#pragma once
// A sound component: plays its object's audio source (its clip set on the template) at a random volume and
// pitch inside set ranges, the volume scaled by the factor of its kind (stored volumes and modifiers).

#include "foundation/audio/SoundUtils.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Routine.h"

class SoundSettings : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(SoundSettings)

  platform::Ref<platform::AudioSource> source;
  Engine::SoundEffectType soundType = Engine::SoundEffectType::Sounds;
  float volumeMin = 0.5f;
  float volumeMax = 1.0f;
  float pitchMin = 0.75f;
  float pitchMax = 1.5f;
  float pitchModifier = 1.0f;

  void Play();
  void Stop();
  // Plays again from silence up to the volume Play chose, at speed per second.
  platform::Routine FadeIn(float speed);
  // Down to silence at speed per second, then stops.
  platform::Routine FadeOut(float speed);
  // The pitch factor of the next play.
  void SetPitchModifier(float factor) { pitchModifier = factor; }

 protected:
  void Awake() override;
};
