// Resource amounts: sets keyed by resource kind and requirement lines, read from every wire form, written
// back, and compared.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/models/ResRequirements.h"
#include "foundation/core/The.h"
#include "foundation/translations/TaskTranslations.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// Checks resource sets, their income variant and single requirement lines: reading, writing,
// comparing and matching. A set keeps its amounts in a map by kind and is compared by that map
// object, while a requirement line is compared field by field. The parameterized tests name the
// class to read themselves. The tests after the instantiation do not vary by wire form, and the
// one on titles resets The before and after, because translations are shared state.
class ResourceAmounts : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  Engine::ITovObjectPtr Read(std::string_view json) const { return GetParam().fromJson(json); }
};

TEST_P(ResourceAmounts, AmountsReadByKindNameWithUnknownNamesAsNoneAndLow32Bits) {
  testing_support::LogCapture log;
  // Six entries end up as four kinds: "NOPE" and the empty name share NONE, and FOOD appears
  // twice. A later entry replaces the earlier one and is not added to it, so FOOD is 9 and not 10.
  auto set = ResRequirements::DeserializeJson(
      Read(R"({"map":{"GOLD":5,"NOPE":7,"WOOD":4294967297,"":2,"FOOD":1,"FOOD":9}})"));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->Count(), 4);
  EXPECT_EQ(set->Get(ResourceKind::GOLD, -1), 5);
  EXPECT_EQ(set->Get(ResourceKind::NONE, -1), 2);  // "NOPE" 7, then the empty name 2
  EXPECT_EQ(set->Get(ResourceKind::WOOD, -1), 1);  // 2^32 + 1
  EXPECT_EQ(set->Get(ResourceKind::FOOD, -1), 9);
  EXPECT_EQ(set->Get(ResourceKind::IRON, -1), -1);
  EXPECT_TRUE(set->Contains(ResourceKind::NONE));
  EXPECT_FALSE(set->Contains(ResourceKind::IRON));
  // Two names are read as NONE, yet only one message is logged.
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("Enum parse error "));
  // Each kind is written where it first appeared: NONE takes the second place, where "NOPE" stood,
  // but with the later amount 2.
  EXPECT_EQ(set->Serialize(), Printed(R"({"map":{"GOLD":5,"NONE":2,"WOOD":1,"FOOD":9}})"));
}

TEST_P(ResourceAmounts, AnEmptySetWritesAnEmptyMap) {
  // A source without "map" still gives a set with an empty map, which is written as such. Only a
  // null map, as set below, leaves out the key, and Count() answers 0 for both.
  auto set = ResRequirements::DeserializeJson(Read("{}"));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->Count(), 0);
  EXPECT_EQ(set->Get(ResourceKind::FOOD, -1), -1);
  EXPECT_EQ(set->Serialize(), Printed(R"({"map":{}})"));
  set->map = nullptr;
  EXPECT_EQ(set->Serialize(), "{}");
  EXPECT_EQ(set->Count(), 0);
  EXPECT_EQ(ResRequirements::DeserializeJson(nullptr), nullptr);
}

TEST_P(ResourceAmounts, SetsCompareByTheirMapObjectOnly) {
  const char* json = R"({"map":{"GOLD":5}})";
  auto a = ResRequirements::DeserializeJson(Read(json));
  auto b = ResRequirements::DeserializeJson(Read(json));
  // Same amounts, but each read builds its own map, so the sets are unequal until b takes over the
  // map of a.
  EXPECT_FALSE(*a == *b);
  EXPECT_TRUE(*a == *a);
  b->map = a->map;
  EXPECT_TRUE(*a == *b);
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());

  // An income set is a set, but a plain set is no income set.
  auto income = ResRequirementsIncome::DeserializeJson(Read(json));
  // With the map shared, only the class can still make a difference, and that explains the two
  // opposite answers below.
  income->map = a->map;
  EXPECT_TRUE(a->Equals(*income));
  EXPECT_FALSE(income->Equals(*a));
  EXPECT_EQ(income->Serialize(), Printed(json));

  // Amounts never change on the client.
  a->Add(ResourceKind::GOLD, 10);
  a->Add(ResourceKind::GOLD, 2.5f);
  // The sets a, b and income share one map by now, so a change made through any of them would show
  // in all. GOLD has to stay at 5 after all three calls.
  a->Add(*income, 3.0f);
  EXPECT_EQ(a->Get(ResourceKind::GOLD, 0), 5);
}

TEST_P(ResourceAmounts, RequirementLinesRoundTripAndCompareByValue) {
  testing_support::LogCapture log;
  const char* json = R"({"requirementType":"BUILDING","buildingType":"FARM","buildingLevel":4294967299,
      "resourceType":"GOLD","resourceAmount":120,"getArtifactKey":"gem","unitKey":"archer","allianceId":"7",
      "resourceAmountDouble":2.5,"isMissing":true,"buttonKey":"buy"})";
  auto line = ResourceRequirementModel::DeserializeJson(Read(json));
  ASSERT_TRUE(line);
  // 4294967299 is 2^32 + 3, and the low 32 bits give 3. This is the one value in which the text
  // written differs from the text read.
  EXPECT_EQ(line->buildingLevel, 3);
  EXPECT_EQ(line->Serialize(),
            Printed(R"({"requirementType":"BUILDING","buildingType":"FARM","buildingLevel":3,
      "resourceType":"GOLD","resourceAmount":120,"getArtifactKey":"gem","unitKey":"archer","allianceId":"7",
      "resourceAmountDouble":2.5,"isMissing":true,"buttonKey":"buy"})"));
  auto again = ResourceRequirementModel::DeserializeJson(Read(json));
  EXPECT_TRUE(*line == *again);
  EXPECT_EQ(line->GetHashCode(), again->GetHashCode());
  ResourceRequirementModel copy(*line);
  // Both 2.5 and 2.25 are exact in binary, so the difference is real and not a matter of rounding.
  copy.resourceAmountDouble = 2.25f;
  EXPECT_FALSE(copy == *line);
  // Has to stand before the next read, which logs an error into the same capture.
  EXPECT_EQ(log.Count(), 0u);

  // Defaults stay out of the writer; a bad enumeration text is logged and keeps its default.
  auto plain = ResourceRequirementModel::DeserializeJson(
      Read(R"({"requirementType":"SOMETHING","resourceAmount":0})"));
  // An unknown requirement type falls back to RESOURCE, unlike an unknown resource kind, which
  // becomes NONE.
  EXPECT_EQ(plain->requirementType, RequirementType::RESOURCE);
  EXPECT_TRUE(log.Contains("Enum parse error "));
  ResourceRequirementModel fresh;
  EXPECT_EQ(fresh.Serialize(), "{}");
  EXPECT_EQ(ResourceRequirementModel::decodeRouter.Deserialize(Engine::ITovValuePtr()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, ResourceAmounts, testing::ValuesIn(wire_test::WireForms()),
                         wire_test::FormName);

TEST(ResourceRequirementModelTest, SameAsMatchesKindsAndToleratesAMissingBuildingKind) {
  // Sets only the three values the checks vary; the amounts are 0 and the other texts have no
  // value.
  auto line = [](RequirementType type, ResourceKind resource, Wire::Text building) {
    return ResourceRequirementModel(type, std::move(building), 0, resource, 0, {}, {}, {}, 0.0f, false, {});
  };
  using RT = RequirementType;
  using RK = ResourceKind;
  // An empty or unset building kind on either side matches any other, so "FARM" fits "" but not
  // "MINE". The requirement type and the resource kind get no such leniency: GOLD against WOOD
  // fails, and so does RESOURCE against GLORY.
  EXPECT_TRUE(line(RT::BUILDING, RK::NONE, "FARM").SameAs(line(RT::BUILDING, RK::NONE, "")));
  EXPECT_TRUE(line(RT::BUILDING, RK::NONE, std::nullopt).SameAs(line(RT::BUILDING, RK::NONE, "FARM")));
  EXPECT_TRUE(line(RT::BUILDING, RK::NONE, "FARM").SameAs(line(RT::BUILDING, RK::NONE, "FARM")));
  EXPECT_FALSE(line(RT::BUILDING, RK::NONE, "FARM").SameAs(line(RT::BUILDING, RK::NONE, "MINE")));
  EXPECT_FALSE(line(RT::RESOURCE, RK::GOLD, {}).SameAs(line(RT::RESOURCE, RK::WOOD, {})));
  EXPECT_FALSE(line(RT::RESOURCE, RK::GOLD, {}).SameAs(line(RT::GLORY, RK::GOLD, {})));
}

TEST(ResourceRequirementModelTest, LocalizedTitleTranslatesTheUnitKey) {
  The::ResetForTesting();
  auto task = TaskTranslations::DeserializeJson(
      wire_test::JsonForm(R"({"translations":{"unit.title.archer":"Archer"}})"));
  task->Update();
  ResourceRequirementModel line;
  // The title is looked up under "unit.title." followed by the unit key, so "archer" leads to
  // "unit.title.archer".
  line.unitKey = "archer";
  EXPECT_EQ(line.LocalizedTitle(), "Archer");
  The::ResetForTesting();
}

}  // namespace
