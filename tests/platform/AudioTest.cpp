// The audio model on the fake clock (sources, mixers, the listener, the one-shot player), clips loaded by
// name, and the SDL backend under SDL's dummy driver.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/UiSoundPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::AudioClip;
using platform::AudioListener;
using platform::AudioMixer;
using platform::AudioSource;
using platform::GameObject;

// The clip cache, mixer registry, listener volume and one-shot player are shared by the whole
// process, so they are cleared on both sides of each test. Otherwise a clip or mixer of the same
// name could be found by a later test.
class AudioModel : public ::testing::Test {
 protected:
  AudioModel() : pump(0.25) {
    AudioClip::ClearCache();
    AudioMixer::ClearRegistry();
    AudioListener::ResetVolume();
    platform::UiSoundPlayer::Reset();
    platform::PlayerPrefs::SetStore(nullptr);
  }
  // The destructor body runs before the members go, so the pump still exists while the shared
  // state is cleared.
  ~AudioModel() override {
    AudioClip::ClearCache();
    AudioMixer::ClearRegistry();
    AudioListener::ResetVolume();
    platform::UiSoundPlayer::Reset();
  }

  // The caller does not own the returned source: it belongs to its game object, and the tests
  // simply let go of the pointer.
  static AudioSource* NewSource() { return GameObject::Create("Source")->AddComponent<AudioSource>(); }

  testing_support::FramePump pump;  // frames of 0.25 s: exact in binary, so positions compare exactly
  platform::AudioClipPtr second = AudioClip::CreateSilent("second", 1.0f);
};

TEST_F(AudioModel, PositionGrowsWithPitchAndEndsOrWraps) {
  struct Case {
    float pitch;
    bool loop;
    int frames;
    bool playing;
    float time;
  } cases[] = {
      {1.0f, false, 2, true, 0.5f},   // half way
      {0.5f, false, 4, true, 0.5f},   // slower: one second of clock is half a second of clip
      {2.0f, false, 1, true, 0.5f},   // faster
      {2.0f, false, 2, false, 0.0f},  // reached the end: stopped, back at the start
      {1.0f, false, 5, false, 0.0f},  // well past the end
      {2.0f, true, 3, true, 0.5f},    // 1.5 s of clip wraps to 0.5
      {1.0f, true, 9, true, 0.25f},   // wrapped twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " loop " + std::to_string(c.loop) + " frames " +
                 std::to_string(c.frames));
    // The pump's clock runs on from row to row, so a position has to be measured from Play and not
    // from the start of the clock.
    AudioSource* source = NewSource();
    source->SetClip(second);
    source->SetPitch(c.pitch);
    source->SetLoop(c.loop);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    pump.Step(c.frames);
    EXPECT_EQ(source->isPlaying(), c.playing);
    EXPECT_FLOAT_EQ(source->time(), c.time);
  }
}

TEST_F(AudioModel, PitchAndLoopChangesWhilePlayingKeepThePosition) {
  AudioSource* source = NewSource();
  source->SetClip(second);
  source->SetLoop(true);
  source->Play();
  pump.Step(3);  // 0.75
  // The time already played must be kept at the old pitch. Multiplying all the elapsed time by the
  // new pitch would give 1.5 and jump to 0.5.
  source->SetPitch(2.0f);
  EXPECT_FLOAT_EQ(source->time(), 0.75f);
  pump.Step(1);  // + 0.5, wraps
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
  // The source has played 1.25 seconds of clip in total but stands at 0.25 in its second pass.
  // Turning looping off must go by the wrapped position, or the source would stop at once. Two
  // more frames add 0.5 each: 0.75, then past the end.
  source->SetLoop(false);  // told to finish: runs to the end of this pass
  pump.Step(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.75f);
  pump.Step(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioModel, PlayStartsFromTheSetPositionAndRestartsAPlayingSource) {
  AudioSource* source = NewSource();
  source->SetClip(second);
  // Setting the time on a stopped source only picks where the next Play begins. It does not start
  // the source.
  source->SetTime(0.5f);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  pump.Step(1);
  EXPECT_FLOAT_EQ(source->time(), 0.75f);

  source->Play();  // already playing: from the start
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  pump.Step(1);
  // 5.0 is cut to the clip's length of 1.0, and a source that does not loop has then finished,
  // with no frame needed.
  source->SetTime(5.0f);  // clamped to the end: it ends
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  source->SetClip(AudioClip::CreateSilent("other", 1.0f));  // a new clip stops the source
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);

  source->Play();
  pump.Step(1);
  // Stop rewinds: the quarter second just played is lost, and the position is 0 again.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioModel, NothingPlaysWithoutAClipOrLength) {
  AudioSource* source = NewSource();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  // A clip of no length has no position to play, so Play leaves the source stopped just as it does
  // without a clip.
  source->SetClip(AudioClip::CreateSilent("empty", 0.0f));
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioModel, DisabledOrInactiveSourcesStop) {
  AudioSource* source = NewSource();
  source->SetClip(second);
  // Looping rules out the clip ending by itself, and no frame is stepped, so the stops below come
  // at once from disabling and deactivating.
  source->SetLoop(true);
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->SetEnabled(true);
  source->Play();
  // Deactivating the whole object stops the source even though the component itself is still
  // enabled.
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioModel, OneShotsSoundBesideTheClipAndStopWithTheSource) {
  AudioSource* source = NewSource();
  // isPlaying counts one-shots too, though the source has no clip of its own and the shot is not
  // stored as one.
  source->PlayOneShot(AudioClip::CreateSilent("shot", 0.5f), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip(), nullptr);
  // Two frames cover the shot's 0.5 seconds exactly, and that is enough to end it.
  pump.Step(2);
  EXPECT_FALSE(source->isPlaying());

  source->PlayOneShot(AudioClip::CreateSilent("shot", 0.5f));
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioModel, HeardVolumeCombinesSourceListenerAndGroup) {
  auto mixer = AudioMixer::Create("Test");
  auto effects = mixer->AddGroup("Effects");
  // A mixer parameter is only a name until it is exposed. Here it is tied to the master group, the
  // parent of the group the source plays into.
  mixer->ExposeParameter("volume", mixer->master());
  AudioSource* source = NewSource();
  source->SetVolume(0.5f);
  source->SetOutputAudioMixerGroup(effects);
  AudioListener::SetVolume(0.5f);
  // 0.5 from the source times 0.5 from the listener, with both groups still at gain 1.
  EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.25f);

  source->SetIgnoreListenerVolume(true);
  EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.5f);

  // 20 * log10(0.5) is about -6.02 dB, which is a gain of 0.5. With the listener ignored that
  // makes 0.5 * 0.5 = 0.25, compared with a tolerance because the value goes through a logarithm
  // and back.
  ASSERT_TRUE(mixer->SetFloat("volume", 20.0f * std::log10(0.5f)));  // the parent group quietens its child
  EXPECT_NEAR(source->EffectiveVolume(), 0.25f, 1e-5f);
  // -144 dB worked out as a gain is about 6e-8, not zero. The exact comparison holds only if so
  // low a level is treated as full silence.
  ASSERT_TRUE(mixer->SetFloat("volume", -144.0f));
  EXPECT_EQ(source->EffectiveVolume(), 0.0f);

  // Source and listener volumes are clamped when set: 3 becomes 1 here, and -1 becomes 0 below.
  source->SetVolume(3.0f);
  EXPECT_EQ(source->volume(), 1.0f);
  AudioListener::SetVolume(-1.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioModel, MixersAnswerOnlyTheirExposedParameters) {
  auto mixer = AudioMixer::Create("Test");
  EXPECT_EQ(AudioMixer::Create("Test"), mixer);  // one per name
  EXPECT_EQ(AudioMixer::Find("Other"), nullptr);
  float db = 1.0f;
  // Before the parameter is exposed both calls return false, and the master gain stays at 1.
  EXPECT_FALSE(mixer->SetFloat("volume", -10.0f));
  EXPECT_FALSE(mixer->GetFloat("volume", db));
  EXPECT_EQ(mixer->master()->gain(), 1.0f);

  mixer->ExposeParameter("volume", mixer->master());
  EXPECT_TRUE(mixer->SetFloat("volume", -6.0f));
  EXPECT_TRUE(mixer->GetFloat("volume", db));
  EXPECT_EQ(db, -6.0f);
  // Clearing puts the parameter back to 0 dB but leaves it exposed, so the read that follows still
  // succeeds.
  EXPECT_TRUE(mixer->ClearFloat("volume"));
  EXPECT_TRUE(mixer->GetFloat("volume", db));
  EXPECT_EQ(db, 0.0f);
  EXPECT_EQ(mixer->AddGroup("Effects"), mixer->AddGroup("Effects"));
}

TEST_F(AudioModel, ClipsLoadFromWavFilesAndMissingOnesBecomeSilenceOnce) {
  testing_support::LogCapture log;
  auto click = AudioClip::Load("Sounds/Clips/Click");
  ASSERT_NE(click, nullptr);
  EXPECT_FALSE(click->silent());
  EXPECT_NEAR(click->length(), 0.05f, 0.001f);
  EXPECT_EQ(AudioClip::Load("Sounds/Clips/Click"), click);  // identity: one clip per name

  // The second argument is the length of the silent clip made when no file is found, so code
  // waiting for the sound to end keeps its timing.
  auto missing = AudioClip::Load("Sounds/Clips/NoSuchClip", 0.3f);
  EXPECT_TRUE(missing->silent());
  EXPECT_FLOAT_EQ(missing->length(), 0.3f);
  // The silent clip is cached under its name like a loaded one, and that is why the second request
  // adds no warning.
  EXPECT_EQ(AudioClip::Load("Sounds/Clips/NoSuchClip", 0.3f), missing);
  EXPECT_EQ(log.Texts(platform::LogType::Warning).size(), 1u);  // logged once

  AudioSource* source = NewSource();
  source->SetClip(missing);
  source->Play();
  // 0.25 of the 0.3 seconds have passed after this frame, and 0.5 after the next.
  pump.Step(1);
  EXPECT_TRUE(source->isPlaying());  // silence takes its time
  pump.Step(1);
  EXPECT_FALSE(source->isPlaying());

  // Empties the capture so the message looked for below can only come from the next load.
  log.Clear();
  // A name that climbs out with .. is refused with a message, yet the caller still gets a silent
  // clip and not null.
  EXPECT_TRUE(AudioClip::Load("../outside", 1.0f)->silent());
  EXPECT_TRUE(log.Contains("leaves the assets folder"));
}

TEST_F(AudioModel, WavReaderTakesPcmAndRefusesTheRest) {
  testing_support::TempDir dir;
  // Builds the 44-byte header of a plain PCM file, with dataSize stated separately from the bytes
  // that follow, so a test can make the two disagree.
  auto header = [](int bits, int channels, int rate, uint32_t dataSize) {
    std::string h = "RIFF";
    // WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
    // machine.
    auto u32 = [&h](uint32_t v) { for (int i = 0; i < 4; ++i) h += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&h](uint16_t v) { h += static_cast<char>(v & 0xff); h += static_cast<char>(v >> 8); };
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    u32(36 + dataSize);
    h += "WAVEfmt ";
    u32(16);
    // Format 1 is uncompressed PCM.
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame. For stereo 8-bit at 4 frames per second these are 4
    // * 2 * 8 / 8 = 8 and 2.
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    h += "data";
    u32(dataSize);
    return h;
  };
  std::string error;
  // Stereo 8-bit at 4 frames per second: 8 frames are 2 seconds.
  auto stereo = AudioClip::FromWav("s", header(8, 2, 4, 16) + std::string(16, '\x80'), error);
  ASSERT_NE(stereo, nullptr) << error;
  // A frame is one sample for each channel, so 16 bytes of stereo 8-bit sound are 8 frames, not
  // 16.
  EXPECT_EQ(stereo->frameCount(), 8);
  EXPECT_FLOAT_EQ(stereo->length(), 2.0f);
  EXPECT_EQ(stereo->samples()[0], 0);  // 8-bit silence is 128

  // A data size larger than the file is cut to what is there.
  auto cut = AudioClip::FromWav("c", header(16, 1, 10, 1000) + std::string(10, '\0'), error);
  ASSERT_NE(cut, nullptr);
  // The header claims 1000 bytes but only 10 follow, and at 2 bytes per mono 16-bit frame that
  // leaves 5.
  EXPECT_EQ(cut->frameCount(), 5);

  EXPECT_EQ(AudioClip::FromWav("x", "not a wave", error), nullptr);
  // A well-formed header with 24-bit samples is still refused: that depth is not read.
  EXPECT_EQ(AudioClip::FromWav("x", header(24, 1, 10, 3) + "abc", error), nullptr);
  // The explicit length of 12 is needed because the text holds zero bytes, and the string would
  // otherwise end after RIFF. It has the right opening but no format or data chunk.
  EXPECT_EQ(AudioClip::FromWav("x", std::string("RIFF\0\0\0\0WAVE", 12), error), nullptr);
}

TEST_F(AudioModel, OneShotPlayerSitsWithTheListenerAndReadsItsFactorOnce) {
  // A null clip is turned away before the factor is read, since the value stored further down
  // still takes effect.
  AudioSource* none = platform::UiSoundPlayer::PlaySound(nullptr, 1.0f);
  EXPECT_EQ(none, nullptr);

  GameObject* ears = GameObject::Create("Main Camera");
  ears->AddComponent<AudioListener>();
  platform::PlayerPrefs::SetFloat("Sound", 0.01f);
  EXPECT_EQ(platform::UiSoundPlayer::PlaySound(second, 1.0f), nullptr);  // 0.01 or less plays nothing
  platform::PlayerPrefs::SetFloat("Sound", 1.0f);
  EXPECT_EQ(platform::UiSoundPlayer::PlaySound(second, 1.0f), nullptr);  // the factor was read once

  // Reset forgets the factor, so the next call reads the stored 1.0 and plays.
  platform::UiSoundPlayer::Reset();
  AudioSource* shared = platform::UiSoundPlayer::PlaySound(second, 1.0f);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->gameObject(), ears);
  EXPECT_TRUE(shared->isPlaying());
  EXPECT_EQ(platform::UiSoundPlayer::PlaySound(second, 0.5f), shared);  // one shared source
}

TEST_F(AudioModel, OneShotPlayerMakesItsOwnListenerWhenTheSceneHasNone) {
  AudioSource* shared = platform::UiSoundPlayer::PlaySound(second, 1.0f);
  ASSERT_NE(shared, nullptr);
  EXPECT_NE(shared->GetComponent<AudioListener>(), nullptr);
  // The player's own object sits in the scene that outlives scene changes, so the shared source is
  // not lost with the scene that first used it.
  EXPECT_EQ(shared->gameObject()->scene().name, "DontDestroyOnLoad");
}

TEST_F(AudioModel, NullBackendIsCurrentUntilAnotherIsInstalled) {
  EXPECT_STREQ(platform::AudioBackend::Current().name(), "null");
  std::string error;
  // Create only builds a backend and hands it over. Making it current is a separate step, done by
  // Install.
  auto null = platform::AudioBackend::Create(platform::AudioBackend::Kind::Null, error);
  ASSERT_NE(null, nullptr);
  EXPECT_STREQ(null->name(), "null");
}

// The real backend opens under the dummy driver (what scripts/test sets) and mixes a clip.
TEST(SdlAudio, OpensUnderTheDummyDriverAndMixesAClip) {
  // The final 0 keeps a driver already chosen in the environment. It has to be set before Create
  // opens the device.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing_support::FramePump pump(1.0 / 60.0);
  testing_support::LogCapture log;
  AudioClip::ClearCache();
  std::string error;
  auto backend = platform::SdlAudioBackend::Create(error);
  ASSERT_NE(backend, nullptr) << error;
  // Install takes over ownership, so a plain pointer is kept for the counters. It is good only
  // while this backend stays installed.
  platform::SdlAudioBackend* sdl = backend.get();
  platform::AudioBackend::Install(std::move(backend));

  AudioSource* source = GameObject::Create("Source")->AddComponent<AudioSource>();
  source->SetClip(AudioClip::Load("Sounds/Clips/Tone"));
  ASSERT_FALSE(source->clip()->silent());
  source->SetPitch(1.5f);
  source->Play();
  // Play gives the source a voice at once, without waiting for a frame.
  EXPECT_EQ(sdl->voiceCount(), 1);
  // Mixing goes on in real time, apart from the pump's clock, so the test has to wait for it. The
  // five-second limit turns a device that never mixes into a failed check and not a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (sdl->framesMixed() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(sdl->framesMixed(), 0);

  pump.StepSeconds(0.2);  // the clip (0.12 s at pitch 1.5) has ended: the frame's sync drops its voice
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(sdl->voiceCount(), 0);

  // A looping voice would never finish by itself, so the count of 0 below can only come from
  // destroying the source. The source pointer is dead after that, and only sdl is used.
  source->SetLoop(true);
  source->Play();
  platform::Object::DestroyImmediate(source->gameObject());  // a destroyed source falls silent
  EXPECT_EQ(sdl->voiceCount(), 0);

  // Takes the SDL backend out again so later tests do not play through it. It comes after the last
  // use of sdl.
  platform::AudioBackend::Install(nullptr);
  AudioClip::ClearCache();
  EXPECT_TRUE(log.Texts(platform::LogType::Error).empty());
}

}  // namespace
