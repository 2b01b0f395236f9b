#pragma once
// Background music: one persistent player with two sources (the one heard and one that takes the next clip
// during a cross-fade), playing the clips of a playlist in order and wrapping to its loop point. A switch to
// another playlist starts it at once or cross-fades; the previous playlist can be kept as a backup that
// resumes where it stopped once the new clip ends. The music volume is the stored music volume times the
// music modifier; music sources ignore the listener's volume. Main thread only.
//
// A playlist without clips, or whose loop point is not one of its clips, is reported once and not played.

#include <map>
#include <memory>
#include <vector>

#include "foundation/core/BaseBehaviour.h"
#include "foundation/utils/EnumNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Routine.h"

enum class MusicTrackKind { None = 0, MainMenu = 1, InGame = 2, FinalScreen = 3, Map = 4, Starring = 5 };
ENUM_NAMES(MusicTrackKind, None, MainMenu, InGame, FinalScreen, Map, Starring)

// One playlist.
class MusicConfig : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(MusicConfig)

  MusicTrackKind TrackKind = MusicTrackKind::None;
  std::vector<platform::AudioClipPtr> Stereo;
  // Where playing resumes after the last clip: 0 repeats the whole list.
  int32_t StereoLoopFrom = 0;
  int32_t CurrentTrackNumber = 0;

  const std::vector<platform::AudioClipPtr>& Tracks() const { return Stereo; }
  int32_t LoopFrom() const { return StereoLoopFrom; }
  // The clip at CurrentTrackNumber; null when that is no index of the list.
  platform::AudioClipPtr CurrentTrack() const;
  // One on; at the end of the list, the loop point.
  void SetNextTrack();
  void Reset() { CurrentTrackNumber = 0; }

  // At least one clip and a loop point inside the list; logs the first time it is not.
  bool CheckPlayable();

 private:
  bool reported_ = false;
};

using MusicTable = std::map<MusicTrackKind, platform::Ref<MusicConfig>>;

namespace Engine {

class Music : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(Music)

  enum class ClipSwitchKind { Instant = 0, FadeOverlap = 2 };

  // The published playlists (the music manager's table once it has started); null before.
  static std::shared_ptr<MusicTable> musics;

  platform::Ref<platform::AudioSource> currentSource;
  platform::Ref<platform::AudioSource> secondSource;
  ClipSwitchKind clipSwitchKind = ClipSwitchKind::FadeOverlap;
  float fadeOverlapSpeed = 0.4f;
  platform::Ref<MusicConfig> CurrentTracks;
  platform::Ref<MusicConfig> BackupTracks;
  float BackupTime = 0.0f;
  bool Master = false;

  // The registered player (none before one is created, or once it is gone).
  static Music* singleton();

  static void Play(MusicTrackKind kind, bool keepPrevious = false);
  static void Play(MusicConfig* playlist, bool keepPrevious = false);
  static void RestorePrevious();
  // The current source's volume, exactly (no modifier).
  static void SetVolume(float volume);
  // Creates a player when none is registered: from the GUI settings' music template, else from the template
  // "Music".
  static void PreconditionSingleton();
  // From silence up to the music volume.
  static platform::Routine FadeIn(platform::Ref<platform::AudioSource> source, float speed);
  // The stored music volume times the music modifier.
  static float GetMusicVolume();

  // The player's part of a switch.
  void SwitchTo(MusicConfig* playlist, bool keepPrevious);
  // Starts the current playlist's current clip at the position (seconds).
  void PlayCurrent(float position);

  static void ResetForTesting();

 protected:
  void Awake() override;
  void Update() override;

 private:
  platform::Routine CrossFade(float position);
  void ResumeBackup();
};

}  // namespace Engine

// Holds the playlists made in the editor and publishes them by kind.
class MusicManager : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(MusicManager)

  std::vector<platform::Ref<MusicConfig>> MusicTracks;

  // The table by kind, made empty on first use and never cleared.
  static const std::shared_ptr<MusicTable>& musics();

  // Publishes the table as the player's and adds every playlist of MusicTracks.
  void ManualInit();
  static void AddRaw(const std::vector<platform::Ref<MusicConfig>>& playlists);
  // Stores under the playlist's kind, replacing an earlier one.
  static void AddMoreMusic(MusicConfig* playlist);
  // Only into an empty table.
  static void AddMusic(MusicConfig* playlist);

  static void ResetForTesting();
};
