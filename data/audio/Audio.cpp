/*
 * Plays sounds through a pool of AudioEvent objects that are reused once silent. Play takes a
 * player from GetAudioEvent, overwrites what its last user set and starts the clip. The pool holds
 * Refs, which read as null after their object is destroyed, and both scans erase such entries as
 * they meet them. Nothing here locks the pool.
 */
#include "data/audio/Audio.h"

#include "data/assets/SO_Audio.h"

namespace {
std::vector<platform::Ref<AudioEvent>>& Pool() {
  static std::vector<platform::Ref<AudioEvent>> pool;
  return pool;
}
}  // namespace

platform::AudioSource* AudioEvent::source() {
  if (platform::AudioSource* cached = _source.get()) return cached;
  platform::AudioSource* found = GetComponent<platform::AudioSource>();
  if (found == nullptr) found = gameObject()->AddComponent<platform::AudioSource>();
  _source = found;
  return found;
}

const std::vector<platform::Ref<AudioEvent>>& Audio::events() { return Pool(); }

AudioEvent* Audio::Play(const platform::AudioClipPtr& clip, const platform::Vector3& position) {
  if (!clip) return nullptr;
  AudioEvent* player = GetAudioEvent();
  // Otherwise GetPlayingCount would count this clip towards the asset the player served before.
  player->so = nullptr;
  player->transform()->SetPosition(position);
  platform::AudioSource* source = player->source();
  // A player last used by a looping asset must not loop this clip forever through that asset's group.
  source->SetLoop(false);
  source->SetOutputAudioMixerGroup(nullptr);
  source->SetClip(clip);
  source->Play();
  return player;
}

AudioEvent* Audio::GetAudioEvent() {
  auto& pool = Pool();
  // Runs backwards so that erasing entry i shifts only entries already visited. The test comes
  // before the decrement, so the unsigned index ends the loop at 0.
  for (auto i = pool.size(); i-- > 0;) {
    AudioEvent* player = pool[i].get();
    if (player == nullptr) {
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The player is not reserved: until it starts a sound, the next call can return the same one.
    if (!player->isPlaying()) return player;
  }
  platform::GameObject* object = platform::GameObject::Create("Audio Event");
  object->SetHideFlags(platform::HideFlags::HideInHierarchy);
  // Added before the AudioEvent, so source() finds this component and adds no second one.
  object->AddComponent<platform::AudioSource>();
  AudioEvent* player = object->AddComponent<AudioEvent>();
  pool.emplace_back(player);
  return player;
}

int Audio::GetPlayingCount(const SO_Audio* so) {
  if (so == nullptr) return 0;
  auto& pool = Pool();
  int count = 0;
  // Visits the whole pool, whereas GetAudioEvent stops at the first free player, so this scan
  // drops every destroyed entry.
  for (auto i = pool.size(); i-- > 0;) {
    AudioEvent* player = pool[i].get();
    if (player == nullptr) {
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (player->isPlaying() && player->so.get() == so) ++count;
  }
  return count;
}

void Audio::ResetForTesting() { Pool().clear(); }
