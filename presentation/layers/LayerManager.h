#pragma once
// Layer constants and layer changes. Stand-in: the canvas sorting layer names; the layers issue adds the
// click layer mask and the layer changes.

#include <string_view>

class LayerManager {
 public:
  static constexpr std::string_view CanvasSortingLayerFaded = "Faded";
  static constexpr std::string_view CanvasSortingLayerHighlighted = "Highlighted";
};
