// Troop configurations: every field in every wire form, the tag set and the bonus map, the hero test, and
// the registry's replacement and lookup rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/config/TroopConfig.h"
#include "data/config/TroopsSetup.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// This text is both the input and the expected output of the round trip, so a field that Serialize
// starts or stops writing has to be changed here as well.
constexpr const char* kKnight = R"({"type": "knight", "baseAttack": 12, "walkSpeed": 3, "worldMapWalkSpeed": 2,
    "hitpoints": 140, "sight": 4, "range": 1, "morale": "HIGH", "capacity": 20, "upkeep": 1.5, "population": 2,
    "usedMercenaryPoints": 1, "usedShips": 1, "attackSpeed": 5, "buildingAttack": 7,
    "requirements": [{"buildingType": "", "resourceType": "GOLD", "resourceAmount": 30, "getArtifactKey": "",
                      "unitKey": "", "allianceId": "", "buttonKey": ""}], "types": ["INFANTRY", "HERO"],
    "attackBonus": {"archer": 5, "cavalry": 0}})";

// Each test runs once for every wire form, so a reader that handles only one of them fails under
// that form's name.
class TroopsSetupTest : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  // The shared services are reset on both sides of a test because one test installs a translation
  // table in them, which would otherwise remain for the next.
  void SetUp() override { The::ResetForTesting(); }
  void TearDown() override { The::ResetForTesting(); }

  // The JSON text is first turned into the form under test, then read by the same DeserializeJson
  // in every case.
  std::shared_ptr<TroopConfig> Read(std::string_view json) const {
    return TroopConfig::DeserializeJson(GetParam().fromJson(json));
  }

  testing_support::LogCapture log;
};

TEST_P(TroopsSetupTest, EveryFieldReadsAndWritesBack) {
  auto knight = Read(kKnight);
  EXPECT_EQ(knight->type, "knight");
  EXPECT_EQ(knight->hitpoints, 140);
  EXPECT_EQ(knight->morale, "HIGH");
  EXPECT_FLOAT_EQ(knight->upkeep, 1.5f);
  EXPECT_EQ(knight->buildingAttack, 7);
  ASSERT_TRUE(knight->requirements);
  EXPECT_EQ((*knight->requirements)[0]->resourceAmount, 30);
  ASSERT_TRUE(knight->attackBonus);
  EXPECT_EQ(*knight->attackBonus->Find("archer"), 5);
  EXPECT_EQ(*knight->attackBonus->Find("cavalry"), 0);  // a zero bonus is kept and written back
  EXPECT_EQ(knight->Serialize(), Printed(kKnight));
  // A null input gives a null configuration, not an empty one.
  EXPECT_EQ(TroopConfig::DeserializeJson(nullptr), nullptr);
}

// A repeated tag is dropped and the first one keeps its place: A, HERO, A, B, HERO becomes A,
// HERO, B. A repeated bonus key overwrites, so "x" ends as 3 and the map has two entries. The
// number 4294967298 is 2^32 + 2, which leaves 2.
TEST_P(TroopsSetupTest, TagsAreASetInTheirFirstOrderAndBonusesTakeTheLastValue) {
  auto config = Read(R"({"types": ["A", "HERO", "A", "B", "HERO"], "attackBonus": {"x": 1, "y": 4294967298, "x": 3}})");
  ASSERT_TRUE(config->types);
  EXPECT_EQ(*config->types, (std::vector<Wire::Text>{"A", "HERO", "B"}));
  EXPECT_EQ(config->attackBonus->size(), 2u);
  EXPECT_EQ(*config->attackBonus->Find("x"), 3);
  EXPECT_EQ(*config->attackBonus->Find("y"), 2);  // low 32 bits
  EXPECT_EQ(Printed(config->SerializeJson()),
            Printed(R"({"types": ["A", "HERO", "B"], "attackBonus": {"x": 3, "y": 2}})"));
}

// The tag may stand beside others but must match in case. An empty list and a missing one both
// mean that the troop is not a hero.
TEST_P(TroopsSetupTest, AHeroIsATroopTaggedExactlyHero) {
  struct Case {
    const char* json;
    bool hero;
  };
  for (const Case& c : {Case{R"({"types": ["HERO", "CAVALRY"]})", true}, Case{R"({"types": ["hero"]})", false},
                        Case{R"({"types": []})", false}, Case{"{}", false}})
    EXPECT_EQ(Read(c.json)->IsHero(), c.hero) << c.json;
}

TEST_P(TroopsSetupTest, TitlesAndDescriptionsAreLookedUpByType) {
  // The keys are a fixed prefix followed by the troop's type, so a type without matching entries
  // in this table would not find these texts.
  auto table = Wire::NewMap<std::string, Wire::Text>();
  table->Set("unit.title.knight", "Knight");
  table->Set("unit.descr.knight", "Armoured rider");
  The::localization().Init("en", table, nullptr);
  auto knight = Read(kKnight);
  EXPECT_EQ(knight->LocalizedTitle(), "Knight");
  EXPECT_EQ(knight->LocalizedDescription(), "Armoured rider");
}

// Adding a type again replaces its entry instead of adding a second one. The first two additions
// log nothing; only the replacement warns.
TEST_P(TroopsSetupTest, AddingReplacesWithOneWarningAndKeepsOneEntryPerType) {
  TroopsSetup setup;
  auto first = Read(R"({"type": "archer", "range": 5})");
  auto second = Read(R"({"type": "archer", "range": 6})");
  setup.Add(first);
  setup.Add(Read(R"({"type": "pikeman"})"));
  EXPECT_EQ(log.Count(), 0u);
  setup.Add(second);
  const auto warnings = log.Texts(platform::LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("archer", 0), 0u);  // names the type first
  EXPECT_EQ(setup.Get("archer"), second);
  const auto troops = setup.GetTroops();
  ASSERT_EQ(troops.size(), 2u);
  // The replacement is still listed ahead of "pikeman", although it was added after it.
  EXPECT_EQ(troops[0], second);
  EXPECT_EQ(*troops[1]->type, "pikeman");
}

TEST_P(TroopsSetupTest, LookupsOfNoTypeAreSilentAndOfAnUnknownTypeLogged) {
  TroopsSetup setup;
  setup.Add(Read(R"({"range": 2})"));  // stored under the empty type, which no lookup finds
  EXPECT_EQ(setup.GetTroops().size(), 1u);
  EXPECT_EQ(setup.Get(""), nullptr);
  EXPECT_EQ(setup.Get(std::nullopt), nullptr);
  EXPECT_EQ(log.Count(), 0u);

  // The variable starts with a configuration in it, so the null expected below proves that a
  // failed lookup clears the caller's pointer instead of leaving the old value.
  std::shared_ptr<TroopConfig> found = Read("{}");
  EXPECT_FALSE(setup.Get("dragon", found));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(log.Texts(platform::LogType::Error), (std::vector<std::string>{"TroopsSetup.Get: Unit not found: dragon"}));

  // The failed lookup leaves nothing behind: once the type is added, the same call succeeds.
  setup.Add(Read(R"({"type": "dragon"})"));
  EXPECT_TRUE(setup.Get("dragon", found));
  EXPECT_EQ(found->type, "dragon");
}

INSTANTIATE_TEST_SUITE_P(Forms, TroopsSetupTest, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
