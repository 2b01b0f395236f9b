// Sound assets through the player pool, and loose clips through the one-shot player behind the rate limits.

#include <gtest/gtest.h>

#include <set>

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Audio.h"
#include "data/audio/Audio.h"
#include "foundation/audio/SoundUtils.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/foundation/AudioFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using audio_test::SoundWorld;
using Engine::SoundUtils;

// Follows sounds along two routes: assets that borrow a player from the shared pool, and loose
// clips that go to the source beside the scene's listener. Pool tests play, let simulated time
// pass or stop the source, and play again to see whether a player is refused, reused or added.
// Loose clip tests depend on frames and elapsed time, since repeated requests for a clip or clip
// array are held back. Stored volumes scale the loose clips, so those tests write the preferences
// before playing.
class SoundAssets : public SoundWorld {
 protected:
  // Fills the fields directly, as a loaded document would. By default the number of simultaneous
  // players is unlimited, which is -1, and the sound does not loop.
  std::shared_ptr<SO_Audio> Asset(std::vector<platform::AudioClipPtr> clips, int maxPlayers = -1, bool loop = false) {
    auto so = platform::ScriptableObject::CreateInstance<SO_Audio>();
    so->_clips = std::move(clips);
    so->_maxConcurrentPlayers = maxPlayers;
    so->_loop = loop;
    return so;
  }
  platform::AudioClipPtr half = Clip("half", 0.5f);
};

TEST_F(SoundAssets, ConcurrencyLimitRefusesWhileBusyThenReusesThePlayer) {
  auto so = Asset({half}, 1);
  AudioEvent* first = so->Play();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Audio::GetPlayingCount(so.get()), 1);
  // One player is busy and the limit is 1, so the request is refused and no second player is made.
  EXPECT_EQ(so->Play(), nullptr);
  // Exactly the length of the clip, after which the player counts as free.
  pump.StepSeconds(0.5);
  EXPECT_EQ(Audio::GetPlayingCount(so.get()), 0);
  // The same player comes back, and the pool below still holds a single entry.
  EXPECT_EQ(so->Play(), first);
  EXPECT_EQ(Audio::events().size(), 1u);

  EXPECT_EQ(Asset({half}, 0)->Play(), nullptr);  // 0: never plays
  auto unlimited = Asset({half}, -1);
  AudioEvent* a = unlimited->Play();
  AudioEvent* b = unlimited->Play();
  ASSERT_NE(a, nullptr);
  // Without a limit a busy player is never handed out twice, so the second request gets its own.
  EXPECT_NE(a, b);
  EXPECT_EQ(Audio::GetPlayingCount(unlimited.get()), 2);
  EXPECT_EQ(Audio::GetPlayingCount(nullptr), 0);
}

TEST_F(SoundAssets, PlayerGetsTheAssetsOptionsAndPosition) {
  auto mixer = platform::AudioMixer::Create("Sounds");
  auto so = Asset({half}, -1, true);
  so->_settings = mixer->AddGroup("Effects");
  AudioEvent* player = so->Play(platform::Vector3(1.0f, 2.0f, 3.0f));
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->so.get(), so.get());
  EXPECT_EQ(player->transform()->position(), platform::Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(player->gameObject()->name(), "Audio Event");
  EXPECT_TRUE(player->source()->loop());
  EXPECT_EQ(player->source()->outputAudioMixerGroup(), so->_settings);
  // Four times the clip's length, so a sound that did not loop would have ended long before.
  pump.StepSeconds(2.0);
  EXPECT_TRUE(player->isPlaying());  // a loop keeps its player busy
}

TEST_F(SoundAssets, AnAssetWithoutClipsTakesNoPlayer) {
  auto so = Asset({});
  EXPECT_EQ(so->Length(), 0);
  EXPECT_EQ(so->GetClip(), nullptr);
  EXPECT_EQ(so->Play(), nullptr);
  // The request is refused before a player is taken, so the pool stays empty and not merely idle.
  EXPECT_TRUE(Audio::events().empty());
  EXPECT_EQ(Audio::Play(nullptr), nullptr);
  EXPECT_TRUE(Audio::events().empty());
}

TEST_F(SoundAssets, EveryClipOfTheAssetIsChosen) {
  auto so = Asset({Clip("a", 1.0f), Clip("b", 1.0f), Clip("c", 1.0f)});
  std::set<platform::AudioClip*> seen;
  // With a fair choice among three clips, 200 draws have practically no chance of missing one.
  for (int i = 0; i < 200; ++i) seen.insert(so->GetClip().get());
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SoundAssets, LooseClipOnAPlayerLastUsedByALoopDoesNotLoop) {
  auto so = Asset({half}, -1, true);
  // A mixer group is set as well as the loop, so that both leave a trace on the player which the
  // loose clip must not inherit.
  so->_settings = platform::AudioMixer::Create("Sounds")->master();
  AudioEvent* looping = so->Play();
  looping->source()->Stop();  // the looping sound is over: its player is free again

  AudioEvent* loose = Audio::Play(Clip("loose", 0.5f));
  // The test rests on the player being the same one: a fresh player would have no old options to
  // clear.
  ASSERT_EQ(loose, looping);
  EXPECT_EQ(loose->so.get(), nullptr);
  EXPECT_FALSE(loose->source()->loop());
  EXPECT_EQ(loose->source()->outputAudioMixerGroup(), nullptr);
  // With the loop cleared, the clip ends after its own 0.5 s; an inherited loop would keep the
  // player busy.
  pump.StepSeconds(0.5);
  EXPECT_FALSE(loose->isPlaying());
}

TEST_F(SoundAssets, SceneLoadDropsThePoolsPlayers) {
  platform::SceneManager::RegisterScene("Next", [] {});
  auto so = Asset({half});
  // A Ref, because the scene load destroys the player and the test has to ask afterwards whether
  // it is gone.
  platform::Ref<AudioEvent> before = so->Play();
  so->Play();
  ASSERT_EQ(Audio::events().size(), 2u);
  platform::SceneManager::LoadSceneAsync("Next");
  pump.Step(3);
  EXPECT_FALSE(before);
  AudioEvent* after = so->Play();
  ASSERT_NE(after, nullptr);
  // The two players of the old scene no longer count: only the newly made one is listed.
  ASSERT_EQ(Audio::events().size(), 1u);
  EXPECT_EQ(Audio::events()[0].get(), after);
}

TEST_F(SoundAssets, ReadsItsDocument) {
  // Empties the tables so that the asset is really read here; the call at the end keeps it from
  // reaching later tests.
  AssetTables::Clear();
  auto click = AssetTables::Load<SO_Audio>("Sounds/ButtonClick");
  ASSERT_NE(click, nullptr);
  // An ASSERT, because the next line reads clip 0.
  ASSERT_EQ(click->Length(), 1);
  EXPECT_FALSE(click->_clips[0]->silent());
  ASSERT_NE(click->settings(), nullptr);
  EXPECT_EQ(click->settings()->name(), "Effects");
  EXPECT_EQ(click->settings()->audioMixer()->name(), "Sounds");
  EXPECT_EQ(click->maxConcurrentPlayers(), -1);
  AssetTables::Clear();
}

// Loose clips: a listener in the scene carries the one-shot player's shared source.
class LooseClips : public SoundWorld {
 protected:
  // The listener and the source sit on the same object, and the tests expect loose clips to come
  // out of that source.
  LooseClips() {
    auto* ears = platform::GameObject::Create("Ears");
    ears->AddComponent<platform::AudioListener>();
    shared = ears->AddComponent<platform::AudioSource>();
  }
  platform::AudioSource* shared = nullptr;
};

TEST_F(LooseClips, AClipStartsAtMostOncePerFrame) {
  auto clip = Clip("click", 0.05f);
  // The return value is the source that was used, or null when the request was refused.
  EXPECT_EQ(SoundUtils::PlaySound(clip, 1.0f), shared);
  EXPECT_EQ(SoundUtils::PlaySound(clip, 1.0f), nullptr);
  EXPECT_EQ(SoundUtils::PlaySound(Clip("other", 0.05f), 1.0f), shared);  // another clip is not limited
  // One frame is enough to lift the limit for the single clip; arrays below need a longer gap.
  pump.Step(1);
  EXPECT_EQ(SoundUtils::PlaySound(clip, 1.0f), shared);
  EXPECT_FALSE(SoundUtils::IsAllowedToPlayNowAndUpdate(platform::AudioClipPtr()));
}

TEST_F(LooseClips, AnArrayWaitsForAGapLongerThanTwentyMilliseconds) {
  SoundUtils::ClipArray clips{Clip("a", 0.01f), Clip("b", 0.01f)};
  EXPECT_TRUE(SoundUtils::IsAllowedToPlayNowAndUpdate(&clips));
  // Five frames of 16 ms add up to 80 ms, yet each request is refused. The gap is therefore
  // counted from the last request, refused ones included, and 16 ms is too short each time.
  for (int frame = 0; frame < 5; ++frame) {
    pump.StepWith(0.016);
    EXPECT_FALSE(SoundUtils::IsAllowedToPlayNowAndUpdate(&clips)) << "frame " << frame;
  }
  // Now 30 ms have passed since the last request, more than the required 20.
  pump.StepWith(0.03);
  EXPECT_TRUE(SoundUtils::IsAllowedToPlayNowAndUpdate(&clips));
  // The cast picks the overload for arrays, as a bare null would fit more than one.
  EXPECT_FALSE(SoundUtils::IsAllowedToPlayNowAndUpdate(static_cast<const SoundUtils::ClipArray*>(nullptr)));

  pump.StepWith(0.03);
  SoundUtils::PlaySound(clips, 1.0f);
  EXPECT_TRUE(shared->isPlaying());
  // Silences the source without letting time pass, so that a second start would be visible as
  // playing.
  shared->Stop();
  SoundUtils::PlaySound(clips, 1.0f);  // refused: same moment
  EXPECT_FALSE(shared->isPlaying());
}

TEST_F(LooseClips, TheKindSetsTheVolumeFactor) {
  // A factor that brings the volume to 0.01 or less makes the one-shot player play nothing.
  platform::PlayerPrefs::SetFloat("VoicesVolume", 0.005f);
  platform::PlayerPrefs::SetFloat("GenericVolume", 1.0f);
  // Voices give 1.0 x 0.005 = 0.005, below the threshold, so nothing starts. Sounds use the full
  // generic volume, and None applies no stored volume.
  struct Case {
    Engine::SoundEffectType kind;
    bool plays;
  } cases[] = {
      {Engine::SoundEffectType::Voices, false},
      {Engine::SoundEffectType::Sounds, true},
      {Engine::SoundEffectType::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Engine::EnumToString(c.kind));
    // Without the stop, a clip left playing by the previous case would pass for a new start.
    shared->Stop();
    pump.Step(1);
    SoundUtils::PlaySound(c.kind, Clip("voice", 0.5f), 1.0f);
    EXPECT_EQ(shared->isPlaying(), c.plays);
  }
}

TEST_F(LooseClips, OwnSourceTakesTheClipWithoutLimitOrScaling) {
  auto* own = platform::GameObject::Create("Own")->AddComponent<platform::AudioSource>();
  auto clip = Clip("click", 0.5f);
  // A stored volume of 0 would silence the clip if it were applied, yet the source must stay at
  // 1.0.
  platform::PlayerPrefs::SetFloat("GenericVolume", 0.0f);
  SoundUtils::PlaySound(own, clip);
  // The same clip in the same frame, which the shared route would refuse.
  SoundUtils::PlaySound(own, clip);
  EXPECT_TRUE(own->isPlaying());
  EXPECT_EQ(own->clip(), clip);
  EXPECT_EQ(own->volume(), 1.0f);

  own->Stop();
  SoundUtils::PlaySound(own, static_cast<const SoundUtils::ClipArray*>(nullptr));
  SoundUtils::ClipArray none;
  // A null array and an empty one must both leave the stopped source silent.
  SoundUtils::PlaySound(own, &none);
  EXPECT_FALSE(own->isPlaying());
}

TEST_F(LooseClips, LoopStartsOnlyAboveOnePercent) {
  auto* own = platform::GameObject::Create("Own")->AddComponent<platform::AudioSource>();
  platform::PlayerPrefs::SetFloat("GenericVolume", 0.0f);
  SoundUtils::PlaySoundLoop(own, Clip("loop", 0.5f), 1.0f);
  EXPECT_FALSE(own->isPlaying());

  platform::PlayerPrefs::SetFloat("GenericVolume", 0.5f);
  SoundUtils::PlaySoundLoop(own, Clip("loop", 0.5f), 0.5f);
  EXPECT_TRUE(own->isPlaying());
  EXPECT_TRUE(own->loop());
  // The requested 0.5 times the stored 0.5 gives 0.25. With the stored volume at 0 above, the
  // product is 0 and the loop never starts.
  EXPECT_FLOAT_EQ(own->volume(), 0.25f);

  testing_support::LogCapture log;
  SoundUtils::PlaySoundLoop(nullptr, Clip("loop", 0.5f), 1.0f);
  SoundUtils::PlaySoundLoop(own, nullptr, 1.0f);
  // One error for the missing source and one for the missing clip.
  EXPECT_EQ(log.Texts(platform::LogType::Error).size(), 2u);
}

TEST_F(LooseClips, FadeOutStopsAFinishingLoopAndYieldsToARestart) {
  auto* host = platform::GameObject::Create("Own");
  auto* own = host->AddComponent<platform::AudioSource>();
  own->SetClip(Clip("loop", 1.0f));
  own->SetLoop(true);
  own->Play();
  // Still looping: the fade refuses to act.
  auto handle = own->StartCoroutine(SoundUtils::FadeOutStopLoop(own, 2.0f));
  // The coroutine runs its first part right inside StartCoroutine, so its refusal shows without a
  // frame.
  EXPECT_FALSE(handle.IsRunning());

  own->SetLoop(false);
  handle = own->StartCoroutine(SoundUtils::FadeOutStopLoop(own, 2.0f));
  pump.Step(4);  // 1 - 4 x 2/16 = 0.5
  EXPECT_TRUE(own->isPlaying());
  EXPECT_NEAR(own->volume(), 0.5f, 1e-5f);
  // The fade reads the loop flag as a sign of a restart, so setting it during the fade makes the
  // fade end without stopping the source.
  own->SetLoop(true);  // restarted: the fade gives up and leaves it playing
  pump.Step(2);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(own->isPlaying());
  // The volume stays where the fade left it; giving up does not restore 1.0.
  EXPECT_NEAR(own->volume(), 0.5f, 1e-5f);

  own->SetLoop(false);
  handle = own->StartCoroutine(SoundUtils::FadeOutStopLoop(own, 2.0f));
  // From 0.5 the fade needs four frames of 0.125 to reach zero. The clip has played at most 14/16
  // s by the end of these steps, less than its length of 1 s, so the stop comes from the fade and
  // not from the clip running out.
  pump.Step(8);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_FALSE(own->isPlaying());
}

}  // namespace
