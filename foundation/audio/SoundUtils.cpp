/*
 * Starts loose clips at volumes built from the stored settings and the modifiers, and reads and
 * writes those settings. Requests pass a rate limit first, then get their volume from
 * ScaledEffects or GetVolumeFactor, and go to the one-shot player; calls that name a source skip
 * the limit. The setters also act on what is sounding now, through the listener or the music
 * player. The two limit tables are shared by all callers and grow until the test reset clears
 * them.
 */
#include "foundation/audio/SoundUtils.h"

#include <map>

#include "foundation/audio/Music.h"
#include "foundation/audio/VolumeSettings.h"
#include "foundation/core/Logger.h"
#include "foundation/core/Prefs.h"
#include "platform/Random.h"
#include "platform/audio/UiSoundPlayer.h"
#include "platform/core/Time.h"

namespace Engine {
namespace {

// The unmute functions in the header write these same numbers as literals, so both places have to
// change together.
constexpr float kDefaultSounds = 1.0f;
constexpr float kDefaultMusic = 0.5f;
constexpr float kDefaultVoices = 1.0f;

// Clips by identity: a weak key keeps its control block, so a freed clip's address reused by a new one is a
// different key.
std::map<std::weak_ptr<platform::AudioClip>, int, std::owner_less<>>& LastPlayFrame() {
  static std::map<std::weak_ptr<platform::AudioClip>, int, std::owner_less<>> table;
  return table;
}
std::map<const SoundUtils::ClipArray*, double>& LastPlayFrameArray() {
  static std::map<const SoundUtils::ClipArray*, double> table;
  return table;
}

void Store(PrefsKind key, float value) {
  Prefs::SetFloat(key, value);
  Prefs::Save();
}

// Needs a list with at least one clip; both callers check that first.
const platform::AudioClipPtr& RandomClip(const SoundUtils::ClipArray& clips) {
  return clips[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

// A volume of 0.5 with a stored volume of 0.8 and a modifier of 0.5 gives 0.2; without the
// modifier component it gives 0.4.
float SoundUtils::ScaledEffects(float volume) {
  volume *= GetSoundsVolume();
  if (VolumeSettings* modifiers = VolumeSettings::Instance()) volume *= modifiers->GetSoundVolume();
  return volume;
}

float SoundUtils::GetVolumeFactor(SoundEffectType kind) {
  switch (kind) {
    case SoundEffectType::Voices:
      return GetVoicesVolume();
    case SoundEffectType::Sounds:
      return ScaledEffects(1.0f);
    case SoundEffectType::Music: {
      // This is the stored volume alone; Music::GetMusicVolume returns the product made here.
      float factor = GetMusicVolume();
      if (VolumeSettings* modifiers = VolumeSettings::Instance()) factor *= modifiers->GetMusicVolume();
      return factor;
    }
    default:
      return 1.0f;
  }
}

platform::AudioSource* SoundUtils::PlaySound(const Clip& clip, float volume) {
  if (!IsAllowedToPlayNowAndUpdate(clip)) return nullptr;
  return platform::UiSoundPlayer::PlaySound(clip, ScaledEffects(volume));
}

void SoundUtils::PlaySound(SoundEffectType kind, const Clip& clip, float volume) {
  if (!IsAllowedToPlayNowAndUpdate(clip)) return;
  platform::UiSoundPlayer::PlaySound(clip, volume * GetVolumeFactor(kind));
}

void SoundUtils::PlaySound(const ClipArray& clips, float volume) {
  // The limit is asked first, so a request with an empty array is recorded too. The clip picked
  // below is not put through the per-clip limit.
  if (!IsAllowedToPlayNowAndUpdate(&clips) || clips.empty()) return;
  const float scaled = ScaledEffects(volume);
  platform::UiSoundPlayer::PlaySound(RandomClip(clips), scaled);
}

void SoundUtils::PlaySound(platform::AudioSource* source, const ClipArray* clips) {
  if (clips == nullptr || clips->empty()) return;
  PlaySound(source, RandomClip(*clips));
}

void SoundUtils::PlaySound(platform::AudioSource* source, const Clip& clip) {
  if (source == nullptr) {
    PlaySound(clip, 1.0f);
    return;
  }
  source->SetClip(clip);
  source->Play();
}

void SoundUtils::PlaySoundLoop(platform::AudioSource* source, const Clip& clip, float volume) {
  if (source == nullptr || !clip) {
    Logger::LogError("SoundUtils.PlaySoundLoop: no audio source or clip provided for looped playback");
    return;
  }
  volume = ScaledEffects(volume);
  // Too quiet to be heard: the source is left untouched, with whatever it was playing.
  if (volume <= 0.01f) return;
  source->SetClip(clip);
  source->SetVolume(volume);
  source->SetLoop(true);
  source->Play();
}

platform::Routine SoundUtils::FadeOutStopLoop(platform::Ref<platform::AudioSource> source, float speed) {
  if (!source || source->loop() || !source->isPlaying()) co_return;
  // The source is looked up again on each pass, since it may vanish, stop or be looped again
  // during the wait. The speed has to be above 0 for the volume to fall.
  while (true) {
    platform::AudioSource* s = source.get();
    if (s == nullptr || s->loop() || !s->isPlaying()) co_return;  // gone, restarted, or ended by itself
    if (s->volume() <= 0.01f) {
      s->Stop();
      co_return;
    }
    s->SetVolume(s->volume() - speed * platform::Time::deltaTime());
    co_await platform::NextFrame{};
  }
}

bool SoundUtils::IsAllowedToPlayNowAndUpdate(const Clip& clip) {
  if (!clip) return false;
  const int frame = platform::Time::frameCount();
  // Looks up and records in one step. A clip asked for twice in frame 100 plays once, and a
  // request in frame 101 plays again.
  auto [entry, added] = LastPlayFrame().try_emplace(clip, frame);
  if (added) return true;
  const bool allowed = entry->second < frame;
  entry->second = frame;
  return allowed;
}

bool SoundUtils::IsAllowedToPlayNowAndUpdate(const ClipArray* clips) {
  if (clips == nullptr) return false;
  const double now = platform::Time::realtimeSinceStartupAsDouble();
  auto [entry, added] = LastPlayFrameArray().try_emplace(clips, now);
  if (added) return true;
  const bool allowed = entry->second + 0.02 < now;
  // Refused requests move the time as well. After a start at 1.000, requests at 1.015 and 1.030
  // are both refused, the second because 1.015 + 0.02 is still ahead of it; one at 1.060 is
  // allowed.
  entry->second = now;
  return allowed;
}

float SoundUtils::GetSoundsVolume() { return Prefs::GetFloat(PrefsKind::GenericVolume, kDefaultSounds); }
float SoundUtils::GetMusicVolume() { return Prefs::GetFloat(PrefsKind::MusicVolume, kDefaultMusic); }
float SoundUtils::GetVoicesVolume() { return Prefs::GetFloat(PrefsKind::VoicesVolume, kDefaultVoices); }

void SoundUtils::SetSoundsVolume(float value) {
  // Music sources are set to ignore the listener in Music::Awake, so this does not change the
  // music.
  platform::AudioListener::SetVolume(value);
  Store(PrefsKind::GenericVolume, value);
}

void SoundUtils::SetMusicVolume(float value) {
  // Reaches the clip sounding now, if there is a player; the stored value serves clips that start
  // later.
  Music::SetVolume(value);
  Store(PrefsKind::MusicVolume, value);
}

void SoundUtils::SetVoicesVolume(float value) { Store(PrefsKind::VoicesVolume, value); }

void SoundUtils::ToggleSound() { IsSoundMuted() ? UnMuteSounds() : MuteSounds(); }
void SoundUtils::ToggleMusic() { IsMusicMuted() ? UnMuteMusic() : MuteMusic(); }
void SoundUtils::ToggleVoices() { IsVoicesMuted() ? UnMuteVoices() : MuteVoices(); }

// Music::Awake calls this once its player is registered. Where nothing is stored yet, the defaults
// 1 and 0.5 get written. The voices volume needs no step here because it is read at each play.
void SoundUtils::InitSounds() {
  SetSoundsVolume(GetSoundsVolume());
  SetMusicVolume(GetMusicVolume());
}

void SoundUtils::ResetForTesting() {
  LastPlayFrame().clear();
  LastPlayFrameArray().clear();
}

}  // namespace Engine
