#pragma once
// A map that keeps its entries in the order their keys were first added: the JSON tree's members, the wire
// classes' maps and the configuration registries all walk their entries in that order. Setting a present key
// replaces the value in its place; removing an entry keeps the order of the others. Small maps search
// linearly; from kIndexFrom entries on, an open-addressing index of entry numbers is kept beside the entries,
// each slot with some bits of its key's hash, so a probe passes a slot of another key without reading that
// entry (in a large map the entry is a cache miss of its own).
// The entries and the index take their memory from the allocator (the JSON tree's parsed objects use their
// document's, so a parsed object holds nothing of the heap); the list of live entry numbers, which only a map
// with holes has, always from the heap.
//
// Removing from an indexed map moves no entry and rebuilds nothing: the entry is emptied where it lies, its
// index slot becomes a tombstone, and the list of live entry numbers (kept only while there are such holes,
// in entry order) loses the number, found by binary search. When the holes outnumber the live entries, the
// entries are packed and the index built again once, so a run of removals costs O(1) each, amortised, plus
// the shift of 4-byte numbers on the shorter side of the removed one. Positions (EntryAt, ValueAt, iterators) always count live entries only.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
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
  class const_iterator;

  OrderedDictionary() = default;
  explicit OrderedDictionary(const Alloc& alloc) : entries_(alloc), index_(IndexAlloc(alloc)) {}

  static constexpr std::size_t kIndexFrom = 12;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  allocator_type get_allocator() const { return entries_.get_allocator(); }
  std::size_t size() const { return entries_.size() - holes_; }
  bool empty() const { return size() == 0; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }
  // The i-th live entry, in entry order.
  const Entry& EntryAt(std::size_t i) const { return entries_[Physical(i)]; }
  V& ValueAt(std::size_t i) { return entries_[Physical(i)].second; }
  // Room for n entries; from kIndexFrom on the index is sized for them too, so filling a reserved map
  // never rebuilds it.
  void reserve(std::size_t n) {
    entries_.reserve(n);
    if (n >= kIndexFrom && index_.size() < CapacityFor(n)) Rebuild(n);
  }

  // The position of the key's entry among the live entries; npos when absent.
  std::size_t IndexOf(LookupKey key) const {
    const std::size_t e = EntryOf(key);
    return e == npos ? npos : Position(e);
  }

  const V* Find(LookupKey key) const {
    const std::size_t e = EntryOf(key);
    return e == npos ? nullptr : &entries_[e].second;
  }
  V* Find(LookupKey key) {
    const std::size_t e = EntryOf(key);
    return e == npos ? nullptr : &entries_[e].second;
  }
  bool Contains(LookupKey key) const { return EntryOf(key) != npos; }
  // Asks the cache for the index slot a lookup or Set of the key starts at; no effect on the map.
  template <class Q>
  void PrefetchSlot(const Q& key) const {
    if (!index_.empty()) __builtin_prefetch(&index_[Home(Spread(key)) & (index_.size() - 1)]);
  }

  // Stores the value under the key; a present (equal) key keeps its place and its first key object.
  // True when the key was new.
  bool Set(K key, V value) {
    if (index_.empty()) {
      const std::size_t i = EntryOf(key);
      if (i != npos) {
        entries_[i].second = std::move(value);
        return false;
      }
      entries_.emplace_back(std::move(key), std::move(value));
      if (entries_.size() >= kIndexFrom) Rebuild(entries_.size());
      return true;
    }
    if (CapacityFor(entries_.size() + 1) > index_.size()) {
      // A present key needs no room; for a new one the index is built again, the holes packed away.
      if (const std::size_t e = EntryOf(key); e != npos) {
        entries_[e].second = std::move(value);
        return false;
      }
      Rebuild(size() + 1);
    }
    // One probe finds the key or the free slot the new entry takes; tombstones are passed over.
    const std::size_t mask = index_.size() - 1;
    const std::uint64_t hash = Spread(key);
    const std::uint64_t tag = Tag(hash);
    for (std::size_t slot = Home(hash) & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t s = index_[slot];
      if (s == 0) {
        entries_.emplace_back(std::move(key), std::move(value));
        index_[slot] = tag | entries_.size();
        if (holes_ > 0) live_.push_back(static_cast<std::uint32_t>(entries_.size() - 1));
        return true;
      }
      if ((s & kTagMask) == tag && s != kTombstone && equal_(entries_[EntryIn(s)].first, key)) {
        entries_[EntryIn(s)].second = std::move(value);
        return false;
      }
    }
  }

  bool Remove(LookupKey key) {
    if (index_.empty()) {
      const std::size_t i = EntryOf(key);
      if (i == npos) return false;
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    const std::size_t mask = index_.size() - 1;
    const std::uint64_t hash = Spread(key);
    const std::uint64_t tag = Tag(hash);
    std::size_t slot = Home(hash) & mask;
    for (;; slot = (slot + 1) & mask) {
      const std::uint64_t s = index_[slot];
      if (s == 0) return false;
      if ((s & kTagMask) == tag && s != kTombstone && equal_(entries_[EntryIn(s)].first, key)) break;
    }
    const std::size_t entry = EntryIn(index_[slot]);
    index_[slot] = kTombstone;
    if (holes_ == 0) {
      live_.resize(entries_.size());
      for (std::size_t i = 0; i < live_.size(); ++i) live_[i] = static_cast<std::uint32_t>(i);
      liveFrom_ = 0;
    }
    // The shorter side of the list moves over the number: removals from the front (the usual order, the
    // oldest entries going first) shift nothing.
    const auto first = live_.begin() + static_cast<std::ptrdiff_t>(liveFrom_);
    const auto at = first + static_cast<std::ptrdiff_t>(Position(entry));
    if (at - first < live_.end() - at) {
      std::move_backward(first, at, at + 1);
      ++liveFrom_;
    } else {
      live_.erase(at);
    }
    ++holes_;
    // The emptied entry lets go of what it held now, as an erased one did.
    entries_[entry] = Entry();
    if (size() < kIndexFrom) {
      Pack();
      index_.clear();
      index_.shrink_to_fit();
    } else if (holes_ > size()) {
      Rebuild(size());
    }
    return true;
  }

  void clear() {
    entries_.clear();
    index_.clear();
    live_.clear();
    liveFrom_ = 0;
    holes_ = 0;
  }

  // Walks the live entries in entry order; invalidated, as a vector's, by any change of the map.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = const Entry*;
    using reference = const Entry&;

    const_iterator() = default;
    reference operator*() const { return map_->EntryAt(i_); }
    pointer operator->() const { return &map_->EntryAt(i_); }
    reference operator[](difference_type n) const { return map_->EntryAt(i_ + static_cast<std::size_t>(n)); }
    const_iterator& operator++() { ++i_; return *this; }
    const_iterator operator++(int) { const_iterator was = *this; ++i_; return was; }
    const_iterator& operator--() { --i_; return *this; }
    const_iterator operator--(int) { const_iterator was = *this; --i_; return was; }
    const_iterator& operator+=(difference_type n) { i_ += static_cast<std::size_t>(n); return *this; }
    const_iterator& operator-=(difference_type n) { i_ -= static_cast<std::size_t>(n); return *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

   private:
    friend class OrderedDictionary;
    const_iterator(const OrderedDictionary* map, std::size_t i) : map_(map), i_(i) {}
    const OrderedDictionary* map_ = nullptr;
    std::size_t i_ = 0;
  };

 private:
  // Spreads weak hashes (a position's is y ^ 397x) over the slots: the high half picks the slot, the low half
  // is the slot's tag.
  template <class Q>
  std::uint64_t Spread(const Q& key) const {
    return static_cast<std::uint64_t>(hash_(key)) * 0x9E3779B97F4A7C15ull;
  }
  static std::size_t Home(std::uint64_t spread) { return static_cast<std::size_t>(spread >> 32); }

  // A slot: 0 when free, kTombstone when its entry was removed, else the entry number + 1 in the low 32 bits
  // and the tag of the key's spread hash above them.
  static constexpr std::uint64_t kTombstone = static_cast<std::uint64_t>(-1);
  static constexpr std::uint64_t kTagMask = ~static_cast<std::uint64_t>(0xFFFFFFFFu);
  static std::uint64_t Tag(std::uint64_t spread) { return spread << 32; }
  static std::size_t EntryIn(std::uint64_t slot) { return static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1; }

  // The entry number of the i-th live entry.
  std::size_t Physical(std::size_t i) const { return holes_ == 0 ? i : live_[liveFrom_ + i]; }
  // The live position of an entry number; the numbers of live entries are kept ascending.
  std::size_t Position(std::size_t entry) const {
    if (holes_ == 0) return entry;
    const auto first = live_.begin() + static_cast<std::ptrdiff_t>(liveFrom_);
    return static_cast<std::size_t>(std::lower_bound(first, live_.end(), static_cast<std::uint32_t>(entry)) - first);
  }

  // The entry number of the key; npos when absent.
  std::size_t EntryOf(LookupKey key) const {
    if (index_.empty()) {
      for (std::size_t i = 0; i < entries_.size(); ++i)
        if (equal_(entries_[i].first, key)) return i;
      return npos;
    }
    const std::size_t mask = index_.size() - 1;
    const std::uint64_t hash = Spread(key);
    const std::uint64_t tag = Tag(hash);
    for (std::size_t slot = Home(hash) & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t s = index_[slot];
      if (s == 0) return npos;
      if ((s & kTagMask) == tag && s != kTombstone && equal_(entries_[EntryIn(s)].first, key)) return EntryIn(s);
    }
  }

  // Moves the live entries together, in order; the index must be built again after it.
  void Pack() {
    if (holes_ == 0) return;
    std::size_t out = 0;
    for (std::size_t i = liveFrom_; i < live_.size(); ++i) {
      if (live_[i] != out) entries_[out] = std::move(entries_[live_[i]]);
      ++out;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(out), entries_.end());
    live_.clear();
    live_.shrink_to_fit();
    liveFrom_ = 0;
    holes_ = 0;
  }

  void Insert(std::size_t entry) {
    const std::size_t mask = index_.size() - 1;
    const std::uint64_t hash = Spread(entries_[entry].first);
    std::size_t slot = Home(hash) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = Tag(hash) | (entry + 1);
  }

  // The index keeps at least half of its slots free.
  static std::size_t CapacityFor(std::size_t entries) {
    std::size_t capacity = 32;
    while (capacity < entries * 2 + 2) capacity *= 2;
    return capacity;
  }

  // Sizes the index for `entries` entries (at least the present ones) and fills it; the entries are packed.
  void Rebuild(std::size_t entries) {
    Pack();
    index_.assign(CapacityFor(entries < entries_.size() ? entries_.size() : entries), 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) Insert(i);
  }

  using IndexAlloc = typename std::allocator_traits<Alloc>::template rebind_alloc<std::uint64_t>;
  std::vector<Entry, Alloc> entries_;     // live entries and, after removals, emptied ones (holes)
  std::vector<std::uint64_t, IndexAlloc> index_;  // 0 = free slot, kTombstone = removed, else tag | entry number + 1
  std::vector<std::uint32_t> live_;       // while there are holes: the live entry numbers, ascending, from liveFrom_
  // Entry numbers fit 32 bits (the index slots hold them so); the two counts share one word.
  std::uint32_t holes_ = 0;
  std::uint32_t liveFrom_ = 0;            // numbers before it are spent (removals from the front)
  [[no_unique_address]] Hash hash_;
  [[no_unique_address]] Equal equal_;
};

}  // namespace Engine
