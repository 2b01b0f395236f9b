#pragma once
// The platform SDK packs of the build: for each pack, which files of the library's hidden feature folder
// are copied where in the project when the pack is enabled. The build reads it; nothing in the running game
// does.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Feature {
 public:
  Feature(std::string orig, std::string dest, bool isDirectory)
      : dest(std::move(dest)), isDirectory(isDirectory), orig(std::move(orig)) {}

  // Target path in the project.
  std::string dest;
  bool isDirectory = false;
  // Source path.
  std::string orig;
  bool physicalCopy = true;
};

class Features {
 public:
  Features() = delete;

  // The 16 packs by name, each with its one or two copy steps.
  static const std::map<std::string, std::vector<Feature>, std::less<>>& features();
  // None for an unknown name.
  static const std::vector<Feature>* GetFeature(std::string_view name);
};

}  // namespace Engine
