#pragma once
// The project's sorting layers: eight fixed ids in draw order (earlier layers are drawn first, under the
// later ones). Two have no name. Renderers and canvases keep a layer id; a name that is no layer's selects
// "Default" (id 0), so it reads back as "Default".

#include <array>
#include <string>
#include <string_view>

namespace platform {

class SortingLayer {
 public:
  struct Entry {
    int id;
    std::string_view name;  // empty for the two spare layers
  };
  static constexpr std::array<Entry, 8> kLayers{{
      {-1230433511, "Background"},
      {-2098390949, "Terrain"},
      {1138865507, ""},
      {0, "Default"},
      {-1542475009, "Effects"},
      {-337632517, ""},
      {354551465, "Faded"},
      {-949675705, "Highlighted"},
  }};
  static constexpr int kDefaultId = 0;

  // The layer's place in the draw order (0 first); an unknown id draws as "Default".
  static int GetLayerValueFromID(int id);
  // The id of the named layer; 0 ("Default") for an empty or unknown name.
  static int NameToID(std::string_view name);
  // The layer's name; empty for a spare or unknown id.
  static std::string IDToName(int id);
  static bool IsValid(int id);
  // The id itself when it is a layer's, else "Default"'s.
  static int ValidOrDefault(int id) { return IsValid(id) ? id : kDefaultId; }
};

}  // namespace platform
