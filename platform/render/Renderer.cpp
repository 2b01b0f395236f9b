#include "platform/render/Renderer.h"

#include "platform/render/SortingLayer.h"

#include <algorithm>

namespace platform {
namespace {

std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> renderers;
  return renderers;
}

}  // namespace

const std::vector<Renderer*>& Renderer::ActiveRenderers() {
  return Registry();
}

void Renderer::OnEnable() {
  auto& all = Registry();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Renderer::OnDisable() {
  std::erase(Registry(), this);
}

void Renderer::SetSortingLayerID(int id) {
  sortingLayerID_ = SortingLayer::IsValid(id) ? id : SortingLayer::kDefaultId;
}

std::string Renderer::sortingLayerName() const {
  return SortingLayer::IDToName(sortingLayerID_);
}

void Renderer::SetSortingLayerName(std::string_view name) {
  sortingLayerID_ = SortingLayer::NameToID(name);
}

}  // namespace platform
