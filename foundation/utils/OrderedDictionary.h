#pragma once
// A map that keeps its entries in the order their keys were first added: the JSON tree's members, the wire
// classes' maps and the configuration registries all walk their entries in that order. Setting a present key
// replaces the value in its place; removing an entry keeps the order of the others. Small maps search
// linearly; from kIndexFrom entries on, an open-addressing index of entry numbers is kept beside the entries.
// The entries take their memory from the allocator (the JSON tree's parsed objects use their document's);
// the index, which few maps have, always from the heap, so the map carries one allocator, not two.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Hash and equality of text keys that accept both std::string and std::string_view.
struct TextKeyHash {
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
struct TextKeyEqual {
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

template <class K, class V, class Hash, class Equal, class Alloc = std::allocator<std::pair<K, V>>>
class OrderedDictionary {
 public:
  using Entry = std::pair<K, V>;
  using allocator_type = Alloc;
  // Text keys are looked up by std::string_view where the hash and equality accept one.
  using LookupKey = std::conditional_t<std::is_same_v<K, std::string> &&
                                           std::is_invocable_v<const Hash&, std::string_view> &&
                                           std::is_invocable_v<const Equal&, const K&, std::string_view>,
                                       std::string_view, const K&>;
  using const_iterator = typename std::vector<Entry, Alloc>::const_iterator;

  OrderedDictionary() = default;
  explicit OrderedDictionary(const Alloc& alloc) : entries_(alloc) {}

  static constexpr std::size_t kIndexFrom = 12;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  allocator_type get_allocator() const { return entries_.get_allocator(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  const Entry& EntryAt(std::size_t i) const { return entries_[i]; }
  V& ValueAt(std::size_t i) { return entries_[i].second; }
  // Room for n entries; from kIndexFrom on the index is sized for them too, so filling a reserved map
  // never rebuilds it.
  void reserve(std::size_t n) {
    entries_.reserve(n);
    if (n >= kIndexFrom && index_.size() < CapacityFor(n)) Rebuild(n);
  }

  std::size_t IndexOf(LookupKey key) const {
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

  const V* Find(LookupKey key) const {
    const std::size_t i = IndexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  V* Find(LookupKey key) {
    const std::size_t i = IndexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  bool Contains(LookupKey key) const { return IndexOf(key) != npos; }

  // Stores the value under the key; a present (equal) key keeps its place and its first key object.
  // True when the key was new.
  bool Set(K key, V value) {
    if (index_.empty()) {
      const std::size_t i = IndexOf(key);
      if (i != npos) {
        entries_[i].second = std::move(value);
        return false;
      }
      entries_.emplace_back(std::move(key), std::move(value));
      if (entries_.size() >= kIndexFrom) Rebuild(entries_.size());
      return true;
    }
    if (CapacityFor(entries_.size() + 1) > index_.size()) Rebuild(entries_.size() + 1);
    // One probe finds the key or the free slot the new entry takes.
    const std::size_t mask = index_.size() - 1;
    for (std::size_t slot = Slot(key) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t e = index_[slot];
      if (e == 0) {
        entries_.emplace_back(std::move(key), std::move(value));
        index_[slot] = static_cast<std::uint32_t>(entries_.size());
        return true;
      }
      if (equal_(entries_[e - 1].first, key)) {
        entries_[e - 1].second = std::move(value);
        return false;
      }
    }
  }

  bool Remove(LookupKey key) {
    const std::size_t i = IndexOf(key);
    if (i == npos) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (entries_.size() < kIndexFrom) {
      index_.clear();
    } else {
      Rebuild(entries_.size());
    }
    return true;
  }

  void clear() {
    entries_.clear();
    index_.clear();
  }

 private:
  // Spreads weak hashes (a position's is y ^ 397x) over the slots.
  template <class Q>
  std::size_t Slot(const Q& key) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash_(key)) * 0x9E3779B97F4A7C15ull) >> 32);
  }

  void Insert(std::size_t entry) {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = Slot(entries_[entry].first) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<std::uint32_t>(entry + 1);
  }

  // The index keeps at least half of its slots free.
  static std::size_t CapacityFor(std::size_t entries) {
    std::size_t capacity = 32;
    while (capacity < entries * 2 + 2) capacity *= 2;
    return capacity;
  }

  // Sizes the index for `entries` entries (at least the present ones) and fills it.
  void Rebuild(std::size_t entries) {
    index_.assign(CapacityFor(entries < entries_.size() ? entries_.size() : entries), 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) Insert(i);
  }

  std::vector<Entry, Alloc> entries_;
  std::vector<std::uint32_t> index_;  // 0 = free slot, otherwise entry number + 1
  [[no_unique_address]] Hash hash_;
  [[no_unique_address]] Equal equal_;
};

}  // namespace Engine
