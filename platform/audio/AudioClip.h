#pragma once
// A sound clip: 16-bit PCM frames at a sample rate, compared by identity (one object per loaded name).
//
// Clips are loaded by name from the assets folder: "Sounds/Click" reads Sounds/Click.wav (or the file of that
// exact name). A clip whose file is missing or unreadable is logged once and becomes silence of the length
// the caller states, so sounds without their files still take their time and never fail the game. The
// samples never change after loading, so the audio thread may read them while the main thread plays.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioClip {
 public:
  // The clip of this name, loaded on first use and shared afterwards. statedLength (seconds) is the length of
  // the silence that stands in for a missing file; a real file's own length always wins.
  static std::shared_ptr<AudioClip> Load(std::string_view name, float statedLength = 0.0f);
  // A silent clip made in code (tests, placeholders).
  static std::shared_ptr<AudioClip> CreateSilent(std::string name, float lengthSeconds, int frequency = 44100);
  // A clip from interleaved 16-bit samples.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                std::vector<int16_t> samples);
  // A WAV file's bytes (PCM, 8 or 16 bits, any rate and channel count); null with the reason in error.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes, std::string& error);
  // Forgets the loaded clips (tests; a later load reads the files again and logs a missing one again).
  static void ClearCache();

  const std::string& name() const { return name_; }
  // Seconds.
  float length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Frames (one sample per channel); 0 for stand-in silence.
  int64_t frameCount() const { return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  const std::vector<int16_t>& samples() const { return samples_; }
  // True for the silence that stands in for a missing file.
  bool silent() const { return samples_.empty(); }

  AudioClip(std::string name, float length, int frequency, int channels, std::vector<int16_t> samples)
      : name_(std::move(name)), length_(length), frequency_(frequency), channels_(channels),
        samples_(std::move(samples)) {}

 private:
  std::string name_;
  float length_ = 0.0f;
  int frequency_ = 44100;
  int channels_ = 1;
  std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace platform
