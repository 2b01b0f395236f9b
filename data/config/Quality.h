#pragma once
// The seven rendering quality levels, by the index of the platform's quality preset. The names are the
// keys of the levels' translations and the configuration's "MaxQuality" values.

#include "foundation/utils/EnumNames.h"

enum class Quality {
  LegacyMobile = 0,
  CommonMobile = 1,
  TopMobile = 2,
  Simple = 3,
  Good = 4,
  Beautiful = 5,
  Fantastic = 6
};
ENUM_NAMES(Quality, LegacyMobile, CommonMobile, TopMobile, Simple, Good, Beautiful, Fantastic)
