/*
 * Switches background music between playlists and steps each playlist clip by clip. A static Play
 * call finds the playlist, makes sure a player is registered, then runs through SwitchTo to
 * PlayCurrent, which restarts the current source or hands over to CrossFade. Update watches for
 * the current source falling silent and brings back the backup or moves to the next clip. The
 * manager at the end shares its table with the player by pointer, so ManualInit has to run before
 * playing by kind finds anything; playing a given playlist does not need it.
 */
#include "foundation/audio/Music.h"

#include <algorithm>

#include "foundation/audio/GuiSettingsAudio.h"
#include "foundation/audio/SoundUtils.h"
#include "foundation/audio/VolumeSettings.h"
#include "foundation/core/Logger.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// --- MusicConfig ---

platform::AudioClipPtr MusicConfig::CurrentTrack() const {
  // The number is a public field that can hold any value, so it is checked at each read. The size
  // is cast to signed so that a negative number is not compared as a huge unsigned one.
  if (CurrentTrackNumber < 0 || CurrentTrackNumber >= static_cast<int32_t>(Stereo.size())) return nullptr;
  return Stereo[static_cast<std::size_t>(CurrentTrackNumber)];
}

void MusicConfig::SetNextTrack() {
  ++CurrentTrackNumber;
  // With three clips and a loop point of 1 the numbers run 0, 1, 2, 1, 2, so clip 0 is heard once
  // after each Reset.
  if (CurrentTrackNumber >= static_cast<int32_t>(Stereo.size())) CurrentTrackNumber = StereoLoopFrom;
}

bool MusicConfig::CheckPlayable() {
  // A loop point equal to the size is refused too: three clips accept 0 to 2. This is what makes
  // the wrap in SetNextTrack land on a real clip.
  const bool playable = !Stereo.empty() && StereoLoopFrom >= 0 && StereoLoopFrom < static_cast<int32_t>(Stereo.size());
  // Update asks again on each silent frame, so without the flag one bad playlist would flood the
  // log.
  if (!playable && !reported_) {
    reported_ = true;
    Engine::Logger::LogError("Music: playlist " + name() +
                             " has no clips or a loop point outside its clips; it is not played");
  }
  return playable;
}

namespace Engine {
namespace {
platform::Ref<Music> gSingleton;
}

std::shared_ptr<MusicTable> Music::musics;

Music* Music::singleton() { return gSingleton.get(); }

float Music::GetMusicVolume() { return SoundUtils::GetVolumeFactor(SoundEffectType::Music); }

void Music::Play(MusicTrackKind kind, bool keepPrevious) {
  if (!musics) {
    Logger::LogWarning("Cannot play " + EnumToString(kind));
    return;
  }
  auto found = musics->find(kind);
  // A kind with no entry and an entry whose playlist is null end the same way, as null.
  MusicConfig* playlist = found != musics->end() ? found->second.get() : nullptr;
  if (playlist == nullptr) {
    Logger::Log("Unable to play music");
    return;
  }
  Play(playlist, keepPrevious);
}

void Music::Play(MusicConfig* playlist, bool keepPrevious) {
  // Creating the player registers it from its Awake, so singleton() is read only after this call
  // and can still be null if no template was valid.
  PreconditionSingleton();
  if (Music* player = singleton(); player != nullptr && playlist != nullptr) player->SwitchTo(playlist, keepPrevious);
}

void Music::RestorePrevious() {
  if (Music* player = singleton()) player->ResumeBackup();
}

void Music::SetVolume(float volume) {
  if (Music* player = singleton(); player != nullptr && player->currentSource)
    player->currentSource->SetVolume(volume);
}

void Music::PreconditionSingleton() {
  if (singleton() != nullptr) return;
  const GuiSettingsAudio::Templates* gui = GuiSettingsAudio::Current();
  const platform::Template music =
      gui != nullptr && gui->templateMusic.IsValid() ? gui->templateMusic : platform::Template("Music");
  if (!music.IsValid()) return;
  // The copy's creation hook registers it (a template without a player registers nothing).
  platform::Object::Instantiate(music, platform::Vector3(), platform::Quaternion::identity);
}

platform::Routine Music::FadeIn(platform::Ref<platform::AudioSource> source, float speed) {
  if (!source) co_return;
  // A speed of 0 or less would never reach the target and the loop would not end. The floor of
  // 0.01 per second takes 50 seconds to reach 0.5.
  if (speed <= 0.0f) speed = 0.01f;
  const float target = GetMusicVolume();
  source->SetVolume(0.0f);
  source->Play();
  // The source can be destroyed while the routine waits for a frame, so the reference is tested
  // again on each pass.
  while (source && source->volume() < target) {
    source->SetVolume(source->volume() + speed * platform::Time::deltaTime());
    co_await platform::NextFrame{};
  }
  // The last step can overshoot, so the exact target is written at the end.
  if (source) source->SetVolume(target);
}

void Music::SwitchTo(MusicConfig* playlist, bool keepPrevious) {
  if (MusicConfig* current = CurrentTracks.get()) {
    const platform::AudioClipPtr playing = current->CurrentTrack();
    const auto& tracks = playlist->Tracks();
    // The match is by clip, not by playlist. Leaving here keeps CurrentTracks, its clip number and
    // the backup as they were, even if another playlist was asked for.
    if (playing && std::find(tracks.begin(), tracks.end(), playing) != tracks.end()) return;  // same music goes on
  }
  // Must come before CurrentTracks is replaced. Only the time is saved, because the clip number
  // stays in the playlist itself. Without keepPrevious an earlier backup stays in place.
  if (keepPrevious) {
    BackupTracks = CurrentTracks;
    BackupTime = currentSource ? currentSource->time() : 0.0f;
  }
  CurrentTracks = playlist;
  playlist->Reset();
  PlayCurrent(0.0f);
}

void Music::PlayCurrent(float position) {
  MusicConfig* playlist = CurrentTracks.get();
  if (playlist == nullptr || !playlist->CheckPlayable()) return;
  // A cross-fade needs something sounding to fade out. When a clip has ended by itself, the next
  // one arrives here with a silent source and starts directly at full music volume.
  if (clipSwitchKind == ClipSwitchKind::FadeOverlap && currentSource && secondSource && currentSource->isPlaying()) {
    StartCoroutine(CrossFade(position));
    return;
  }
  if (secondSource && secondSource->isPlaying()) secondSource->Stop();
  platform::AudioSource* source = currentSource.get();
  if (source == nullptr) return;
  if (source->isPlaying()) source->Stop();
  source->SetVolume(GetMusicVolume());
  source->SetClip(playlist->CurrentTrack());
  source->SetTime(position);
  source->Play();
}

// Raises secondSource while lowering currentSource by the same step, then swaps the two. At the
// default speed of 0.4 and a music volume of 0.5 this takes about 1.25 seconds.
platform::Routine Music::CrossFade(float position) {
  // The player may be destroyed between frames, so members are copied to locals before the first
  // wait and reached only through this reference after it.
  platform::Ref<Music> self(this);
  float speed = fadeOverlapSpeed <= 0.0f ? 0.01f : fadeOverlapSpeed;
  platform::Ref<platform::AudioSource> incoming = secondSource;
  platform::Ref<platform::AudioSource> outgoing = currentSource;
  MusicConfig* playlist = CurrentTracks.get();
  if (!incoming || !outgoing || playlist == nullptr) co_return;
  if (incoming->isPlaying()) incoming->Stop();
  incoming->SetClip(playlist->CurrentTrack());
  incoming->SetTime(position);
  incoming->SetVolume(0.0f);
  incoming->Play();
  const float target = GetMusicVolume();
  // Starting from the target keeps the two volumes adding up to it: when the incoming source is at
  // 0.1 of 0.5, the outgoing one is at 0.4.
  outgoing->SetVolume(target);
  while (incoming && incoming->volume() < target) {
    const float step = speed * platform::Time::deltaTime();
    incoming->SetVolume(incoming->volume() + step);
    if (outgoing) outgoing->SetVolume(outgoing->volume() - step);
    co_await platform::NextFrame{};
  }
  // With a music volume of 0 the loop above is skipped and the swap follows at once.
  if (!self || !incoming) co_return;
  // The sources swap roles; the new current one keeps the volume it reached.
  self->currentSource = incoming;
  self->secondSource = outgoing;
  if (outgoing) outgoing->Stop();
}

void Music::ResumeBackup() {
  if (!BackupTracks) return;
  CurrentTracks = BackupTracks;
  // Cleared before playing so that the backup resumes once. Its playlist is not reset, so it goes
  // on with the clip it was at.
  BackupTracks = nullptr;
  PlayCurrent(BackupTime);
}

void Music::Awake() {
  BaseBehaviour::Awake();
  if (Master) return;
  // A second player removes itself before it touches any source, the registration or the stored
  // volumes.
  if (Music* other = singleton(); other != nullptr && other != this) {
    platform::Object::Destroy(gameObject());
    return;
  }
  if (!currentSource) currentSource = GetComponent<platform::AudioSource>();
  if (!currentSource) Logger::LogError("Music: no audio source component");
  // Both sources carry music in turn (they swap at every cross-fade), so neither follows the listener.
  if (currentSource) currentSource->SetIgnoreListenerVolume(true);
  if (secondSource) secondSource->SetIgnoreListenerVolume(true);
  gSingleton = this;
  platform::Object::DontDestroyOnLoad(gameObject());
  Master = true;
  // Has to follow the registration, since InitSounds sets the music volume through
  // Music::SetVolume, which looks for the registered player.
  SoundUtils::InitSounds();
}

void Music::Update() {
  platform::AudioSource* source = currentSource.get();
  if (source == nullptr) return;
  // The backup goes before the next clip, so a playlist started with keepPrevious is heard for one
  // clip only.
  if (!source->isPlaying() && BackupTracks) ResumeBackup();
  MusicConfig* playlist = CurrentTracks.get();
  // Asked again because ResumeBackup may just have started the source; its clip must not be
  // skipped. CheckPlayable comes before SetNextTrack so that the number stays inside the list.
  if (!currentSource->isPlaying() && playlist != nullptr && playlist->CheckPlayable()) {
    playlist->SetNextTrack();
    PlayCurrent(0.0f);
  }
}

// Lets go of the table without emptying it; MusicManager::ResetForTesting does that.
void Music::ResetForTesting() {
  gSingleton.reset();
  musics.reset();
}

}  // namespace Engine

// --- MusicManager ---

const std::shared_ptr<MusicTable>& MusicManager::musics() {
  static std::shared_ptr<MusicTable> table = std::make_shared<MusicTable>();
  return table;
}

void MusicManager::ManualInit() {
  // Both sides hold the same table, so playlists added later are visible to the player without
  // publishing again.
  Engine::Music::musics = musics();
  AddRaw(MusicTracks);
}

void MusicManager::AddRaw(const std::vector<platform::Ref<MusicConfig>>& playlists) {
  for (const auto& playlist : playlists) AddMoreMusic(playlist.get());
}

void MusicManager::AddMoreMusic(MusicConfig* playlist) {
  if (playlist == nullptr) {
    Engine::Logger::LogError("Adding null music!");
    return;
  }
  (*musics())[playlist->TrackKind] = playlist;
}

void MusicManager::AddMusic(MusicConfig* playlist) {
  // The test is on the whole table, not on the kind: after one playlist is in, a second one of
  // another kind is refused as well.
  if (!musics()->empty()) {
    Engine::Logger::LogWarning("Adding raw to FULL musics manager");
    return;
  }
  AddMoreMusic(playlist);
}

void MusicManager::ResetForTesting() { musics()->clear(); }
