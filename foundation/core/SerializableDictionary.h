#pragma once
// A map that the asset storage keeps as two parallel lists, `keys` and `values`: OnBeforeSerialize fills them
// from the map, OnAfterDeserialize rebuilds the map from them. Rebuilding refuses lists of different lengths
// and a key that occurs twice (SerializationError), so a damaged asset fails to load instead of losing
// entries silently.

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/utils/Format.h"

class SerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename TKey, typename TValue>
class SerializableDictionary : public std::map<TKey, TValue> {
 public:
  std::vector<TKey> keys;
  std::vector<TValue> values;

  // Before the store writes it: the lists mirror the map, in the map's order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : *this) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  // After the store has read the lists: the map holds their pairs, in list order.
  void OnAfterDeserialize() {
    this->clear();
    if (keys.size() != values.size()) {
      throw SerializationError(Engine::Format(
          "there are {0} keys and {1} values after deserialization. Make sure that both key and value types "
          "are serializable.",
          static_cast<std::int64_t>(keys.size()), static_cast<std::int64_t>(values.size())));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (!this->emplace(keys[i], values[i]).second)
        throw SerializationError("An item with the same key has already been added.");
    }
  }
};
