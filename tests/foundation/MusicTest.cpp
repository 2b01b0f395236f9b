// The music player: playlists in order with their loop point, switches (instant, cross-fade, same clip),
// the backup that resumes, the published table, and creation.

#include <gtest/gtest.h>

#include "foundation/audio/Music.h"
#include "foundation/audio/SoundUtils.h"
#include "platform/core/Template.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/foundation/AudioFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using audio_test::SoundWorld;
using Engine::Music;

class MusicPlayer : public SoundWorld {
 protected:
  // Registers the builder from which the player is made on demand. The root gets its audio source
  // before Music is added, because Music reports a missing source as soon as it is added, as the
  // last test shows. The second source sits on a child object and is assigned by hand.
  MusicPlayer() {
    platform::Template::Register("Music", [] {
      auto* root = platform::GameObject::Create("Music");
      root->AddComponent<platform::AudioSource>();
      auto* player = root->AddComponent<Music>();
      auto* second = platform::GameObject::Create("Second");
      second->transform()->SetParent(root->transform());
      player->secondSource = second->AddComponent<platform::AudioSource>();
      return root;
    });
  }

  // Each call makes a new config on its own object, so two playlists with the same clips still
  // count as different ones. The loop point is an index into clips and is not checked here, which
  // the broken playlist test relies on.
  MusicConfig* Playlist(MusicTrackKind kind, std::vector<platform::AudioClipPtr> clips, int loopFrom = 0) {
    auto* config = platform::GameObject::Create("Playlist")->AddComponent<MusicConfig>();
    config->TrackKind = kind;
    config->Stereo = std::move(clips);
    config->StereoLoopFrom = loopFrom;
    return config;
  }

  // Makes sure the single player exists before returning it, so a test can change its settings or
  // note its sources before any music starts.
  Music* Player() {
    Music::PreconditionSingleton();
    return Music::singleton();
  }

  // Frames of 1/16 s: a one-second clip ends after 16 frames; the next frame's update starts the next one.
  platform::AudioClipPtr a = Clip("a", 1.0f), b = Clip("b", 1.0f), c = Clip("c", 1.0f), d = Clip("d", 1.0f);
};

TEST_F(MusicPlayer, PlaysInOrderAndWrapsToTheLoopPoint) {
  Music* player = Player();
  ASSERT_NE(player, nullptr);
  Music::Play(Playlist(MusicTrackKind::InGame, {a, b, c}, 1));
  std::vector<std::string> heard{player->currentSource->clip()->name()};
  // Seventeen frames cover one clip and the update that starts the next, so each sample falls on a
  // fresh clip. After c at index 2 the list goes back to index 1, which is why a is heard only
  // once.
  for (int i = 0; i < 5; ++i) {
    pump.Step(17);
    heard.push_back(player->currentSource->clip()->name());
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "b", "c", "b"}));
  EXPECT_TRUE(player->currentSource->ignoreListenerVolume());
  EXPECT_FLOAT_EQ(player->currentSource->volume(), 0.5f);  // the stored music volume
}

TEST_F(MusicPlayer, ASwitchToAPlaylistHoldingTheCurrentClipChangesNothing) {
  Music* player = Player();
  MusicConfig* first = Playlist(MusicTrackKind::InGame, {a, b});
  Music::Play(first);
  pump.Step(8);
  // The playing clip a is second in the new list, so its position there does not matter. The old
  // playlist stays current, and the clip keeps its place at 8 / 16 = 0.5 s instead of starting
  // again.
  Music::Play(Playlist(MusicTrackKind::Map, {c, a}));
  EXPECT_EQ(player->CurrentTracks.get(), first);
  EXPECT_FLOAT_EQ(player->currentSource->time(), 0.5f);
}

TEST_F(MusicPlayer, InstantSwitchReplacesTheClipInTheSameFrame) {
  Music* player = Player();
  player->clipSwitchKind = Music::ClipSwitchKind::Instant;
  Music::Play(Playlist(MusicTrackKind::InGame, {a}));
  pump.Step(4);
  Music::Play(Playlist(MusicTrackKind::Map, {b}));
  EXPECT_EQ(player->currentSource->clip(), b);
  EXPECT_TRUE(player->currentSource->isPlaying());
  EXPECT_FLOAT_EQ(player->currentSource->time(), 0.0f);
  // An instant switch reuses the current source; the second one is needed only for a fade.
  EXPECT_FALSE(player->secondSource->isPlaying());
}

TEST_F(MusicPlayer, CrossFadeHandsOverBetweenTheSourcesOverTime) {
  Music* player = Player();
  // The fade swaps the two fields, so the sources are remembered here by pointer; afterwards
  // currentSource names the one that was second.
  platform::AudioSource* first = player->currentSource.get();
  platform::AudioSource* second = player->secondSource.get();
  Music::Play(Playlist(MusicTrackKind::InGame, {Clip("long1", 10.0f)}));
  pump.Step(2);
  Music::Play(Playlist(MusicTrackKind::Map, {Clip("long2", 10.0f)}));
  EXPECT_EQ(second->clip()->name(), "long2");
  pump.Step(8);  // half a second into the fade: both sound, the new one rising
  EXPECT_TRUE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  // At 0.4 per second, half a second brings the new source to about 0.2. The old one gives up the
  // same amount, so the sum stays at the stored volume of 0.5.
  EXPECT_GT(second->volume(), 0.15f);
  EXPECT_LT(second->volume(), 0.3f);
  EXPECT_NEAR(first->volume() + second->volume(), 0.5f, 1e-4f);
  // Together with the 8 frames above this makes 1.5 s, past the end of the fade, while both clips
  // are long enough not to end by themselves.
  const int frames = pump.StepSeconds(1.0);  // 0.5 / 0.4 per second: about 1.25 s in all
  EXPECT_GT(frames, 0);
  EXPECT_EQ(player->currentSource.get(), second);
  EXPECT_EQ(player->secondSource.get(), first);
  EXPECT_FALSE(first->isPlaying());
  EXPECT_GE(second->volume(), 0.5f);
}

TEST_F(MusicPlayer, KeptPlaylistResumesWhereItStoppedOnceTheNewClipEnds) {
  Music* player = Player();
  MusicConfig* map = Playlist(MusicTrackKind::Map, {Clip("map", 10.0f)});
  Music::Play(map);
  pump.Step(32);  // 2 s into the map music
  player->clipSwitchKind = Music::ClipSwitchKind::Instant;
  // The second argument asks to keep the interrupted playlist along with its position, 32 / 16 = 2
  // s.
  Music::Play(Playlist(MusicTrackKind::Starring, {a}), true);
  EXPECT_EQ(player->BackupTracks.get(), map);
  EXPECT_FLOAT_EQ(player->BackupTime, 2.0f);
  // Fading is turned on again so that the full volume seen after the resume proves that the return
  // skips the fade whatever the setting.
  player->clipSwitchKind = Music::ClipSwitchKind::FadeOverlap;
  pump.Step(17);  // the fanfare ends; the next frame resumes the map at once
  EXPECT_EQ(player->CurrentTracks.get(), map);
  EXPECT_EQ(player->BackupTracks.get(), nullptr);
  EXPECT_EQ(player->currentSource->clip()->name(), "map");
  EXPECT_FLOAT_EQ(player->currentSource->volume(), 0.5f);  // no fade
  // The margin is just over one frame of 0.0625 s, as the resumed clip may already have advanced
  // by a frame.
  EXPECT_NEAR(player->currentSource->time(), 2.0f, 0.07f);
}

TEST_F(MusicPlayer, SetVolumeIsExactAndIgnoresTheModifier) {
  Music* player = Player();
  Music::Play(Playlist(MusicTrackKind::InGame, {a}));
  Music::SetVolume(0.9f);
  EXPECT_FLOAT_EQ(player->currentSource->volume(), 0.9f);
  // Changing the stored volume reaches the playing source at once, with no frame in between, and
  // replaces the 0.9 set directly.
  Engine::SoundUtils::SetMusicVolume(0.3f);
  EXPECT_FLOAT_EQ(player->currentSource->volume(), 0.3f);
}

TEST_F(MusicPlayer, ABrokenPlaylistIsReportedOnceAndNeverPlays) {
  testing_support::LogCapture log;
  Music* player = Player();
  Music::Play(Playlist(MusicTrackKind::InGame, {}));
  // The frames give a repeated attempt the chance to show: an error on each update would push the
  // count below past one for each playlist.
  pump.Step(30);
  // With two clips the valid loop points are 0 and 1, so 2 makes the whole playlist unusable even
  // though its clips are fine.
  Music::Play(Playlist(MusicTrackKind::Map, {a, b}, 2));
  pump.Step(30);
  EXPECT_FALSE(player->currentSource->isPlaying());
  EXPECT_EQ(log.Texts(platform::LogType::Error).size(), 2u);
}

TEST_F(MusicPlayer, PublishedTableByKind) {
  testing_support::LogCapture log;
  // No table has been published yet, which is reported differently from a table that lacks the
  // kind, as with Starring below.
  Music::Play(MusicTrackKind::InGame);
  EXPECT_TRUE(log.Contains("Cannot play InGame"));

  auto* manager = platform::GameObject::Create("Manager")->AddComponent<MusicManager>();
  MusicConfig* early = Playlist(MusicTrackKind::Map, {a});
  MusicConfig* late = Playlist(MusicTrackKind::Map, {b});
  manager->MusicTracks = {early, late};
  // Publishes the table. The tracks are entered in list order, so of two with the same kind the
  // second replaces the first.
  manager->ManualInit();
  EXPECT_EQ(Music::musics, MusicManager::musics());
  EXPECT_EQ((*Music::musics)[MusicTrackKind::Map].get(), late);  // the later one wins

  MusicManager::AddMoreMusic(nullptr);
  EXPECT_TRUE(log.Contains("Adding null music!"));
  // Once the table is filled, this call only reports and must not put early back in place of late.
  MusicManager::AddMusic(early);
  EXPECT_TRUE(log.Contains("Adding raw to FULL musics manager"));
  EXPECT_EQ((*Music::musics)[MusicTrackKind::Map].get(), late);

  Music::Play(MusicTrackKind::Starring);
  EXPECT_TRUE(log.Contains("Unable to play music"));
  Music::Play(MusicTrackKind::Map);
  ASSERT_NE(Music::singleton(), nullptr);  // made on demand from the "Music" template
  EXPECT_EQ(Music::singleton()->currentSource->clip(), b);
}

TEST_F(MusicPlayer, OnePlayerSurvivesAndLaterOnesDestroyThemselves) {
  Music* player = Player();
  EXPECT_TRUE(player->Master);
  EXPECT_EQ(player->gameObject()->scene().name, "DontDestroyOnLoad");
  platform::Ref<Music> later = platform::Instantiate<Music>(platform::Template("Music"));
  // A frame is run so that the duplicate's destruction takes effect; the reference then reads as
  // empty.
  pump.Step(1);
  EXPECT_FALSE(later);
  EXPECT_EQ(Music::singleton(), player);

  testing_support::LogCapture log;
  // Forgets the first player, so that the next Music is set up as a first one and not treated as a
  // duplicate.
  Music::ResetForTesting();
  platform::GameObject::Create("Silent")->AddComponent<Music>();
  EXPECT_TRUE(log.Contains("Music: no audio source component"));
}

}  // namespace
