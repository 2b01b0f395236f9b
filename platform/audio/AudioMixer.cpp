/*
 * Keeps mixers in a registry by name, each with a tree of groups whose decibel volumes combine
 * into one linear gain. Exposed parameters store no level of their own: setting and reading them
 * goes straight to the group's volume, which gain() reads afresh on each call.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace platform {
namespace {

std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>> registry;
  return registry;
}

// -80 dB and below is silence, as on mixing desks: a slider at 0 (-144 dB) must not leave a whisper.
constexpr float kSilenceDb = -80.0f;

}  // namespace

// Two nested groups at -20 dB give 0.1 * 0.1 = 0.01. One silent group anywhere up the chain makes
// the result exactly 0.
float AudioMixerGroup::gain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_.get()) {
    if (g->volumeDb_ <= kSilenceDb) return 0.0f;
    gain *= std::pow(10.0f, g->volumeDb_ / 20.0f);
  }
  return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string_view name) {
  auto& registry = Registry();
  if (auto found = registry.find(name); found != registry.end()) return found->second;
  auto mixer = std::make_shared<AudioMixer>(std::string(name));
  // master() returns the first group, so "Master" must be added before any other.
  mixer->groups_.push_back(std::make_shared<AudioMixerGroup>("Master", mixer.get(), nullptr));
  registry.emplace(std::string(name), mixer);
  return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Find(std::string_view name) {
  auto& registry = Registry();
  auto found = registry.find(name);
  return found != registry.end() ? found->second : nullptr;
}

void AudioMixer::ClearRegistry() { Registry().clear(); }

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string_view name, std::shared_ptr<AudioMixerGroup> parent) {
  // Names are unique across the whole mixer; an existing group keeps its parent and the one passed
  // here is ignored.
  if (auto existing = FindGroup(name)) return existing;
  auto group = std::make_shared<AudioMixerGroup>(std::string(name), this, parent ? std::move(parent) : master());
  groups_.push_back(group);
  return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& group : groups_)
    if (group->name() == name) return group;
  return nullptr;
}

void AudioMixer::ExposeParameter(std::string_view parameter, std::shared_ptr<AudioMixerGroup> group) {
  if (!group) return;
  // Read before the move below empties the pointer.
  const float db = group->volumeDb();
  exposed_.insert_or_assign(std::string(parameter), Exposed{std::move(group), db});
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  auto found = exposed_.find(parameter);
  // NaN is refused because it would pass the silence test and spoil every gain below the group;
  // minus infinity is accepted and counts as silence.
  if (found == exposed_.end() || std::isnan(db)) return false;
  found->second.group->SetVolumeDb(db);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  auto found = exposed_.find(parameter);
  if (found == exposed_.end()) return false;
  db = found->second.group->volumeDb();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  auto found = exposed_.find(parameter);
  if (found == exposed_.end()) return false;
  // A group at -5 dB when exposed and later set to -40 returns to -5.
  found->second.group->SetVolumeDb(found->second.initialDb);
  return true;
}

}  // namespace platform
