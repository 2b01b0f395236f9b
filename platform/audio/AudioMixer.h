#pragma once
// Audio mixers: named trees of groups through which sources play, and named float parameters in decibels
// that drive a group's volume (the engine's "exposed parameters", such as a settings panel's "volume").
// A group's gain is its own volume times its parent's, so turning a parent down quietens every group below.
// Mixers are assets: made once by name and shared (Find answers none for a name never made).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, AudioMixer* mixer, std::shared_ptr<AudioMixerGroup> parent)
      : name_(std::move(name)), mixer_(mixer), parent_(std::move(parent)) {}

  const std::string& name() const { return name_; }
  // The mixer that owns the group (it outlives its groups' users only while someone holds it).
  AudioMixer* audioMixer() const { return mixer_; }
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

  float volumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db) { volumeDb_ = db; }
  // The linear factor that reaches a source playing through this group: 10^(dB / 20) along the parents.
  float gain() const;

 private:
  std::string name_;
  AudioMixer* mixer_;
  std::shared_ptr<AudioMixerGroup> parent_;
  float volumeDb_ = 0.0f;
};

class AudioMixer {
 public:
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The mixer of this name, made (with its group "Master") on first use and shared afterwards.
  static std::shared_ptr<AudioMixer> Create(std::string_view name);
  static std::shared_ptr<AudioMixer> Find(std::string_view name);
  static void ClearRegistry();  // tests

  const std::string& name() const { return name_; }
  // A new group under the parent (the master group when none is given); an existing name answers that group.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string_view name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
  const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }

  // Makes the parameter drive the group's volume; its value starts as the group's current volume.
  void ExposeParameter(std::string_view parameter, std::shared_ptr<AudioMixerGroup> group);
  // False (and nothing changes) for a parameter the mixer does not expose.
  bool SetFloat(std::string_view parameter, float db);
  bool GetFloat(std::string_view parameter, float& db) const;
  // Back to the exposed parameter's initial value.
  bool ClearFloat(std::string_view parameter);

 private:
  struct Exposed {
    std::shared_ptr<AudioMixerGroup> group;
    float initialDb;
  };
  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, Exposed, std::less<>> exposed_;
};

}  // namespace platform
