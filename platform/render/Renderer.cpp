#include "platform/render/Renderer.h"

#include "platform/core/EnabledList.h"
#include "platform/render/SortingLayer.h"

#include <algorithm>

namespace platform {
const std::vector<Renderer*>& Renderer::ActiveRenderers() {
  return EnabledList<Renderer>::Items();
}

void Renderer::OnEnable() {
  EnabledList<Renderer>::Add(this);
}

void Renderer::OnDisable() {
  EnabledList<Renderer>::Remove(this);
  SetVisibleThisFrame(false);  // leaving the scene's drawing is leaving every view
}

void Renderer::SetVisibleThisFrame(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // A handler may add or remove components: walk a copy.
  std::vector<Component*> components = gameObject()->GetComponents<Component>();
  for (Component* component : components) {
    if (!component->awoken_ || component->destroying_) continue;
    if (visible) {
      component->OnBecameVisible();
    } else {
      component->OnBecameInvisible();
    }
  }
}

void Renderer::SetSortingLayerID(int id) {
  sortingLayerID_ = SortingLayer::ValidOrDefault(id);
}

std::string Renderer::sortingLayerName() const {
  return SortingLayer::IDToName(sortingLayerID_);
}

void Renderer::SetSortingLayerName(std::string_view name) {
  sortingLayerID_ = SortingLayer::NameToID(name);
}

}  // namespace platform
