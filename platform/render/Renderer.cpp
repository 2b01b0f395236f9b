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
