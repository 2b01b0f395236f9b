#pragma once
// The building popups' preview: the City scene's preview rig carries a camera that draws into a texture,
// and a popup's preview image shows that texture. The camera draws only while some preview image is shown,
// so the city is not drawn twice on every frame.

#include "foundation/core/BaseBehaviour.h"

namespace platform {
class Image;
class Transform;
}  // namespace platform

class BuildingPreviewImage : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(BuildingPreviewImage)

  platform::Ref<platform::Image> image;

  // How many preview images are shown now.
  static int shownCount();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Adds the rig's camera under its offset: a little above it, looking down onto the building the rig stands at.
void AddBuildingPreviewCamera(platform::Transform* positionOffset);
