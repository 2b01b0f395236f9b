#pragma once
// The mixer assets: one document per mixer under assets/Mixers/, read once into a platform mixer shared by
// every user of that name.
//   {"groups": [{"name": "Effects", "parent": "Master"}, ...],   groups below the built-in "Master"
//    "exposed": [{"name": "volume", "group": "Master"}, ...]}    parameters in dB driving a group's volume
// A missing document logs an error and gives no mixer.

#include <memory>
#include <string_view>

#include "platform/audio/AudioMixer.h"

namespace Engine {

class AudioMixers {
 public:
  static std::shared_ptr<platform::AudioMixer> Load(std::string_view name);
};

}  // namespace Engine
