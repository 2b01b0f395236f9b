// The enabled-component lists: order enabled, holes closed on read, no duplicates.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/EnabledList.h"

namespace {

struct Item {
  int id = 0;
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
  for (auto& item : items) List::Add(&item);
  List::Add(&items[5]);  // already in: stays where it is
  ASSERT_EQ(Ids().size(), 300u);

  // Off and on again moves an item to the end; removals between reads leave no gaps or nulls.
  for (int i = 0; i < 300; i += 2) List::Remove(&items[i]);
  List::Remove(&items[0]);  // not in: nothing
  List::Add(&items[0]);
  std::vector<int> expected;
  for (int i = 1; i < 300; i += 2) expected.push_back(i);
  expected.push_back(0);
  EXPECT_EQ(Ids(), expected);

  for (auto& item : items) List::Remove(&item);
  EXPECT_TRUE(List::Items().empty());
}

}  // namespace
