#include "foundation/core/TemplateSpawners.h"

#include "foundation/core/Logger.h"
#include "platform/core/GameObject.h"

namespace Engine {

namespace {
// A copy at the component's position and rotation, under its parent when it has one; then the component's
// own object goes.
void ReplaceWithCopy(platform::Component& spawner, const platform::Template& original) {
  platform::Transform* own = spawner.transform();
  platform::Object::Instantiate(original, own->position(), own->rotation(), own->parent());
  platform::Object::Destroy(spawner.gameObject());
}
}  // namespace

void AutomaticTemplateSpawner::Awake() {
  if (template_.name().empty()) {
    Logger::LogWarning("AutomaticTemplateSpawner: no template is set on " + gameObject()->name());
    return;
  }
  ReplaceWithCopy(*this, template_);
}

void AutoTemplateReplacer::Awake() {
  ReplaceWithCopy(*this, template_);
}

}  // namespace Engine
