/*
 * Plays interface sounds as one-shots on a single AudioSource, which is found or made on first
 * need and then remembered in gSource. The stored volume factor is cached in gSoundVolume, so a
 * later change of the setting is not seen until Reset.
 */
#include "platform/audio/UiSoundPlayer.h"

#include <optional>

#include "platform/storage/PlayerPrefs.h"

namespace platform {
namespace {

std::optional<float> gSoundVolume;
Ref<AudioSource> gSource;

AudioSource* SharedSource() {
  if (AudioSource* source = gSource.get()) return source;
  AudioListener* listener = Object::FindObjectOfType<AudioListener>();
  GameObject* host = listener != nullptr ? listener->gameObject() : nullptr;
  if (host == nullptr) {
    host = GameObject::Create("UI Sound");
    host->AddComponent<AudioListener>();
    Object::DontDestroyOnLoad(host);
  }
  AudioSource* source = host->GetComponent<AudioSource>();
  if (source == nullptr) source = host->AddComponent<AudioSource>();
  gSource = source;
  return source;
}

}  // namespace

float UiSoundPlayer::soundVolume() {
  if (!gSoundVolume) gSoundVolume = PlayerPrefs::GetFloat("Sound", 1.0f);
  return *gSoundVolume;
}

AudioSource* UiSoundPlayer::PlaySound(const AudioClipPtr& clip, float volume) {
  if (!clip) return nullptr;
  volume *= soundVolume();
  // Tested after scaling, so 0.02 at a factor of 0.5 is dropped; a muted sound returns before
  // SharedSource could create an object.
  if (volume <= 0.01f) return nullptr;
  AudioSource* source = SharedSource();
  if (source == nullptr || !source->isActiveAndEnabled()) return nullptr;
  source->PlayOneShot(clip, volume);
  return source;
}

void UiSoundPlayer::Reset() {
  gSoundVolume.reset();
  gSource.reset();
}

}  // namespace platform
