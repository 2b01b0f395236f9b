#pragma once
// The keys of the typed stored settings: each is stored under its member name, spelled as here.

#include "foundation/utils/EnumNames.h"

namespace Engine {

enum class PrefsKind {
  GenericVolume = 0,         // float, sound effects volume 0..1
  Language = 1,              // not used
  MusicVolume = 2,           // float, music volume 0..1
  SelectedQualityLevel = 3,  // integer, the chosen graphics quality level
  AutotuneQuality = 4,       // integer 0 or 1
  Sound = 5,                 // not used
  VoicesVolume = 6,          // float, voices volume 0..1
};
ENUM_NAMES(PrefsKind, GenericVolume, Language, MusicVolume, SelectedQualityLevel, AutotuneQuality, Sound,
           VoicesVolume)

}  // namespace Engine
