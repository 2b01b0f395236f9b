#pragma once
// Loose sound clips and the stored volumes.
//
// Loose clips go through the UI toolkit's one-shot player (or a caller's own source), scaled by the stored
// volumes and the volume modifiers, behind two rate limits: a clip starts at most once per frame, and a clip
// array at most once per 0.02 s of real time (requests inside that gap are refused and push it on).
//
// Stored volumes (stored settings, 0..1): "GenericVolume" (effects, also the listener's global volume;
// default 1), "MusicVolume" (default 0.5), "VoicesVolume" (default 1). Every setter saves the store.
// Main thread only.

#include <cstdint>
#include <vector>

#include "foundation/utils/EnumNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Routine.h"

namespace Engine {

enum class SoundEffectType { None = 0, Music = 1, Sounds = 2, Voices = 3 };
ENUM_NAMES(SoundEffectType, None, Music, Sounds, Voices)

class SoundUtils {
 public:
  using Clip = platform::AudioClipPtr;
  using ClipArray = std::vector<platform::AudioClipPtr>;

  // --- Loose clips ---

  // Per-clip limit; volume x effects volume x sound modifier; the one-shot player's source or null.
  static platform::AudioSource* PlaySound(const Clip& clip, float volume);
  // Per-clip limit; volume x the factor of the kind.
  static void PlaySound(SoundEffectType kind, const Clip& clip, float volume);
  // Per-array limit (the array is known by its address); a random clip of it.
  static void PlaySound(const ClipArray& clips, float volume);
  // A random clip of the list on the source (no limit, no volume change); null or empty does nothing.
  static void PlaySound(platform::AudioSource* source, const ClipArray* clips);
  // The clip on the source (no limit, no volume change); without a source PlaySound(clip, 1).
  static void PlaySound(platform::AudioSource* source, const Clip& clip);
  // Loops the clip on the source at the scaled volume, only when that is above 0.01.
  static void PlaySoundLoop(platform::AudioSource* source, const Clip& clip, float volume);
  // Fades out a loop that has been told to finish (loop flag cleared) and stops it; setting the loop flag
  // again ends the routine without stopping.
  static platform::Routine FadeOutStopLoop(platform::Ref<platform::AudioSource> source, float speed);

  // The rate limits; each call records the request.
  static bool IsAllowedToPlayNowAndUpdate(const Clip& clip);
  static bool IsAllowedToPlayNowAndUpdate(const ClipArray* clips);

  // --- Stored volumes ---

  static float GetSoundsVolume();
  static float GetMusicVolume();
  static float GetVoicesVolume();
  static void SetSoundsVolume(float value);
  static void SetMusicVolume(float value);
  static void SetVoicesVolume(float value);
  static void MuteSounds() { SetSoundsVolume(0.0f); }
  static void MuteMusic() { SetMusicVolume(0.0f); }
  static void MuteVoices() { SetVoicesVolume(0.0f); }
  // Back to the defaults: the value before muting is not remembered.
  static void UnMuteSounds() { SetSoundsVolume(1.0f); }
  static void UnMuteMusic() { SetMusicVolume(0.5f); }
  static void UnMuteVoices() { SetVoicesVolume(1.0f); }
  static bool IsSoundMuted() { return GetSoundsVolume() <= 0.0f; }
  static bool IsMusicMuted() { return GetMusicVolume() <= 0.0f; }
  static bool IsVoicesMuted() { return GetVoicesVolume() <= 0.0f; }
  static void ToggleSound();
  static void ToggleMusic();
  static void ToggleVoices();
  // Applies and re-stores the stored effects and music volumes.
  static void InitSounds();

  // The factor of a sound kind: voices volume; effects volume x sound modifier; music volume x music
  // modifier; 1 for None (and any other value). A modifier counts only while the modifier component exists.
  static float GetVolumeFactor(SoundEffectType kind);

  // Tests: empties the rate-limit tables.
  static void ResetForTesting();

 private:
  static float ScaledEffects(float volume);
};

}  // namespace Engine
