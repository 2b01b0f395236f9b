#pragma once
// The components of one kind that are enabled on active objects, in the order enabled: the lists that let
// the ray cast and the draw list visit only what can show, instead of walking the scene. A component adds
// itself in OnEnable and leaves in OnDisable.
//
// Both are constant time, so switching thousands of objects on or off in one frame (every city cell's
// overlay at once, ten thousand armies going) stays linear: each member keeps its own place in the list
// (an EnabledPlace), and a removal leaves a hole there that the next read of the list closes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Where a component stands in its kind's EnabledList, kept by the component. A copy of a component is not
// in the list, so a copied place is empty.
class EnabledPlace {
 public:
  EnabledPlace() = default;
  EnabledPlace(const EnabledPlace&) {}
  EnabledPlace& operator=(const EnabledPlace&) { return *this; }

  bool listed() const { return at_ != kNone; }

 private:
  template <typename T>
  friend class EnabledList;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t at_ = kNone;
};

template <typename T>
class EnabledList {
 public:
  static const std::vector<T*>& Items() {
    Compact();
    return State().list;
  }
  // Moves whenever a member joins or leaves (closing holes keeps the order, so it does not): a reader that
  // keeps what it made of the list knows by it when that is stale.
  static std::uint64_t Changes() { return State().changes; }
  static void Add(T* item, EnabledPlace& place) {
    if (place.listed()) return;
    auto& s = State();
    ++s.changes;
    place.at_ = s.list.size();
    s.list.push_back(item);
    s.places.push_back(&place);
  }
  static void Remove(EnabledPlace& place) {
    if (!place.listed()) return;
    auto& s = State();
    ++s.changes;
    s.list[place.at_] = nullptr;
    s.places[place.at_] = nullptr;
    place.at_ = EnabledPlace::kNone;
    ++s.holes;
    // Lists that nobody reads for a while must not grow with every switch.
    if (s.holes > 64 && s.holes * 2 > s.list.size()) Compact();
  }

 private:
  struct Lists {
    std::vector<T*> list;                // in the order enabled; null where one left
    std::vector<EnabledPlace*> places;   // by place in the list: the member's own record of it
    std::size_t holes = 0;
    std::uint64_t changes = 0;
  };
  static Lists& State() {
    static Lists lists;
    return lists;
  }
  static void Compact() {
    auto& s = State();
    if (s.holes == 0) return;
    std::size_t at = 0;
    while (s.list[at] != nullptr) ++at;  // a hole exists, so this stops inside the list
    for (std::size_t i = at + 1; i < s.list.size(); ++i) {
      if (s.list[i] == nullptr) continue;
      s.list[at] = s.list[i];
      s.places[at] = s.places[i];
      s.places[at]->at_ = at;
      ++at;
    }
    s.list.resize(at);
    s.places.resize(at);
    s.holes = 0;
  }
};

}  // namespace platform
