#pragma once
// The pool of reusable sound players behind the sound assets (SO_Audio) and loose clips.
//
// Players are hidden "Audio Event" objects in the current scene, so a scene load destroys them; the next
// scan of the pool drops the destroyed ones. A player is free once its sound has ended; the pool grows by one
// whenever every player is busy.

#include <vector>

#include "foundation/core/BaseBehaviour.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Vector3.h"

class SO_Audio;

// One pool player: the audio source on its object and the asset it plays (none for a loose clip).
class AudioEvent : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(AudioEvent)

  // The object's audio source, found (or added, as the player requires one) on first use and kept.
  platform::AudioSource* source();
  bool isPlaying() { return source()->isPlaying(); }

  // Compared by identity only.
  platform::Ref<SO_Audio> so;

 private:
  platform::Ref<platform::AudioSource> _source;
};

class Audio {
 public:
  Audio() = delete;

  // The pool, in creation order (destroyed players included until a scan drops them).
  static const std::vector<platform::Ref<AudioEvent>>& events();

  // Plays a loose clip on a free player at the position; null for a null clip. The player is reset to play
  // once through no mixer group, whatever its previous use was.
  static AudioEvent* Play(const platform::AudioClipPtr& clip, const platform::Vector3& position = {});
  // A free player: the newest living one that is not playing, else a new one.
  static AudioEvent* GetAudioEvent();
  // The pool's players that are playing the asset; 0 for none.
  static int GetPlayingCount(const SO_Audio* so);

  // Tests: forgets the pool (its objects are left to the scene).
  static void ResetForTesting();
};
