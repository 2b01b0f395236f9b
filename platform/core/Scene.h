#pragma once
// A loaded scene as the object model sees it. Objects of templates not yet placed belong to none.

#include <string>

namespace platform {

struct Scene {
  int handle = 0;  // 0: no scene
  std::string name;
  std::string path;
  int buildIndex = -1;

  bool IsValid() const { return handle != 0; }
  friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

}  // namespace platform
