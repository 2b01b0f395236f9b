#pragma once
// Layer constants. Stand-in: the canvas sorting layer names only; no click layer mask and no layer
// changes.

#include <string_view>

class LayerManager {
 public:
  static constexpr std::string_view CanvasSortingLayerFaded = "Faded";
  static constexpr std::string_view CanvasSortingLayerHighlighted = "Highlighted";
};
