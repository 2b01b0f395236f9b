#pragma once
// A clean sound world per test: the fake clock, an in-memory settings store, a fixed random seed, and every
// class-wide sound table emptied before and after.

#include <gtest/gtest.h>

#include "data/audio/Audio.h"
#include "foundation/audio/GuiSettingsAudio.h"
#include "foundation/audio/Music.h"
#include "foundation/audio/SoundUtils.h"
#include "platform/Random.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/UiSoundPlayer.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/FramePump.h"

namespace audio_test {

inline void ResetSoundWorld() {
  platform::AudioClip::ClearCache();
  platform::AudioMixer::ClearRegistry();
  platform::AudioListener::ResetVolume();
  platform::UiSoundPlayer::Reset();
  platform::PlayerPrefs::SetStore(nullptr);
  Audio::ResetForTesting();
  Engine::SoundUtils::ResetForTesting();
  Engine::Music::ResetForTesting();
  MusicManager::ResetForTesting();
  Engine::GuiSettingsAudio::ClearProvider();
}

class SoundWorld : public ::testing::Test {
 protected:
  // Frames of 1/16 s: exact in binary, so clip positions compare exactly.
  SoundWorld() : pump(1.0 / 16.0) {
    ResetSoundWorld();
    platform::Random::InitState(7);
  }
  ~SoundWorld() override { ResetSoundWorld(); }

  static platform::AudioClipPtr Clip(const char* name, float seconds) {
    return platform::AudioClip::CreateSilent(name, seconds);
  }

  testing_support::FramePump pump;
};

}  // namespace audio_test
