#include <gtest/gtest.h>

#include <string>

#include "data/models/ModelEvent.h"
#include "data/models/ResourceKind.h"
#include "data/models/SharedEnums.h"

namespace {

// Every member is in its names table, and each name reads back as its own value.
template <class E>
void ExpectAllNamed(std::size_t members, E last, int lastNumber) {
  const auto entries = Engine::EnumEntries<E>();
  EXPECT_EQ(entries.size(), members);
  for (const auto& entry : entries) {
    E parsed{};
    std::string error;
    EXPECT_TRUE(Engine::EnumTryParse(entry.name, parsed, error)) << entry.name;
    EXPECT_EQ(parsed, entry.value) << entry.name;
  }
  EXPECT_EQ(static_cast<int>(entries.back().value), lastNumber);
  EXPECT_EQ(entries.back().value, last);
}

TEST(SharedEnums, EveryMemberHasItsName) {
  ExpectAllNamed(6, AttitudeKind::Mixed, 5);
  ExpectAllNamed(6, CityTile::WATER, 5);
  ExpectAllNamed(3, ModelRegisterKind::AsPartOfABiggerModel, 2);
  ExpectAllNamed(10, CampaignSpeed::FASTER6, 9);
  ExpectAllNamed(12, ResourceKind::FOOD, 20);
  ExpectAllNamed(4, ModelEventType::ValleySceneUnLoad, 3);
}

TEST(SharedEnums, ResourceKindsKeepTheirGapsInTheNumbers) {
  // The wire may carry a kind as its number: the gaps must not shift the named kinds.
  ResourceKind kind{};
  std::string error;
  ASSERT_TRUE(Engine::EnumTryParse("13", kind, error));
  EXPECT_EQ(Engine::EnumToString(kind), "DIAMONDS");
  EXPECT_EQ(Engine::EnumToString(static_cast<ResourceKind>(1)), "1");  // no kind has 1
  EXPECT_EQ(Engine::EnumToString(ResourceKind::GOLD), "GOLD");
  EXPECT_EQ(static_cast<int>(ResourceKind::GOLD), 8);
  EXPECT_FALSE(Engine::EnumTryParse("gold", kind, error));  // names are case-sensitive
}

}  // namespace
