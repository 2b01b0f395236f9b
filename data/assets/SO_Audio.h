#pragma once
// A sound asset: the stand-in that the sound tables refer to. The sound issue completes it (clips, playback
// options, the player pool).

#include "data/assets/SO_Base.h"

class SO_Audio : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Audio)
};
