#pragma once
// Small helpers over maps and lists: lookups that answer the value type's default (none) for a missing key,
// compute-if-absent, lookups of maps keyed by enumeration names, popping a list used as a stack, and empty
// instances of a class.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/utils/EnumNames.h"
#include "foundation/utils/Utils.h"

namespace Engine {

namespace map_detail {
// A pointer to the value under the key, or null; for the standard maps and the ordered dictionaries.
template <class Map, class Key>
auto FindValue(Map& map, const Key& key) {
  if constexpr (requires { map.Find(key); }) {
    return map.Find(key);
  } else {
    auto it = map.find(key);
    return it != map.end() ? &it->second : nullptr;
  }
}
}  // namespace map_detail

struct MapExtensions {
  // The value under the key, or the value type's default (null for pointers) when absent.
  template <class Map, class Key>
  static auto Get(const Map& map, const Key& key) {
    using Value = std::remove_cvref_t<decltype(*map_detail::FindValue(map, key))>;
    const auto* found = map_detail::FindValue(map, key);
    return found != nullptr ? *found : Value{};
  }

  // The value under the key; when absent, the factory's result, called once and stored under the key.
  template <class Map, class Key, class Factory>
  static auto& ComputeIfAbsent(Map& map, const Key& key, Factory&& factory) {
    if (auto* found = map_detail::FindValue(map, key)) return *found;
    if constexpr (requires { map.Set(key, factory()); }) {
      map.Set(key, factory());
      return *map.Find(key);
    } else {
      return map.emplace(key, factory()).first->second;
    }
  }
};

// Maps keyed by the names of enumeration values.
struct UtilsKey {
  template <NamedEnum E>
  static std::string Key(E value) {
    return EnumToString(value);
  }
  template <class Map, NamedEnum E>
  static bool HasKey(const Map& map, E value) {
    return map_detail::FindValue(map, Key(value)) != nullptr;
  }
  template <class Map, NamedEnum E>
  static auto GetKey(const Map& map, E value) {
    return MapExtensions::Get(map, Key(value));
  }
};

struct Extensions {
  // Removes and gives the last element; an empty list raises ArgumentOutOfRangeError.
  template <class T>
  static T Pop(std::vector<T>& list) {
    if (list.empty()) throw ArgumentOutOfRangeError("Extensions.Pop: the list is empty");
    T last = std::move(list.back());
    list.pop_back();
    return last;
  }
};

// A new, default-constructed instance of the source's class (or of the given class); the source's values
// are not copied. The class is the static one: a family that needs its dynamic class gives it a virtual
// operation of its own.
struct Cloner {
  template <class T>
  static std::shared_ptr<T> Clone(const T& /*source*/) {
    return std::make_shared<T>();
  }
  template <class U, class T>
  static std::shared_ptr<U> Clone(const T& /*source*/) {
    return std::make_shared<U>();
  }
};

}  // namespace Engine
