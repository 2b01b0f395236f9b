// The enabled-component lists: order enabled, holes closed on read, no duplicates.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/EnabledList.h"

namespace {

struct Item {
  int id = 0;
  platform::EnabledPlace place;
};
using List = platform::EnabledList<Item>;

std::vector<int> Ids() {
  std::vector<int> ids;
  for (const Item* item : List::Items()) ids.push_back(item->id);
  return ids;
}

TEST(EnabledListTest, KeepsTheOrderEnabledThroughManySwitches) {
  std::vector<Item> items(300);
  for (int i = 0; i < 300; ++i) items[i].id = i;
  for (auto& item : items) List::Add(&item, item.place);
  List::Add(&items[5], items[5].place);  // already in: stays where it is
  ASSERT_EQ(Ids().size(), 300u);

  // Off and on again moves an item to the end; removals between reads leave no gaps or nulls.
  for (int i = 0; i < 300; i += 2) List::Remove(items[i].place);
  List::Remove(items[0].place);  // not in: nothing
  List::Add(&items[0], items[0].place);
  std::vector<int> expected;
  for (int i = 1; i < 300; i += 2) expected.push_back(i);
  expected.push_back(0);
  EXPECT_EQ(Ids(), expected);

  for (auto& item : items) List::Remove(item.place);
  EXPECT_TRUE(List::Items().empty());
}

// Each member's own record of its place must follow it through the compactions: a removal after many
// reads and switches takes out exactly that member, and a copy of a member is not in the list.
TEST(EnabledListTest, AMemberLeavesFromWhereverCompactionsMovedIt) {
  std::vector<Item> items(200);
  for (int i = 0; i < 200; ++i) items[i].id = i;
  std::vector<int> expected;
  for (auto& item : items) List::Add(&item, item.place);
  // Three rounds of removals, each closed by a read or by the list's own compaction, then re-adds.
  for (int round = 0; round < 3; ++round) {
    for (int i = round; i < 200; i += 3) List::Remove(items[i].place);
    if (round == 1) Ids();
    for (int i = round; i < 200; i += 6) List::Add(&items[i], items[i].place);
  }
  std::vector<int> model;
  {
    // The same switches on a plain list.
    std::vector<int> plain;
    for (int i = 0; i < 200; ++i) plain.push_back(i);
    for (int round = 0; round < 3; ++round) {
      for (int i = round; i < 200; i += 3) std::erase(plain, i);
      for (int i = round; i < 200; i += 6) plain.push_back(i);
    }
    model = plain;
  }
  EXPECT_EQ(Ids(), model);
  for (int id : {199, 0, 100, 57}) {
    List::Remove(items[static_cast<std::size_t>(id)].place);
    std::erase(model, id);
    EXPECT_EQ(Ids(), model) << "after removing " << id;
  }

  Item copy = items[1];
  EXPECT_FALSE(copy.place.listed());
  List::Add(&copy, copy.place);
  model.push_back(1);
  EXPECT_EQ(Ids(), model);
  List::Remove(copy.place);
  model.pop_back();
  EXPECT_EQ(Ids(), model);

  for (auto& item : items) List::Remove(item.place);
  EXPECT_TRUE(List::Items().empty());
}

}  // namespace
