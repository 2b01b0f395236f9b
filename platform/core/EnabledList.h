#pragma once
// The components of one kind that are enabled on active objects, in the order enabled: the lists that let
// the ray cast and the draw list visit only what can show, instead of walking the scene. A component adds
// itself in OnEnable and leaves in OnDisable.

#include <algorithm>
#include <vector>

namespace platform {

template <typename T>
class EnabledList {
 public:
  static const std::vector<T*>& Items() { return List(); }
  static void Add(T* item) {
    auto& list = List();
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  static void Remove(T* item) { std::erase(List(), item); }

 private:
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace platform
