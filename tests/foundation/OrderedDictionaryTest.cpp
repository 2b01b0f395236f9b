// The insertion-ordered dictionary: after any mix of sets and removals, on both sides of the size at which
// its index starts, its entries, positions and lookups are those of a plain list kept in first-added order.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/utils/OrderedDictionary.h"

namespace {

// Hashes that pile keys into few slots, so probes run through removed slots.
struct ClumpedHash {
  std::size_t operator()(int key) const { return static_cast<std::size_t>(key / 8); }
};
struct IntEqual {
  bool operator()(int a, int b) const { return a == b; }
};
struct IntHash {
  std::size_t operator()(int key) const { return std::hash<int>{}(key); }
};

template <class Dictionary>
class Reference {
 public:
  void Set(int key, int value) {
    for (auto& entry : entries_) {
      if (entry.first == key) {
        entry.second = value;
        return;
      }
    }
    entries_.emplace_back(key, value);
  }
  bool Remove(int key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  // Everything the dictionary answers, against the list.
  void Expect(const Dictionary& map, const std::string& step) const {
    ASSERT_EQ(map.size(), entries_.size()) << step;
    EXPECT_EQ(map.empty(), entries_.empty()) << step;
    std::vector<std::pair<int, int>> walked(map.begin(), map.end());
    EXPECT_EQ(walked, entries_) << step;
    EXPECT_EQ(static_cast<std::size_t>(map.end() - map.begin()), entries_.size()) << step;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      ASSERT_EQ(map.EntryAt(i), entries_[i]) << step << " at " << i;
      EXPECT_EQ(map.IndexOf(entries_[i].first), i) << step;
      const int* found = map.Find(entries_[i].first);
      ASSERT_NE(found, nullptr) << step;
      EXPECT_EQ(*found, entries_[i].second) << step;
    }
    if (!entries_.empty()) {
      EXPECT_EQ(*(map.end() - 1), entries_.back()) << step;
      EXPECT_EQ(map.begin()[static_cast<std::ptrdiff_t>(entries_.size() / 2)], entries_[entries_.size() / 2]) << step;
    }
  }

  bool Has(int key) const {
    for (const auto& entry : entries_)
      if (entry.first == key) return true;
    return false;
  }

 private:
  std::vector<std::pair<int, int>> entries_;
};

template <class Hash>
void RunMixedOperations(unsigned seed, int keyRange, int steps) {
  using Dictionary = Engine::OrderedDictionary<int, int, Hash, IntEqual>;
  Dictionary map;
  Reference<Dictionary> reference;
  std::mt19937 random(seed);
  for (int step = 0; step < steps; ++step) {
    const int key = static_cast<int>(random() % static_cast<unsigned>(keyRange));
    const std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step);
    // Phases of growth and of shrinking, so the map crosses the index threshold and packs its holes.
    const bool growing = (step / 400) % 2 == 0;
    if (random() % 100 < (growing ? 70u : 25u)) {
      const bool wasNew = !reference.Has(key);
      EXPECT_EQ(map.Set(key, step), wasNew) << what;
      reference.Set(key, step);
    } else {
      EXPECT_EQ(map.Remove(key), reference.Remove(key)) << what;
      EXPECT_FALSE(map.Contains(key)) << what;
      EXPECT_EQ(map.IndexOf(key), Dictionary::npos) << what;
    }
    reference.Expect(map, what);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(OrderedDictionary, AnyMixOfSetsAndRemovalsKeepsTheFirstAddedOrderOfTheRest) {
  for (unsigned seed : {1u, 2u, 3u}) RunMixedOperations<IntHash>(seed, 60, 2400);
  // Keys crowded into few slots: lookups pass over removed slots to reach keys stored after them.
  for (unsigned seed : {4u, 5u}) RunMixedOperations<ClumpedHash>(seed, 200, 2400);
}

TEST(OrderedDictionary, RemovalsFromTheFrontMiddleAndBackOfALargeMapKeepTheOthersInPlace) {
  using Dictionary = Engine::OrderedDictionary<int, int, IntHash, IntEqual>;
  // Listed: the keys as written; otherwise 89 of the 100 keys, in that order.
  enum class Fill { Listed, Scattered, FirstToLast, LastToFirst };
  struct Case {
    const char* what;
    std::vector<int> removed;
    Fill fill = Fill::Listed;
  };
  const Case cases[] = {
      {"the first ones", {0, 1, 2}},
      {"from the middle", {50, 10, 90, 51}},
      {"the last ones", {99, 98}},
      // The map drops its index on the way.
      {"all but eleven", {}, Fill::Scattered},
      {"first to last, all but eleven", {}, Fill::FirstToLast},
      {"last to first, all but eleven", {}, Fill::LastToFirst},
      {"from both ends in turn", {0, 99, 1, 98, 2, 97, 3, 96, 50, 4, 95}},
  };
  for (Case c : cases) {
    for (int k = 0; k < 89 && c.fill != Fill::Listed; ++k) {
      if (c.fill == Fill::Scattered) c.removed.push_back(k * 37 % 89);  // 0..88
      if (c.fill == Fill::FirstToLast) c.removed.push_back(k);
      if (c.fill == Fill::LastToFirst) c.removed.push_back(99 - k);
    }
    Dictionary map;
    Reference<Dictionary> reference;
    for (int k = 0; k < 100; ++k) {
      map.Set(k, k * 10);
      reference.Set(k, k * 10);
    }
    for (int key : c.removed) {
      EXPECT_EQ(map.Remove(key), reference.Remove(key)) << c.what << " " << key;
      reference.Expect(map, std::string(c.what) + " after " + std::to_string(key));
    }
    reference.Expect(map, c.what);
    // A present key keeps its place; a removed one comes back at the end.
    const int kept = map.EntryAt(map.size() / 2).first;
    map.Set(kept, -1);
    reference.Set(kept, -1);
    map.Set(c.removed.front(), -2);
    reference.Set(c.removed.front(), -2);
    reference.Expect(map, std::string(c.what) + ", then set again");
  }
}

TEST(OrderedDictionary, ARemovedEntryLetsGoOfItsValueAtOnce) {
  Engine::OrderedDictionary<std::string, std::shared_ptr<int>, Engine::TextKeyHash, Engine::TextKeyEqual> map;
  std::vector<std::weak_ptr<int>> held;
  for (int k = 0; k < 40; ++k) {
    auto value = std::make_shared<int>(k);
    held.push_back(value);
    map.Set("key " + std::to_string(k), std::move(value));
  }
  EXPECT_TRUE(map.Remove("key 3"));
  EXPECT_TRUE(held[3].expired());
  EXPECT_FALSE(held[4].expired());
  EXPECT_EQ(map.Find(std::string_view("key 3")), nullptr);
  ASSERT_NE(map.Find(std::string_view("key 4")), nullptr);
  EXPECT_EQ(**map.Find(std::string_view("key 4")), 4);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.begin(), map.end());
  EXPECT_TRUE(held[4].expired());
}

}  // namespace
