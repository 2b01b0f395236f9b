#pragma once
// The build target kinds a configuration can name. 8, 10 and 13 are not used.

#include "foundation/utils/EnumNames.h"

namespace Engine {

enum class BuildTargetGroupTovrin {
  Unknown = 0,
  Standalone = 1,
  WebGL = 2,
  Wii = 3,
  iPhone = 4,
  PS3 = 5,
  XBOX360 = 6,
  Android = 7,
  GLESEmu = 9,
  NaCl = 11,
  FlashPlayer = 12,
  Metro = 14,
  WP8 = 15,
  BB10 = 16,
  Tizen = 17,
};
ENUM_NAMES(BuildTargetGroupTovrin, Unknown, Standalone, WebGL, Wii, iPhone, PS3, XBOX360, Android, GLESEmu, NaCl,
           FlashPlayer, Metro, WP8, BB10, Tizen)

}  // namespace Engine
