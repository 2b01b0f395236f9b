/*
 * Keeps the list of enabled lights current: enabling adds the light, disabling removes it by its
 * stored place.
 */
#include "platform/render/Light.h"

#include "platform/core/EnabledList.h"

namespace platform {

const std::vector<Light*>& Light::ActiveLights() {
  return EnabledList<Light>::Items();
}

void Light::OnEnable() {
  EnabledList<Light>::Add(this, enabledPlace_);
}

void Light::OnDisable() {
  EnabledList<Light>::Remove(enabledPlace_);
}

}  // namespace platform
