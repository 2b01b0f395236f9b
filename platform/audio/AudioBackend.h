#pragma once
// The audio backend: what makes the sources heard. The sources themselves (AudioSource.h) keep the model of
// what plays (clip, position, playing state), advanced by the platform clock, so game logic behaves the same
// with any backend; a backend only receives voices to sound.
//   Null  the headless twin: hears nothing, so tests and display-less runs depend on no sound device.
//   Sdl   SDL2_mixer, mixing every voice itself (so each has its own pitch, loop and gain) into the device
//         stream; SDL's dummy driver (SDL_AUDIODRIVER=dummy) serves where there is no device.
// One backend at a time, installed at start-up; until then the null one is current.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

struct VoiceStart {
  int id = 0;
  AudioClipPtr clip;
  double startSeconds = 0.0;
  bool loop = false;
  float gain = 1.0f;
  float pitch = 1.0f;
};

class AudioBackend {
 public:
  enum class Kind { Null, Sdl };

  virtual ~AudioBackend();
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  // Null, with the reason in error, when the backend cannot start (no device and no dummy driver).
  static std::unique_ptr<AudioBackend> Create(Kind kind, std::string& error);
  // The installed backend; the null one when none is.
  static AudioBackend& Current();
  // Replaces the current backend (the old one closes); nullptr returns to the null backend.
  static void Install(std::unique_ptr<AudioBackend> backend);

  virtual const char* name() const = 0;
  // Voices: one per play of a source (and per one-shot). A voice that reaches the end of a clip without
  // looping ends by itself; StopVoice of an ended or unknown voice does nothing.
  virtual void StartVoice(const VoiceStart& voice) = 0;
  virtual void UpdateVoice(int id, float gain, float pitch, bool loop) = 0;
  virtual void StopVoice(int id) = 0;

 protected:
  AudioBackend() = default;
};

// Hears nothing: every voice call is a no-op, because the sources' own model already answers what plays.
class NullAudioBackend final : public AudioBackend {
 public:
  NullAudioBackend() = default;
  const char* name() const override { return "null"; }
  void StartVoice(const VoiceStart&) override {}
  void UpdateVoice(int, float, float, bool) override {}
  void StopVoice(int) override {}
};

namespace detail {
// Pushes the current gain, pitch and loop of every sounding voice to the backend and ends the voices whose
// sources have stopped; a backend that needs it runs this once per frame.
void SyncAudioVoices();
}  // namespace detail

}  // namespace platform
