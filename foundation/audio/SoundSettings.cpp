/*
 * Plays a component's own audio source at a freshly picked volume and pitch, and fades it over
 * frames. FadeIn relies on Play to choose the volume and then climbs to it from silence, while
 * FadeOut lowers whatever volume the source has now. Both treat a speed of 0 or less as 0.01, so
 * that the fade ends.
 */
#include "foundation/audio/SoundSettings.h"

#include "foundation/core/Logger.h"
#include "platform/Random.h"
#include "platform/core/Time.h"

namespace {
// Uniform in [min, max] (both ends included) when the range is open; otherwise max.
float Pick(float min, float max) { return min < max ? platform::Random::Range(min, max) : max; }
}  // namespace

void SoundSettings::Awake() {
  BaseBehaviour::Awake();
  if (!source) source = GetComponent<platform::AudioSource>();
  if (!source) Engine::Logger::LogError("SoundSettings: " + name() + " has no audio source");
}

void SoundSettings::Play() {
  Engine::Logger::Log("Play: " + name());
  platform::AudioSource* s = source.get();
  if (s == nullptr) {
    Engine::Logger::LogError("SoundSettings: source is null");
    return;
  }
  if (!s->clip()) {
    Engine::Logger::LogError("SoundSettings: source.clip is null");
    return;
  }
  // Each play picks anew: a pick of 0.8 with a kind factor of 0.5 plays at 0.4.
  const float volume = Pick(volumeMin, volumeMax);
  const float pitch = Pick(pitchMin, pitchMax);
  s->SetPitch(pitch * pitchModifier);
  s->SetVolume(volume * Engine::SoundUtils::GetVolumeFactor(soundType));
  s->Stop();  // from the start
  s->Play();
}

void SoundSettings::Stop() {
  if (platform::AudioSource* s = source.get()) s->Stop();
}

platform::Routine SoundSettings::FadeIn(float speed) {
  platform::Ref<SoundSettings> self(this);
  platform::Ref<platform::AudioSource> s = source;
  if (!s) co_return;
  s->Stop();
  Play();
  // Play has just written the chosen volume to the source, so it must be read before the next line
  // silences it.
  const float target = s->volume();
  s->SetVolume(0.0f);
  if (speed <= 0.0f) speed = 0.01f;
  while (s && s->volume() < target) {
    s->SetVolume(s->volume() + speed * platform::Time::deltaTime());
    co_await platform::NextFrame{};
  }
  if (s) s->SetVolume(target);
}

platform::Routine SoundSettings::FadeOut(float speed) {
  platform::Ref<platform::AudioSource> s = source;
  if (!s || !s->isPlaying()) co_return;
  if (speed <= 0.0f) speed = 0.01f;
  while (s && s->volume() > 0.0f) {
    s->SetVolume(s->volume() - speed * platform::Time::deltaTime());
    co_await platform::NextFrame{};
  }
  // The volume stays at the bottom of the fade; the next Play sets it again.
  if (s) s->Stop();
}
