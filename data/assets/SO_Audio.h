#pragma once
// A sound asset: alternative clips (one picked at random per play) with their playback options, played
// through the pool of players (foundation/audio/Audio.h).
//
// In its document: "clips" lists clip names (a name, or {"clip": name, "length": seconds}, the length that a
// missing file's silence takes), "loop", "settings" (the output group: {"mixer": name, "group": name}), and
// "maxConcurrentPlayers".

#include <cstdint>
#include <memory>
#include <vector>

#include "data/assets/SO_Base.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/math/Vector3.h"

class AudioEvent;

class SO_Audio : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Audio)

  std::vector<platform::AudioClipPtr> _clips;
  bool _loop = false;
  std::shared_ptr<platform::AudioMixerGroup> _settings;
  // A negative value means no limit; 0 means the asset never plays.
  int32_t _maxConcurrentPlayers = -1;

  bool loop() const { return _loop; }
  const std::shared_ptr<platform::AudioMixerGroup>& settings() const { return _settings; }
  int32_t maxConcurrentPlayers() const { return _maxConcurrentPlayers; }
  int Length() const { return static_cast<int>(_clips.size()); }

  // Plays one of the clips on a pool player at the position; null when the limit of concurrent players is
  // reached, the limit is 0, or there is no clip. Volume, pitch and spatial settings of the player are left
  // alone: the output group and the listener govern what is heard.
  AudioEvent* Play();
  AudioEvent* Play(const platform::Vector3& position);
  // A clip chosen uniformly at random; null when there are none.
  platform::AudioClipPtr GetClip() const;

  void ReadFields(AssetReader& reader) override;
};
