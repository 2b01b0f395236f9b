#pragma once
// The real audio backend on SDL2_mixer. SDL_mixer's channels have no pitch, so the backend mixes its voices
// itself (nearest-sample resampling by pitch x clip rate / device rate, a gain per voice, loops) into the
// stream that SDL_mixer hands its music hook; the device is 44.1 kHz 16-bit stereo, converted by SDL to
// what the hardware takes. The voice table is shared with SDL's audio thread under a mutex; gains and
// stops follow the sources once per frame (LateUpdate).

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class SdlAudioBackend final : public AudioBackend {
 public:
  static std::unique_ptr<SdlAudioBackend> Create(std::string& error);
  ~SdlAudioBackend() override;

  const char* name() const override { return "sdl"; }
  void StartVoice(const VoiceStart& voice) override;
  void UpdateVoice(int id, float gain, float pitch, bool loop) override;
  void StopVoice(int id) override;

  // The SDL audio driver in use ("pulseaudio", "dummy", ...).
  const std::string& driver() const { return driver_; }
  // Voices sounding now, and the frames mixed with at least one voice so far (diagnostics, tests).
  int voiceCount() const;
  int64_t framesMixed() const { return framesMixed_.load(); }

 private:
  struct Voice {
    AudioClipPtr clip;
    double position = 0.0;  // in clip frames
    double rateRatio = 1.0;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
  };

  SdlAudioBackend() = default;
  bool Start(std::string& error);
  static void MixHook(void* self, unsigned char* stream, int length);
  void Mix(int16_t* out, int frames);

  mutable std::mutex mutex_;
  std::map<int, Voice> voices_;
  std::vector<int32_t> accumulator_;
  std::atomic<int64_t> framesMixed_{0};
  std::string driver_;
  int frequency_ = 44100;
  bool opened_ = false;
  bool subsystemStarted_ = false;
  int hook_ = 0;
};

}  // namespace platform
