#pragma once
// The volume modifiers: one persistent component whose two factors scale the effects and the music on top
// of the stored volumes. Its values are set on its template. The first one created registers itself and
// survives scene loads; a later one destroys its own object.

#include "foundation/core/BaseBehaviour.h"

class VolumeSettings : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(VolumeSettings)

  float musicVolumeModifier = 1.0f;
  float soundVolumeModifier = 1.0f;

  // The registered instance; else one made from the GUI settings' volume-settings template; else none.
  static VolumeSettings* Instance();

  float GetSoundVolume() const { return soundVolumeModifier; }
  float GetMusicVolume() const { return musicVolumeModifier; }

 protected:
  void Awake() override;
};
