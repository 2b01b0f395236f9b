#pragma once
// A map that keeps its entries in the order their keys were first added, with keys of any kind: texts,
// enumerations, or data objects compared by value (positions, ids). Setting a present key replaces the
// value in its place; removing an entry keeps the order of the others. Writers and registries walk it in
// that order. Small maps search linearly; from kIndexFrom entries on, an open-addressing index of entry
// numbers is kept beside the entries.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/core/WireHash.h"

namespace Wire {

template <class K, class V, class Hash = KeyHash<K>, class Equal = KeyEqual<K>>
class OrderedDictionary {
 public:
  using Entry = std::pair<K, V>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  static constexpr std::size_t kIndexFrom = 12;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const Entry& EntryAt(std::size_t i) const { return entries_[i]; }
  void reserve(std::size_t n) { entries_.reserve(n); }

  std::size_t IndexOf(const K& key) const {
    if (index_.empty()) {
      for (std::size_t i = 0; i < entries_.size(); ++i)
        if (equal_(entries_[i].first, key)) return i;
      return npos;
    }
    const std::size_t mask = index_.size() - 1;
    for (std::size_t slot = Slot(key) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t e = index_[slot];
      if (e == 0) return npos;
      if (equal_(entries_[e - 1].first, key)) return e - 1;
    }
  }

  const V* Find(const K& key) const {
    const std::size_t i = IndexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  V* Find(const K& key) {
    const std::size_t i = IndexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  bool Contains(const K& key) const { return IndexOf(key) != npos; }

  // Stores the value under the key; a present (equal) key keeps its place and its first key object.
  // True when the key was new.
  bool Set(K key, V value) {
    const std::size_t i = IndexOf(key);
    if (i != npos) {
      entries_[i].second = std::move(value);
      return false;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (!index_.empty()) {
      if (entries_.size() * 2 > index_.size()) {
        Rebuild();
      } else {
        Insert(entries_.size() - 1);
      }
    } else if (entries_.size() >= kIndexFrom) {
      Rebuild();
    }
    return true;
  }

  bool Remove(const K& key) {
    const std::size_t i = IndexOf(key);
    if (i == npos) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (entries_.size() < kIndexFrom) {
      index_.clear();
    } else {
      Rebuild();
    }
    return true;
  }

  void clear() {
    entries_.clear();
    index_.clear();
  }

 private:
  // Spreads weak hashes (a position's is y ^ 397x) over the slots.
  std::size_t Slot(const K& key) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash_(key)) * 0x9E3779B97F4A7C15ull) >> 32);
  }

  void Insert(std::size_t entry) {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = Slot(entries_[entry].first) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<std::uint32_t>(entry + 1);
  }

  void Rebuild() {
    std::size_t capacity = 32;
    while (capacity < entries_.size() * 2 + 2) capacity *= 2;
    index_.assign(capacity, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) Insert(i);
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> index_;  // 0 = free slot, otherwise entry number + 1
  [[no_unique_address]] Hash hash_;
  [[no_unique_address]] Equal equal_;
};

}  // namespace Wire
