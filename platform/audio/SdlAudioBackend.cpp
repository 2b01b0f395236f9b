/*
 * Opens SDL's audio device through SDL_mixer and adds the sources' voices to its music stream.
 * Start takes its resources step by step and sets a flag after each, so the destructor gives back
 * only what was taken. StartVoice, UpdateVoice and StopVoice edit the voice table, while Mix walks
 * it from SDL's callback and moves each position on; mutex_ keeps the two sides apart.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"

namespace platform {
namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
}  // namespace

// A failed Start destroys the half-started backend here, and the destructor undoes the steps that
// were flagged.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Create(std::string& error) {
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  if (!backend->Start(error)) return nullptr;
  return backend;
}

bool SdlAudioBackend::Start(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return false;
  }
  subsystemStarted_ = true;
  // No format changes allowed: SDL converts our 16-bit stereo to whatever the device takes.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) != 0) {
    error = std::string("SDL_mixer: ") + Mix_GetError();
    return false;
  }
  opened_ = true;
  frequency_ = kFrequency;
  if (const char* driver = SDL_GetCurrentAudioDriver()) driver_ = driver;
  Mix_HookMusic(&SdlAudioBackend::MixHook, this);
  hook_ = Runtime::AddHook(FramePhase::LateUpdate, [] { detail::SyncAudioVoices(); });
  return true;
}

SdlAudioBackend::~SdlAudioBackend() {
  Runtime::RemoveHook(hook_);
  if (opened_) {
    Mix_HookMusic(nullptr, nullptr);  // waits for a running callback: no mixing after this line
    Mix_CloseAudio();
  }
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::StartVoice(const VoiceStart& voice) {
  if (!voice.clip || voice.clip->silent()) return;  // silence needs no mixing; the source's model runs on
  Voice v;
  v.clip = voice.clip;
  // Positions count clip frames, not seconds: 0.5 s into a 22050 Hz clip is frame 11025. Its
  // rateRatio is 22050 / 44100 = 0.5, so at pitch 1 each clip frame is heard for two device
  // frames.
  v.position = std::max(0.0, voice.startSeconds) * voice.clip->frequency();
  v.rateRatio = static_cast<double>(voice.clip->frequency()) / frequency_;
  v.gain = voice.gain;
  v.pitch = voice.pitch;
  v.loop = voice.loop;
  std::scoped_lock lock(mutex_);
  // Starting an id that is still in the table replaces its voice, position included.
  voices_.insert_or_assign(voice.id, std::move(v));
}

void SdlAudioBackend::UpdateVoice(int id, float gain, float pitch, bool loop) {
  std::scoped_lock lock(mutex_);
  auto found = voices_.find(id);
  // An unknown id is normal: silent clips never get an entry, and Mix erases voices that have run
  // out.
  if (found == voices_.end()) return;
  found->second.gain = gain;
  found->second.pitch = pitch;
  found->second.loop = loop;
}

void SdlAudioBackend::StopVoice(int id) {
  std::scoped_lock lock(mutex_);
  voices_.erase(id);
}

int SdlAudioBackend::voiceCount() const {
  std::scoped_lock lock(mutex_);
  return static_cast<int>(voices_.size());
}

void SdlAudioBackend::MixHook(void* self, unsigned char* stream, int length) {
  // SDL gives the length in bytes; a 16-bit stereo frame takes 4, so 4096 bytes are 1024 frames.
  static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<int16_t*>(stream), length / (kChannels * 2));
}

void SdlAudioBackend::Mix(int16_t* out, int frames) {
  std::scoped_lock lock(mutex_);
  if (voices_.empty() || frames <= 0) return;
  // Sums are kept in 32 bits and clamped once at the end, so loud voices can cancel each other out
  // before anything is cut.
  accumulator_.assign(static_cast<std::size_t>(frames) * kChannels, 0);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const auto& samples = v.clip->samples();
    const int channels = v.clip->channels();
    const auto count = static_cast<double>(v.clip->frameCount());
    const double step = v.pitch * v.rateRatio;
    bool ended = count <= 0.0;
    // At pitch 0 the step is 0: the voice adds nothing but keeps its place until the pitch rises
    // again.
    for (int f = 0; f < frames && !ended && step > 0.0; ++f) {
      if (v.position >= count) {
        if (!v.loop) {
          ended = true;
          break;
        }
        // Keeps the overshoot, so a loop stays in step: position 1000.5 in a 1000-frame clip goes
        // on at 0.5.
        v.position = std::fmod(v.position, count);
      }
      const auto index = static_cast<std::size_t>(v.position) * channels;
      const int left = samples[index];
      const int right = channels > 1 ? samples[index + 1] : left;
      accumulator_[2 * f] += static_cast<int32_t>(left * v.gain);
      accumulator_[2 * f + 1] += static_cast<int32_t>(right * v.gain);
      v.position += step;
    }
    it = ended ? voices_.erase(it) : std::next(it);
  }
  // Adds to what the stream already holds; 30000 + 10000 becomes 32767 rather than wrapping to a
  // negative sample.
  for (std::size_t i = 0; i < accumulator_.size(); ++i)
    out[i] = static_cast<int16_t>(std::clamp<int32_t>(out[i] + accumulator_[i], -32768, 32767));
  framesMixed_ += frames;
}

}  // namespace platform
