#pragma once
// The components of one kind that are enabled on active objects, in the order enabled: the lists that let
// the ray cast and the draw list visit only what can show, instead of walking the scene. A component adds
// itself in OnEnable and leaves in OnDisable.
//
// Both are constant time, so switching thousands of objects on or off in one frame (every city cell's
// overlay at once) stays linear: a removal leaves a hole that the next read of the list closes.

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform {

template <typename T>
class EnabledList {
 public:
  static const std::vector<T*>& Items() {
    Compact();
    return State().list;
  }
  static void Add(T* item) {
    auto& s = State();
    if (!s.index.emplace(item, s.list.size()).second) return;
    s.list.push_back(item);
  }
  static void Remove(T* item) {
    auto& s = State();
    auto found = s.index.find(item);
    if (found == s.index.end()) return;
    s.list[found->second] = nullptr;
    s.index.erase(found);
    ++s.holes;
    // Lists that nobody reads for a while must not grow with every switch.
    if (s.holes > 64 && s.holes * 2 > s.list.size()) Compact();
  }

 private:
  struct Lists {
    std::vector<T*> list;                       // in the order enabled; null where one left
    std::unordered_map<T*, std::size_t> index;  // where each member stands in the list
    std::size_t holes = 0;
  };
  static Lists& State() {
    static Lists lists;
    return lists;
  }
  static void Compact() {
    auto& s = State();
    if (s.holes == 0) return;
    auto first = std::find(s.list.begin(), s.list.end(), nullptr);
    std::size_t at = static_cast<std::size_t>(first - s.list.begin());
    for (auto it = first; it != s.list.end(); ++it) {
      if (*it == nullptr) continue;
      s.index[*it] = at;
      s.list[at++] = *it;
    }
    s.list.resize(at);
    s.holes = 0;
  }
};

}  // namespace platform
