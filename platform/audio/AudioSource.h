#pragma once
// Audio sources and the listener.
//
// An AudioSource plays one clip at a time (plus any one-shots) through an optional mixer group. Its model
// runs on the platform clock (unscaled real time): once started, the position grows by pitch seconds per
// second; at the clip's end a looping source wraps to 0 and any other stops and returns to position 0. The
// state is worked out when it is read, so a source costs nothing per frame; the backend is told of starts,
// stops and changes. Setting the clip stops the source; Play starts from the position last set (0 after a
// stop or an end) and restarts from 0 when it is already playing. A disabled or destroyed source stops.
//
// What is heard: volume x the listener's global volume (unless the source ignores it) x the group's gain.
// There is no spatial model: a source's position does not change its sound.

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"

namespace platform {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // 0..1 (clamped).
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // 0..3 (clamped); 1 is the clip's own speed.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { group_ = std::move(group); }
  bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
  void SetIgnoreListenerVolume(bool ignore) { ignoreListenerVolume_ = ignore; }

  // Without a clip (or with one of no length) nothing plays.
  void Play();
  void Stop();
  // The clip or a one-shot is sounding.
  bool isPlaying() const;
  // The playing position in seconds; set it (clamped to the clip) before Play to start there, or while
  // playing to jump.
  float time() const;
  void SetTime(float seconds);

  // Plays the clip once beside whatever the source plays, at volume x volumeScale; the source's clip and
  // position stay as they are. Stop ends it too.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

  // The gain the backend applies: volume, listener and group together.
  float EffectiveVolume() const;

 protected:
  void OnDisable() override;

 private:
  friend void detail::SyncAudioVoices();
  struct OneShot {
    int voice;
    AudioClipPtr clip;
    double startClock;
    float pitch;
    float scale;
  };

  double Position() const;  // of the main clip, while playing
  void Settle() const;      // ends what has run out, as of now
  void Rebase() const;      // restarts the clock from the current position (before pitch or loop changes)
  void StartMainVoice(double fromSeconds);
  void StopMainVoice() const;
  void Track();  // joins the list of sources with voices

  AudioClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  std::shared_ptr<AudioMixerGroup> group_;
  bool ignoreListenerVolume_ = false;

  mutable bool playing_ = false;
  mutable double anchorPosition_ = 0.0;  // position at anchorClock_ (the position itself while stopped)
  mutable double anchorClock_ = 0.0;
  mutable int mainVoice_ = 0;
  mutable std::vector<OneShot> oneShots_;
  bool tracked_ = false;
};

// The ears of the scene. Only its global volume matters here (0..1, clamped; 1 at start-up).
class AudioListener : public Component {
 public:
  static float volume();
  static void SetVolume(float volume);
  static void ResetVolume();  // tests
};

}  // namespace platform
