/*
 * Models what a source plays from the clock instead of advancing it every frame, and tells the
 * current backend which voices to start, change and stop. The main clip's position is an anchor
 * plus the time elapsed since, scaled by pitch; Settle ends whatever has run out and is called
 * before state is read or changed. One-shots run beside the main clip with their own voices.
 * SyncAudioVoices pushes volume changes to the sounding voices and forgets idle sources.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace platform {
namespace {

// The sources that have (or may have) voices, for the per-frame sync; proportional to what plays.
std::vector<AudioSource*>& Tracked() {
  static std::vector<AudioSource*> tracked;
  return tracked;
}

int NextVoiceId() {
  static int next = 0;
  // Ids start at 1, leaving 0 to mean that there is no main voice.
  return ++next;
}

double Now() { return Time::realtimeSinceStartupAsDouble(); }

float gListenerVolume = 1.0f;

}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  if (playing_ || !oneShots_.empty()) {
    StopMainVoice();
    for (const auto& shot : oneShots_) AudioBackend::Current().StopVoice(shot.voice);
  }
  // The list holds raw pointers, so a destroyed source left in it would be used by the next sync.
  if (tracked_) std::erase(Tracked(), this);
}

// Setting the same clip again does not interrupt it. A different one stops and rewinds the main
// clip, while one-shots play on with the clips they hold.
void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  if (playing_) StopMainVoice();
  playing_ = false;
  anchorPosition_ = 0.0;
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  Settle();
  // Must come before the flag changes. A 2 s clip that has looped for 5 s is at 1 s; without the
  // new anchor, turning the loop off would read 5 s and end it at once.
  Rebase();
  loop_ = loop;
  if (playing_) AudioBackend::Current().UpdateVoice(mainVoice_, EffectiveVolume(), pitch_, loop_);
}

// Sounding voices get the new volume at the next sync. NaN is replaced first, as clamp would let
// it through.
void AudioSource::SetVolume(float volume) { volume_ = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) {
  Settle();
  // Fixes the time played so far at the old pitch: after 1 s at pitch 1, a change to 2 continues
  // from 1 s rather than jumping to 2 s.
  Rebase();
  pitch_ = std::clamp(std::isnan(pitch) ? 1.0f : pitch, 0.0f, 3.0f);
  if (playing_) AudioBackend::Current().UpdateVoice(mainVoice_, EffectiveVolume(), pitch_, loop_);
}

void AudioSource::Play() {
  if (!clip_ || clip_->length() <= 0.0f) return;
  Settle();
  // Play on a playing source restarts it from 0; on a stopped one it starts where SetTime left the
  // position.
  const double from = playing_ ? 0.0 : anchorPosition_;
  if (playing_) StopMainVoice();
  StartMainVoice(from);
  Settle();  // a start at the very end ends at once
}

void AudioSource::Stop() {
  StopMainVoice();
  for (const auto& shot : oneShots_) AudioBackend::Current().StopVoice(shot.voice);
  oneShots_.clear();
  playing_ = false;
  anchorPosition_ = 0.0;
}

bool AudioSource::isPlaying() const {
  Settle();
  return playing_ || !oneShots_.empty();
}

float AudioSource::time() const {
  Settle();
  return static_cast<float>(playing_ ? Position() : anchorPosition_);
}

void AudioSource::SetTime(float seconds) {
  const double length = clip_ ? clip_->length() : 0.0;
  const double at = std::clamp(std::isnan(seconds) ? 0.0 : static_cast<double>(seconds), 0.0, length);
  Settle();
  if (playing_) {
    // The backend has no call to seek, so a jump ends the voice and starts a new one at the new
    // position.
    StopMainVoice();
    StartMainVoice(at);
    Settle();
  } else {
    anchorPosition_ = at;
  }
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || clip->length() <= 0.0f) return;
  Settle();
  // The pitch is captured here, so a later SetPitch leaves this shot alone. A negative or NaN
  // scale becomes 0.
  OneShot shot{NextVoiceId(), std::move(clip), Now(), pitch_, std::max(0.0f, volumeScale)};
  AudioBackend::Current().StartVoice({shot.voice, shot.clip, 0.0, false, EffectiveVolume() * shot.scale, pitch_});
  oneShots_.push_back(std::move(shot));
  Track();
}

// Volume 0.5, listener 0.5 and a group at -20 dB give 0.5 * 0.5 * 0.1 = 0.025.
float AudioSource::EffectiveVolume() const {
  float gain = volume_;
  if (!ignoreListenerVolume_) gain *= AudioListener::volume();
  if (group_) gain *= group_->gain();
  return gain;
}

void AudioSource::OnDisable() { Stop(); }

double AudioSource::Position() const {
  // From anchor 0.5, 3 s at pitch 1.5 reaches 5.0, which in a looping 2 s clip is 1.0. At pitch 0
  // the position stands still, so the clip does not end.
  double position = anchorPosition_ + (Now() - anchorClock_) * pitch_;
  const double length = clip_ ? clip_->length() : 0.0;
  if (loop_ && length > 0.0 && position >= length) position = std::fmod(position, length);
  return position;
}

// Const so that the getters can call it. playing_ implies a clip, since Play refuses to start
// without one and SetClip clears the flag.
void AudioSource::Settle() const {
  if (playing_ && !loop_ && Position() >= clip_->length()) {
    StopMainVoice();
    playing_ = false;
    anchorPosition_ = 0.0;
  }
  if (!oneShots_.empty()) {
    const double now = Now();
    std::erase_if(oneShots_, [now](const OneShot& shot) {
      const bool ended = (now - shot.startClock) * shot.pitch >= shot.clip->length();
      if (ended) AudioBackend::Current().StopVoice(shot.voice);
      return ended;
    });
  }
}

void AudioSource::Rebase() const {
  if (!playing_) return;
  // The position must be taken before the clock is moved, or the time elapsed would be lost.
  anchorPosition_ = Position();
  anchorClock_ = Now();
}

// The caller stops any earlier main voice first, because its id is overwritten here.
void AudioSource::StartMainVoice(double fromSeconds) {
  playing_ = true;
  anchorPosition_ = fromSeconds;
  anchorClock_ = Now();
  mainVoice_ = NextVoiceId();
  AudioBackend::Current().StartVoice({mainVoice_, clip_, fromSeconds, loop_, EffectiveVolume(), pitch_});
  Track();
}

void AudioSource::StopMainVoice() const {
  if (mainVoice_ != 0) AudioBackend::Current().StopVoice(mainVoice_);
  mainVoice_ = 0;
}

void AudioSource::Track() {
  if (tracked_) return;
  tracked_ = true;
  Tracked().push_back(this);
}

namespace detail {

void SyncAudioVoices() {
  auto& tracked = Tracked();
  AudioBackend& backend = AudioBackend::Current();
  std::erase_if(tracked, [&backend](AudioSource* source) {
    source->Settle();
    const float gain = source->EffectiveVolume();
    if (source->playing_) backend.UpdateVoice(source->mainVoice_, gain, source->pitch_, source->loop_);
    for (const auto& shot : source->oneShots_) backend.UpdateVoice(shot.voice, gain * shot.scale, shot.pitch, false);
    const bool idle = !source->playing_ && source->oneShots_.empty();
    // Cleared together with the removal from the list, so the next start can add the source again.
    if (idle) source->tracked_ = false;
    return idle;
  });
}

}  // namespace detail

float AudioListener::volume() { return gListenerVolume; }
void AudioListener::SetVolume(float volume) {
  gListenerVolume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
}
void AudioListener::ResetVolume() { gListenerVolume = 1.0f; }

}  // namespace platform
