#pragma once
// The UI toolkit's one-shot sound player: plays a clip once through one shared audio source that sits with
// the listener (on the scene's AudioListener, or on a persistent "UI Sound" object that holds one when the
// scene has none), at a volume scaled by the player's own global sound volume. That factor is read once,
// on first use, from the stored setting "Sound" (default 1).

#include "platform/audio/AudioSource.h"

namespace platform {

class UiSoundPlayer {
 public:
  // The shared source, or null when nothing plays: no clip, or a scaled volume of 0.01 or less.
  static AudioSource* PlaySound(const AudioClipPtr& clip, float volume = 1.0f);
  // The global factor ("Sound"), read on first use.
  static float soundVolume();
  // Tests: forgets the factor and the shared source.
  static void Reset();
};

}  // namespace platform
