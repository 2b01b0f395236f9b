// The stored volumes with mute and toggle, the volume modifiers, and sound components with random volume
// and pitch.

#include <gtest/gtest.h>

#include "foundation/audio/GuiSettingsAudio.h"
#include "foundation/audio/SoundSettings.h"
#include "foundation/audio/SoundUtils.h"
#include "foundation/audio/VolumeSettings.h"
#include "platform/core/Template.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/foundation/AudioFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using audio_test::SoundWorld;
using Engine::SoundEffectType;
using Engine::SoundUtils;

using StoredVolumes = SoundWorld;

// Covers the way a volume travels from the stored preferences to an audio source. The preference
// for a kind of sound is read, multiplied by the modifier of an optional settings object, and
// applied to a volume drawn from a component's range when it plays. Tests write preferences first
// and then read the result, either through the volume functions or from the source itself. The
// settings object exists only after a provider has published its template, so the order of
// publishing and asking matters. Fades run as coroutines and advance with the frames of the pump.
TEST_F(StoredVolumes, FreshInstallHasTheDefaults) {
  EXPECT_EQ(SoundUtils::GetSoundsVolume(), 1.0f);
  EXPECT_EQ(SoundUtils::GetMusicVolume(), 0.5f);
  EXPECT_EQ(SoundUtils::GetVoicesVolume(), 1.0f);
  EXPECT_FALSE(SoundUtils::IsSoundMuted());
  EXPECT_FALSE(SoundUtils::IsMusicMuted());
  EXPECT_FALSE(SoundUtils::IsVoicesMuted());
}

TEST_F(StoredVolumes, SettersStoreAndApply) {
  SoundUtils::SetSoundsVolume(0.3f);
  // The effects volume goes to the listener as well as to the preferences, so it acts on
  // everything that is heard.
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.3f);
  EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("GenericVolume", -1.0f), 0.3f);
  SoundUtils::SetVoicesVolume(0.2f);
  EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("VoicesVolume", -1.0f), 0.2f);
  SoundUtils::SetMusicVolume(0.7f);
  EXPECT_FLOAT_EQ(SoundUtils::GetMusicVolume(), 0.7f);

  // Only the listener is reset and the stored 0.3 stays, which is the state after a new start of
  // the program.
  platform::AudioListener::ResetVolume();
  SoundUtils::InitSounds();  // the stored effects volume reaches the listener again
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.3f);
}

TEST_F(StoredVolumes, MuteUnmuteAndToggleForgetThePreviousValue) {
  SoundUtils::SetMusicVolume(0.8f);
  SoundUtils::ToggleMusic();
  EXPECT_TRUE(SoundUtils::IsMusicMuted());
  SoundUtils::ToggleMusic();
  // Back to the default of 0.5 and not to the 0.8 set before: muting overwrites the stored value,
  // so the old one is lost.
  EXPECT_EQ(SoundUtils::GetMusicVolume(), 0.5f);

  SoundUtils::SetSoundsVolume(0.4f);
  SoundUtils::ToggleSound();
  SoundUtils::ToggleSound();
  // The same holds for effects, whose default is 1.0, so the 0.4 does not return.
  EXPECT_EQ(SoundUtils::GetSoundsVolume(), 1.0f);
  SoundUtils::MuteVoices();
  EXPECT_TRUE(SoundUtils::IsVoicesMuted());
  SoundUtils::ToggleVoices();
  EXPECT_EQ(SoundUtils::GetVoicesVolume(), 1.0f);

  // Muted means a stored value of 0 or less: 0.001 still counts as audible, while -0.5 counts as
  // muted.
  struct Case {
    float stored;
    bool muted;
  } cases[] = {{0.0f, true}, {0.001f, false}, {-0.5f, true}, {1.0f, false}};
  for (const Case& c : cases) {
    platform::PlayerPrefs::SetFloat("GenericVolume", c.stored);
    EXPECT_EQ(SoundUtils::IsSoundMuted(), c.muted) << c.stored;
  }
}

class Modifiers : public SoundWorld {
 protected:
  Modifiers() {
    // Registers a builder under a name. Modifiers of 0.5 and 0.25 differ from each other, so a
    // mix-up of sound and music would show in the results.
    platform::Template::Register("VolumeSettings", [] {
      auto* object = platform::GameObject::Create("VolumeSettings");
      auto* modifiers = object->AddComponent<VolumeSettings>();
      modifiers->soundVolumeModifier = 0.5f;
      modifiers->musicVolumeModifier = 0.25f;
      return object;
    });
    templates.templateVolumeSettings = platform::Template("VolumeSettings");
  }
  void PublishGuiSettings() {
    // The provider hands out the address of a fixture member, so it is usable only as long as the
    // fixture lives.
    Engine::GuiSettingsAudio::SetProvider([this] { return &templates; });
  }
  Engine::GuiSettingsAudio::Templates templates;
};

TEST_F(Modifiers, KindFactorsWithAndWithoutModifiers) {
  platform::PlayerPrefs::SetFloat("GenericVolume", 0.8f);
  platform::PlayerPrefs::SetFloat("MusicVolume", 0.4f);
  platform::PlayerPrefs::SetFloat("VoicesVolume", 0.6f);
  // With modifiers, sounds give 0.8 x 0.5 = 0.4 and music 0.4 x 0.25 = 0.1. The value 9 is no
  // known kind and must act like None, with a factor of 1.
  struct Case {
    SoundEffectType kind;
    float plain;
    float modified;
  } cases[] = {
      {SoundEffectType::Voices, 0.6f, 0.6f},  // voices ignore the modifiers
      {SoundEffectType::Sounds, 0.8f, 0.4f},
      {SoundEffectType::Music, 0.4f, 0.1f},
      {SoundEffectType::None, 1.0f, 1.0f},  // ignores every stored volume
      {static_cast<SoundEffectType>(9), 1.0f, 1.0f},
  };
  // Has to come before publishing. The miss must not be remembered either, or the modified factors
  // below would never take effect.
  EXPECT_EQ(VolumeSettings::Instance(), nullptr);  // no GUI settings: silently none
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SoundUtils::GetVolumeFactor(c.kind), c.plain) << int(c.kind);
  PublishGuiSettings();
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SoundUtils::GetVolumeFactor(c.kind), c.modified) << int(c.kind);
}

TEST_F(Modifiers, OneInstanceFromTheTemplateSurvivesAndLaterOnesDestroyThemselves) {
  PublishGuiSettings();
  // The first request builds the object from the template; the second one must return the same
  // object.
  VolumeSettings* instance = VolumeSettings::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(VolumeSettings::Instance(), instance);
  // The engine's special scene for objects that outlive scene loads.
  EXPECT_EQ(instance->gameObject()->scene().name, "DontDestroyOnLoad");

  platform::Ref<VolumeSettings> second = platform::GameObject::Create("Later")->AddComponent<VolumeSettings>();
  // The later instance is gone once a frame has passed, so it is held in a Ref and checked after
  // the step.
  pump.Step(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(VolumeSettings::Instance(), instance);
}

class Sounds : public SoundWorld {
 protected:
  SoundSettings* NewSound(float vmin, float vmax, float pmin, float pmax, SoundEffectType kind) {
    auto* object = platform::GameObject::Create("Horn");
    // The source is added before SoundSettings, because the component looks for it while being
    // added; the test with a bare object shows the error logged at that moment.
    object->AddComponent<platform::AudioSource>()->SetClip(Clip("horn", 1.0f));
    auto* sound = object->AddComponent<SoundSettings>();
    sound->volumeMin = vmin;
    sound->volumeMax = vmax;
    sound->pitchMin = pmin;
    sound->pitchMax = pmax;
    sound->soundType = kind;
    return sound;
  }
};

TEST_F(Sounds, VolumeAndPitchComeFromTheRangesAndTheKind) {
  platform::PlayerPrefs::SetFloat("GenericVolume", 0.5f);
  platform::PlayerPrefs::SetFloat("VoicesVolume", 0.25f);
  // First row: 0.5 x 0.5 stored = 0.25, pitch 1.0 x 2 = 2. Second row: the maximum wins, so 0.4 x
  // 0.5 = 0.2 and 1.2 x 2 = 2.4. Voices use their own stored value, 0.8 x 0.25 = 0.2, and None
  // keeps 0.8 unscaled.
  struct Case {
    float vmin, vmax, pmin, pmax;
    SoundEffectType kind;
    float volume, pitch;
  } cases[] = {
      {0.5f, 0.5f, 1.0f, 1.0f, SoundEffectType::Sounds, 0.25f, 2.0f},  // a closed range is its value
      {0.9f, 0.4f, 2.0f, 1.2f, SoundEffectType::Sounds, 0.2f, 2.4f},   // min above max: max
      {0.8f, 0.8f, 1.0f, 1.0f, SoundEffectType::Voices, 0.2f, 2.0f},
      {0.8f, 0.8f, 1.0f, 1.0f, SoundEffectType::None, 0.8f, 2.0f},
  };
  for (const Case& c : cases) {
    SoundSettings* sound = NewSound(c.vmin, c.vmax, c.pmin, c.pmax, c.kind);
    // Set before Play, which works out volume and pitch anew at each start.
    sound->SetPitchModifier(2.0f);
    sound->Play();
    EXPECT_FLOAT_EQ(sound->source->volume(), c.volume);
    EXPECT_FLOAT_EQ(sound->source->pitch(), c.pitch);
    EXPECT_TRUE(sound->source->isPlaying());
  }
  // The kind None and the untouched pitch modifier leave the drawn values unscaled, so the range
  // limits can be checked directly.
  SoundSettings* open = NewSound(0.5f, 1.0f, 0.75f, 1.5f, SoundEffectType::None);
  for (int i = 0; i < 50; ++i) {
    open->Play();
    EXPECT_GE(open->source->volume(), 0.5f);
    EXPECT_LE(open->source->volume(), 1.0f);
    EXPECT_GE(open->source->pitch(), 0.75f);
    EXPECT_LE(open->source->pitch(), 1.5f);
  }
}

TEST_F(Sounds, MissingSourceOrClipIsLoggedAndNothingPlays) {
  testing_support::LogCapture log;
  auto* bare = platform::GameObject::Create("Bare")->AddComponent<SoundSettings>();
  EXPECT_TRUE(log.Contains("SoundSettings: Bare has no audio source"));
  bare->Play();
  EXPECT_TRUE(log.Contains("SoundSettings: source is null"));
  // Stop on a component without a source must simply return.
  bare->Stop();

  auto* object = platform::GameObject::Create("Clipless");
  auto* source = object->AddComponent<platform::AudioSource>();
  object->AddComponent<SoundSettings>()->Play();
  EXPECT_TRUE(log.Contains("SoundSettings: source.clip is null"));
  EXPECT_FALSE(source->isPlaying());
  // The name of the object is logged too, so the message can be traced to the object at fault.
  EXPECT_TRUE(log.Contains("Play: Clipless"));
}

TEST_F(Sounds, FadesRiseToThePlayedVolumeAndFallToAStop) {
  SoundSettings* sound = NewSound(0.5f, 0.5f, 1.0f, 1.0f, SoundEffectType::None);
  // Looping keeps the sound going through all the fades, so its end at the bottom is the work of
  // the fade alone.
  sound->source->SetLoop(true);
  pump.Step(1);
  auto fadeIn = sound->StartCoroutine(sound->FadeIn(2.0f));
  EXPECT_TRUE(sound->source->isPlaying());
  EXPECT_FLOAT_EQ(sound->source->volume(), 0.125f);  // the first step already rises (2 x 1/16)
  // From 0.125 each frame adds another 0.125. Four frames would give 0.625, but the rise stops at
  // the played volume of 0.5 and the coroutine ends.
  pump.Step(4);
  EXPECT_FALSE(fadeIn.IsRunning());
  EXPECT_FLOAT_EQ(sound->source->volume(), 0.5f);

  auto fadeOut = sound->StartCoroutine(sound->FadeOut(-1.0f));  // a speed of 0 or less crawls
  pump.Step(2);
  EXPECT_TRUE(fadeOut.IsRunning());
  // Ends the crawling fade first, so that two fades do not work on the same source.
  sound->StopAllCoroutines();
  fadeOut = sound->StartCoroutine(sound->FadeOut(4.0f));
  // At speed 4 a frame takes off 0.25, so two steps bring a volume of at most 0.5 down to zero,
  // and three frames are enough to finish and stop.
  pump.Step(3);
  EXPECT_FALSE(fadeOut.IsRunning());
  EXPECT_FALSE(sound->source->isPlaying());
}

}  // namespace
