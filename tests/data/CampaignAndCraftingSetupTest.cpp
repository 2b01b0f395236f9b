// Campaign speed levels and crafting recipes: their configurations in every wire form, the registries'
// replacement rules and lookups, and the sorted speed list with its class-wide cache.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/config/CampaignConfig.h"
#include "data/config/CampaignSetup.h"
#include "data/config/CraftingConfig.h"
#include "data/config/CraftingSetup.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// Runs campaign speeds and crafting recipes through decoding, writing, registration and lookup,
// once for each wire form. A test gets its configurations either by decoding JSON text converted
// through the current form or by filling them in memory, then hands them to a CampaignSetup or
// CraftingSetup and checks which object comes back. Returned pointers are compared by identity,
// which tells a replaced object from one with equal content. The captured log is part of the
// result: replacing a speed, looking up an unknown one and adding a recipe without key each leave
// an exact message, while other paths must stay silent.
class CampaignAndCraftingSetupTest : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  // One test installs a localization table in The, so the reset on both sides keeps it from
  // reaching the next test.
  void SetUp() override { The::ResetForTesting(); }
  void TearDown() override { The::ResetForTesting(); }

  std::shared_ptr<CampaignConfig> Speed(std::string_view json) const {
    return CampaignConfig::DeserializeJson(GetParam().fromJson(json));
  }
  // Skips decoding for tests that need only a speed and a ratio, so their result does not depend
  // on the wire form.
  std::shared_ptr<CampaignConfig> Speed(CampaignSpeed speed, float ratio) const {
    auto config = std::make_shared<CampaignConfig>();
    config->speed = speed;
    config->speedRatio = ratio;
    return config;
  }

  testing_support::LogCapture log;
};

TEST_P(CampaignAndCraftingSetupTest, ASpeedLevelRoundTripsWithItsSpeedByName) {
  constexpr const char* kText = R"({"speed": "FASTER2", "speedRatio": 0.5, "price": 40})";
  auto config = Speed(kText);
  EXPECT_EQ(config->speed, CampaignSpeed::FASTER2);
  EXPECT_FLOAT_EQ(config->speedRatio, 0.5f);
  EXPECT_EQ(config->price, 40);
  EXPECT_EQ(config->Serialize(), Printed(kText));
  // NORMAL is not written, and neither are the ratio and price left unset here, so nothing remains
  // between the braces.
  EXPECT_EQ(Speed(R"({"speed": "NORMAL"})")->Serialize(), "{}");

  // A name that does not parse lands on NORMAL.
  EXPECT_EQ(Speed(R"({"speed": "faster2", "price": 1})")->speed, CampaignSpeed::NORMAL);
  // The name above differs from FASTER2 only in case, so matching is case-sensitive and the
  // fallback leaves a trace in the log.
  EXPECT_TRUE(log.Contains("Enum parse error "));
  EXPECT_EQ(CampaignConfig::DeserializeJson(nullptr), nullptr);
}

// The quotient is cut toward zero: 100 / 3 = 33.3 gives 33. A ratio of 0 gives the fixed value
// 1000, and so does 1e-45, which counts as zero. 1e-30 does not: 100 / 1e-30 is far beyond 32 bits
// and stops at the largest integer. Negative ratios keep their sign, and an infinite one gives 0.
TEST_P(CampaignAndCraftingSetupTest, TheSpeedPercentIsAHundredOverTheRatio) {
  struct Case {
    float ratio;
    std::int32_t percent;
  };
  for (const Case& c : {Case{0.5f, 200}, Case{3.0f, 33}, Case{0.0f, 1000}, Case{1e-45f, 1000}, Case{1.0f, 100},
                        Case{-0.5f, -200}, Case{1e-30f, std::numeric_limits<std::int32_t>::max()},
                        Case{std::numeric_limits<float>::infinity(), 0}})
    EXPECT_EQ(Speed(CampaignSpeed::NORMAL, c.ratio)->GetSpeedPercent(), c.percent) << c.ratio;
}

TEST_P(CampaignAndCraftingSetupTest, TheLocalizedSpeedIsLookedUpByTheSpeedsName) {
  auto table = Wire::NewMap<std::string, Wire::Text>();
  // The key is the prefix "campaignSpeed." followed by the enumerator's name, so renaming an
  // enumerator also breaks its translation.
  table->Set("campaignSpeed.FASTER2", "Very fast");
  The::localization().Init("en", table, nullptr);
  EXPECT_EQ(Speed(CampaignSpeed::FASTER2, 1.0f)->GetLocalizedSpeed(), "Very fast");
}

TEST_P(CampaignAndCraftingSetupTest, AddingReplacesWithAWarningAndUnknownSpeedsAnswerNone) {
  CampaignSetup setup;
  auto first = Speed(CampaignSpeed::SLOWLY, 2.0f);
  auto second = Speed(CampaignSpeed::SLOWLY, 3.0f);
  setup.Add(first);
  setup.Add(Speed(CampaignSpeed::NORMAL, 1.0f));
  // Two different speeds are no replacement, so the warning expected below can come only from the
  // second SLOWLY.
  EXPECT_EQ(log.Count(), 0u);
  setup.Add(second);
  EXPECT_EQ(log.Texts(platform::LogType::Warning),
            (std::vector<std::string>{"CampaignSetup.AddCampaignConfig: rewrite campaignConfig for SLOWLY"}));
  EXPECT_EQ(setup.Get(CampaignSpeed::SLOWLY), second);
  // A replaced speed keeps its original place: SLOWLY still stands before NORMAL although its
  // configuration was added last.
  EXPECT_EQ(setup.GetSpeedList(), (std::vector<CampaignSpeed>{CampaignSpeed::SLOWLY, CampaignSpeed::NORMAL}));

  log.Clear();
  // A failed lookup returns null besides logging an error, so callers have to check the result.
  EXPECT_EQ(setup.Get(CampaignSpeed::FASTER6), nullptr);
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            (std::vector<std::string>{"CampaignConfig.GetCampaignConfig: Speed not found: FASTER6"}));
}

TEST_P(CampaignAndCraftingSetupTest, SpeedsSortFromTheHighestRatioDownAndAddDropsTheCache) {
  CampaignSetup setup;
  // An empty registry still hands out a list object, never null, so the result can be dereferenced
  // without a check.
  EXPECT_TRUE(setup.GetSortedSpeedList()->empty());
  setup.Add(Speed(CampaignSpeed::NORMAL, 1.0f));
  setup.Add(Speed(CampaignSpeed::FASTER1, 2.0f));
  setup.Add(Speed(CampaignSpeed::SLOWLY, 0.5f));
  auto sorted = setup.GetSortedSpeedList();
  EXPECT_EQ(*sorted, (std::vector<CampaignSpeed>{CampaignSpeed::FASTER1, CampaignSpeed::NORMAL, CampaignSpeed::SLOWLY}));
  EXPECT_EQ(setup.GetSortedSpeedList(), sorted);  // the cached list itself

  setup.Add(Speed(CampaignSpeed::FASTER6, 4.0f));
  auto resorted = setup.GetSortedSpeedList();
  // This compares list objects, not contents. Since sorted still holds the old list, its address
  // cannot be reused and a different pointer proves that a new list was built.
  EXPECT_NE(resorted, sorted);
  EXPECT_EQ(*resorted, (std::vector<CampaignSpeed>{CampaignSpeed::FASTER6, CampaignSpeed::FASTER1,
                                                   CampaignSpeed::NORMAL, CampaignSpeed::SLOWLY}));
  EXPECT_EQ(sorted->size(), 3u);  // a list handed out earlier stays as it was

  // The cache is class-wide: an Add on another registry drops it too.
  CampaignSetup other;
  // Makes sure the cache is filled again before the other registry touches it.
  setup.GetSortedSpeedList();
  other.Add(Speed(CampaignSpeed::LAZILY, 9.0f));
  // Nothing was added to setup since the last call, so only a dropped cache explains a new list
  // object.
  EXPECT_NE(setup.GetSortedSpeedList(), resorted);
}

TEST_P(CampaignAndCraftingSetupTest, EqualRatiosKeepTheirOrderOfArrival) {
  CampaignSetup setup;
  setup.Add(Speed(CampaignSpeed::FASTER3, 1.0f));
  setup.Add(Speed(CampaignSpeed::FASTER1, 1.0000001f));
  setup.Add(Speed(CampaignSpeed::FASTER2, 1.0f));
  setup.Add(Speed(CampaignSpeed::FASTER4, 5.0f));
  // The two ratios differ by about 0.0000001, which the comparison takes as equal. Otherwise 1
  // means that the first speed goes after the second and -1 that it goes before, which puts high
  // ratios in front.
  EXPECT_EQ(setup.Sorter(CampaignSpeed::FASTER3, CampaignSpeed::FASTER1), 0);
  EXPECT_EQ(setup.Sorter(CampaignSpeed::FASTER3, CampaignSpeed::FASTER4), 1);
  EXPECT_EQ(setup.Sorter(CampaignSpeed::FASTER4, CampaignSpeed::FASTER3), -1);
  // The reference relies on the cache to keep the list alive, so no Add may come before the last
  // use of sorted.
  const auto& sorted = *setup.GetSortedSpeedList();
  ASSERT_EQ(sorted.size(), 4u);
  EXPECT_EQ(sorted.front(), CampaignSpeed::FASTER4);
  EXPECT_EQ(sorted.back(), CampaignSpeed::FASTER2);  // exactly equal to FASTER3 and after it
}

TEST_P(CampaignAndCraftingSetupTest, ARecipeRoundTripsWithItsLines) {
  // Requirement lines as their writer gives them: an absent text reads as the empty text.
  constexpr const char* kText = R"({"recipe": "sword", "requirements": [{"buildingType": "", "resourceType": "IRON",
      "resourceAmount": 4, "getArtifactKey": "", "unitKey": "", "allianceId": "", "buttonKey": ""}, null],
      "result": {"requirementType": "ARTIFACT", "buildingType": "", "getArtifactKey": "sword", "unitKey": "",
      "allianceId": "", "buttonKey": ""}})";
  auto config = CraftingConfig::DeserializeJson(GetParam().fromJson(kText));
  EXPECT_EQ(config->recipe, "sword");
  ASSERT_TRUE(config->requirements);
  // The null requirement counts as an entry and keeps its place; the comparison of the written
  // text below expects it back as null.
  ASSERT_EQ(config->requirements->size(), 2u);
  EXPECT_EQ((*config->requirements)[0]->resourceType, ResourceKind::IRON);
  ASSERT_TRUE(config->result);
  EXPECT_EQ(config->result->getArtifactKey, "sword");
  EXPECT_EQ(config->Serialize(), Printed(kText));
  EXPECT_EQ(CraftingConfig::DeserializeJson(nullptr), nullptr);
}

TEST_P(CampaignAndCraftingSetupTest, RecipesReplaceSilentlyAndUnknownKeysAnswerNone) {
  CraftingSetup setup;
  auto first = CraftingConfig::DeserializeJson(GetParam().fromJson(R"({"recipe": "bow"})"));
  auto second = CraftingConfig::DeserializeJson(GetParam().fromJson(R"({"recipe": "bow"})"));
  setup.Add(first->recipe, first);
  setup.Add(second->recipe, second);
  // Both recipes have the same content, so only the comparison of pointers shows that the later
  // one won.
  EXPECT_EQ(setup.GetConfigByKey("bow"), second);
  EXPECT_EQ(setup.GetConfigByKey("arrow"), nullptr);
  EXPECT_EQ(setup.GetConfigByKey(std::nullopt), nullptr);
  // Covers the replacement and both failed lookups: unlike CampaignSetup, this registry logs
  // neither.
  EXPECT_EQ(log.Count(), 0u);

  // A recipe without key could never be found: it is refused.
  setup.Add(std::nullopt, first);
  EXPECT_EQ(log.Texts(platform::LogType::Error), (std::vector<std::string>{"CraftingSetup.Add: recipe without key"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, CampaignAndCraftingSetupTest, testing::ValuesIn(wire_test::WireForms()),
                         wire_test::FormName);

}  // namespace
