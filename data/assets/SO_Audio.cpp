#include "data/assets/SO_Audio.h"

#include "data/assets/AssetTables.h"
#include "data/audio/Audio.h"
#include "foundation/audio/AudioMixers.h"
#include "platform/Random.h"

AudioEvent* SO_Audio::Play() { return Play(platform::Vector3()); }

AudioEvent* SO_Audio::Play(const platform::Vector3& position) {
  if (_maxConcurrentPlayers == 0) return nullptr;
  if (_maxConcurrentPlayers > 0 && Audio::GetPlayingCount(this) >= _maxConcurrentPlayers) return nullptr;
  platform::AudioClipPtr clip = GetClip();
  if (!clip) return nullptr;
  AudioEvent* player = Audio::GetAudioEvent();
  player->transform()->SetPosition(position);
  player->so = this;
  platform::AudioSource* source = player->source();
  source->SetLoop(_loop);
  source->SetOutputAudioMixerGroup(_settings);
  source->SetClip(clip);
  source->Play();
  return player;
}

platform::AudioClipPtr SO_Audio::GetClip() const {
  if (_clips.empty()) return nullptr;
  return _clips[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(_clips.size())))];
}

void SO_Audio::ReadFields(AssetReader& reader) {
  if (auto clips = reader.Array("clips")) {
    _clips.clear();
    for (int i = 0; i < clips->Length(); ++i) {
      const Engine::JsonValue& value = (*clips)[i];
      if (value.HasStr()) {
        _clips.push_back(platform::AudioClip::Load(std::string(value.StrView())));
      } else if (auto element = reader.Element(*clips, i, "clips")) {
        auto name = element->Text("clip");
        if (!name) {
          reader.Fail("clips", "an element has no \"clip\" name");
          continue;
        }
        _clips.push_back(platform::AudioClip::Load(*name, element->Float("length", 0.0f)));
      }
    }
  }
  _loop = reader.Bool("loop", _loop);
  _maxConcurrentPlayers = reader.Int("maxConcurrentPlayers", _maxConcurrentPlayers);
  if (Engine::JsonObjectPtr settings = reader.json().GetObject("settings")) {
    const AssetReader inner(reader.document(), *settings);
    const auto mixerName = inner.Text("mixer");
    const auto groupName = inner.Text("group");
    auto mixer = mixerName ? Engine::AudioMixers::Load(*mixerName) : nullptr;
    _settings = mixer ? mixer->FindGroup(groupName.value_or("Master")) : nullptr;
    if (!_settings) reader.Fail("settings", "no such mixer group");
  }
}
