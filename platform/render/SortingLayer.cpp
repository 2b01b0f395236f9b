/*
 * Answers questions about sorting layers by searching the fixed table from its start, where a
 * layer's index is its draw order.
 */
#include "platform/render/SortingLayer.h"

namespace platform {

int SortingLayer::GetLayerValueFromID(int id) {
  for (std::size_t i = 0; i < kLayers.size(); ++i) {
    if (kLayers[i].id == id) return static_cast<int>(i);
  }
  // Ends after one more call because the table holds kDefaultId, at index 3; without that entry it
  // would recurse forever.
  return GetLayerValueFromID(kDefaultId);
}

int SortingLayer::NameToID(std::string_view name) {
  // The spare layers have no name, so an empty name would otherwise match the first of them.
  if (name.empty()) return kDefaultId;
  for (const Entry& layer : kLayers) {
    if (layer.name == name) return layer.id;
  }
  return kDefaultId;
}

std::string SortingLayer::IDToName(int id) {
  for (const Entry& layer : kLayers) {
    if (layer.id == id) return std::string(layer.name);
  }
  return {};
}

bool SortingLayer::IsValid(int id) {
  for (const Entry& layer : kLayers) {
    if (layer.id == id) return true;
  }
  return false;
}

}  // namespace platform
