// Model ids: reading through the id family's decoder, writing, value equality and hashing across every id
// kind, and the kind-specific texts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/wire/OrderedDictionary.h"
#include "data/models/CampaignModel.h"
#include "data/models/WorldMapTerraformCellModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/models/ids/WorldMapIds.h"
#include "content/RegisterAllDecoders.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// Runs a table of sample ids through writing, reading, comparing, hashing and printing, once per
// wire form, then covers what the table cannot hold: ids of different kinds with one key, map
// lookups, unreadable input, unknown ids and odd positions. Text travels from the form's fromJson
// into the id family reader, which picks the class from the "_t" hint, so the decoders have to be
// registered before any read. Tests that care about logging open their own capture, and the
// closing router test stands outside the fixture and does its own registration.
template <class T, class... Args>
std::shared_ptr<ModelId> Make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

// Makes a default id and lets the callback fill its public fields. T has to be named at the call:
// it cannot be deduced from a lambda. The callback is invoked unconditionally, so an empty
// function would throw.
template <class T>
std::shared_ptr<ModelId> With(std::function<void(T&)> set) {
  auto id = std::make_shared<T>();
  set(*id);
  return id;
}

// Rows are filled by position, so a field added or moved here shifts the meaning of each row in
// IdCases.
struct IdCase {
  std::shared_ptr<ModelId> id;
  const char* json;                    // as written
  // Set for kinds whose key is lost in writing. FormationModelId("wedge") writes just its hint, so
  // it reads back equal to a default FormationModelId and unequal to "wedge".
  std::shared_ptr<ModelId> readBack;   // what the written JSON reads as; null: the id itself
  std::shared_ptr<ModelId> neighbour;  // one key field different
  const char* text;                    // ToString
  // False in each row of the table; the true cases are in UnknownIds.
  bool unknown;
  // The model class GetAffectedType should name, or nullopt for none. The campaign and world map
  // tile rows are the ones that expect a class.
  std::optional<std::type_index> affected;
};

// Row order and number matter to the tests below: both users of the table expect 20 rows, and the
// map test expects the CityCellModelId row at index 3.
std::vector<IdCase> IdCases() {
  const auto campaign = std::type_index(typeid(CampaignModel));
  const auto terraformCell = std::type_index(typeid(WorldMapTerraformCellModel));
  return {
      {Make<BuildingModelId>(7, 3), R"({"_t":"BuildingModelId","buildingId":7,"cityId":3})", nullptr,
       Make<BuildingModelId>(7, 4), "7", false, std::nullopt},
      {With<CampaignModelId>([](auto& i) { i.id = 11; }), R"({"_t":"CampaignModelId","id":11})", nullptr,
       With<CampaignModelId>([](auto& i) { i.id = 12; }), "11", false, campaign},
      {Make<ChatModelId>(9), R"({"_t":"ChatModelId","chatId":9})", nullptr, Make<ChatModelId>(-9), "9", false,
       std::nullopt},
      {Make<CityCellModelId>(7, 3, 4), R"({"_t":"CityCellModelId","cityId":7,"x":3,"y":4})", nullptr,
       Make<CityCellModelId>(7, 4, 3), "7x3x4", false, std::nullopt},
      {Make<CityFogModelId>(5), R"({"_t":"CityFogModelId","cityId":5})", nullptr, Make<CityFogModelId>(6), "5",
       false, std::nullopt},
      {Make<CityLeaderModelId>(5), R"({"_t":"CityLeaderModelId","cityId":5})", nullptr, Make<CityLeaderModelId>(0),
       "5", false, std::nullopt},
      {Make<CityModelId>(5), R"({"_t":"CityModelId","id":5})", nullptr, Make<CityModelId>(55), "5", false,
       std::nullopt},
      {Make<CityTerraformsModelId>(1LL << 40), R"({"_t":"CityTerraformsModelId","id":1099511627776})", nullptr,
       Make<CityTerraformsModelId>(1), "1099511627776", false, std::nullopt},
      {Make<CombatModelId>(5), R"({"_t":"CombatModelId","cityId":5})", nullptr, Make<CombatModelId>(4), "5", false,
       std::nullopt},
      // Written without its key fields: it reads back as another id.
      {With<CombatStatsCommanderModelId>([](auto& i) { i.cityId = 2, i.commanderId = 3; }),
       R"({"_t":"CombatStatsCommanderModelId"})", Make<CombatStatsCommanderModelId>(),
       With<CombatStatsCommanderModelId>([](auto& i) { i.cityId = 2, i.commanderId = 4; }),
       "CombatStatsCommanderModelId[2, 3]", false, std::nullopt},
      {Make<DefaultModelId>("CityModel", "Error1"), R"({"_t":"DefaultModelId","type":"CityModel","id":"Error1"})",
       nullptr, Make<DefaultModelId>("CityModel", "Error2"), "CityModel, Error1", false, std::nullopt},
      {Make<FormationModelId>("wedge"), R"({"_t":"FormationModelId"})", Make<FormationModelId>(),
       Make<FormationModelId>("line"), "FormationModelId", false, std::nullopt},
      {With<ObstacleModelId>([](auto& i) { i.cityId = 5, i.position = MapPosition::Create(2, 0); }),
       R"({"_t":"ObstacleModelId","cityId":5,"position":{"x":2}})", nullptr,
       With<ObstacleModelId>([](auto& i) { i.cityId = 5, i.position = MapPosition::Create(0, 2); }), "5", false,
       std::nullopt},
      {Make<OrderContainerModelId>(5), R"({"_t":"OrderContainerModelId","cityId":5})", nullptr,
       Make<OrderContainerModelId>(6), "OrderContainerModelId", false, std::nullopt},
      {Make<PlayerModelId>(-3), R"({"_t":"PlayerModelId","id":-3})", nullptr, Make<PlayerModelId>(3), "-3", false,
       std::nullopt},
      {Make<QuestNodeModelId>("q1"), R"({"_t":"QuestNodeModelId"})", Make<QuestNodeModelId>(),
       Make<QuestNodeModelId>("q2"), "QuestNodeModelId", false, std::nullopt},
      {Make<CombatEntityArmyId>(12), R"({"_t":"CombatEntityArmyId","armyId":12})", nullptr,
       Make<CombatEntityArmyId>(13), "ArmyId: 12", false, std::nullopt},
      {With<CombatEntityGroupId>([](auto& i) { i.attitude = AttitudeKind::Enemy, i.pos = MapPosition::Create(4, 7); }),
       R"({"_t":"CombatEntityGroupId","attitude":"Enemy","pos":{"x":4,"y":7}})", nullptr,
       With<CombatEntityGroupId>([](auto& i) { i.attitude = AttitudeKind::Ally, i.pos = MapPosition::Create(4, 7); }),
       "CombatEntityGroupId", false, std::nullopt},
      {With<WorldMapModelId>([](auto& i) { i.worldMapId = 2; }), R"({"_t":"WorldMapModelId","worldMapId":2})",
       nullptr, With<WorldMapModelId>([](auto& i) { i.worldMapId = 3; }), "2", false, std::nullopt},
      {With<WorldMapTileModelId>([](auto& i) { i.x = 1, i.y = -1, i.worldmapId = 2; }),
       R"({"_t":"WorldMapTileModelId","x":1,"y":-1,"worldmapId":2})", nullptr,
       With<WorldMapTileModelId>([](auto& i) { i.x = 1, i.y = -1, i.worldmapId = 3; }), "2x1x-1", false,
       terraformCell},
  };
}

class ModelIds : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  // Runs before each test in each form, so registration is repeated many times within one process.
  void SetUp() override { Engine::RegisterAllDecoders(); }
  // Yields the family's base pointer, or null when the hint matches no kind. Callers that need
  // kind-specific fields cast it themselves.
  std::shared_ptr<ModelId> Read(std::string_view json) const { return ModelId::DeserializeJson(GetParam().fromJson(json)); }
};

TEST_P(ModelIds, EveryKindWritesReadsComparesAndHashesByValue) {
  const auto cases = IdCases();
  EXPECT_EQ(cases.size(), 20u);
  for (const auto& c : cases) {
    const std::string name(c.id->TypeName());
    SCOPED_TRACE(name);
    // Opened per row and before the first write, so the zero count at the end of the loop body
    // covers this row's writing, reading and comparing alone.
    testing_support::LogCapture capture;
    auto written = c.id->SerializeJson();
    // The expected text goes through Printed as well, so both sides are compared in the same
    // printed shape.
    EXPECT_EQ(Printed(written), Printed(c.json));
    // The hint has to be the first entry, which this checks on the object itself and not on its
    // text.
    EXPECT_EQ(written->values().EntryAt(0).first, "_t");
    EXPECT_EQ(c.id->Serialize(), Printed(c.json));

    auto back = Read(c.json);
    // Stops the whole test, not just this row, because the checks below dereference the result.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TypeName(), name);
    // Falls back to the original id when the row expects a lossless round trip.
    const auto& expected = c.readBack ? c.readBack : c.id;
    EXPECT_TRUE(*back == *expected);
    EXPECT_TRUE(Wire::NullSafeEquals(back, expected));
    // Equal ids must hash alike, or a map that hashes its keys would miss an entry stored under an
    // equal id.
    EXPECT_EQ(back->GetHashCode(), expected->GetHashCode());
    if (c.readBack) {
      // Shows that the unwritten key still counts in equality: commander ids 2, 3 read back as a
      // default id, which must not equal the original.
      EXPECT_FALSE(*back == *c.id);
    }

    EXPECT_FALSE(*c.id == *c.neighbour);
    // Asked from both sides, so that equality stays symmetric. The city cell row uses swapped
    // coordinates, 7x3x4 against 7x4x3, to catch a comparison that ignores position.
    EXPECT_FALSE(*c.neighbour == *c.id);
    EXPECT_EQ(c.id->ToString(), c.text);
    EXPECT_EQ(c.id->IsUnknown(), c.unknown);
    EXPECT_EQ(c.id->GetAffectedType(), c.affected);
    EXPECT_EQ(capture.Count(), 0u);
  }
}

TEST_P(ModelIds, IdsOfDifferentKindsWithTheSameKeyAreUnequal) {
  const std::shared_ptr<ModelId> city = std::make_shared<CityModelId>(5);
  const std::shared_ptr<ModelId> fog = std::make_shared<CityFogModelId>(5);
  const std::shared_ptr<ModelId> combat = std::make_shared<CombatModelId>(5);
  // All three hold the single number 5, so just the class can tell them apart.
  EXPECT_FALSE(*city == *fog);
  EXPECT_FALSE(*fog == *combat);
  EXPECT_FALSE(Wire::NullSafeEquals(fog, combat));
  EXPECT_TRUE(*city == *Read(R"({"_t":"CityModelId","id":5})"));
  // The hint says CityModelId while the key is spelled as the fog id spells it. The hint alone
  // picks the class, so the result is no fog id.
  EXPECT_FALSE(*fog == *Read(R"({"_t":"CityModelId","cityId":5})"));
}

TEST_P(ModelIds, AnIdReadLaterFindsTheEntryStoredUnderAnEqualId) {
  // Past the size where the map starts hashing its keys.
  Wire::OrderedDictionary<std::shared_ptr<ModelId>, int> models;
  // The size is taken before the insertion, so each id maps to its row index, 0 to 19.
  for (const auto& c : IdCases()) models.Set(c.id, static_cast<int>(models.size()));
  // A full count also proves that no two rows are equal, since equal ids would share one entry.
  ASSERT_EQ(models.size(), 20u);
  // The key is a newly read object, so a map comparing pointers would find nothing. Find returns a
  // pointer to the stored value, here the row index 3.
  const auto* found = models.Find(Read(R"({"_t":"CityCellModelId","cityId":7,"x":3,"y":4})"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, 3);
  EXPECT_EQ(models.Find(Read(R"({"_t":"CityCellModelId","cityId":7,"x":3,"y":5})")), nullptr);
  // The number 7 occurs in the building and cell rows, but the fog row holds 5, so the id class
  // must take part in the lookup.
  EXPECT_EQ(models.Find(std::make_shared<CityFogModelId>(7)), nullptr);
}

// An unknown hint, a missing hint and a hint in the wrong letter case each give null and one
// error. The missing hint leaves the name at the end of the message empty.
TEST_P(ModelIds, TheFamilyReaderGivesNothingForWhatIsNotAnId) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"_t":"NoSuchModelId","id":1})", "Unknown type hint NoSuchModelId"},
      {R"({"id":1})", "Unknown type hint "},
      {R"({"_t":"citymodelid","id":1})", "Unknown type hint citymodelid"},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture capture;
    EXPECT_EQ(Read(c.json), nullptr) << c.json;
    // Compares the complete list, so a second error for the same input would fail too.
    EXPECT_EQ(capture.Texts(platform::LogType::Error), std::vector<std::string>{c.error}) << c.json;
  }
  EXPECT_EQ(ModelId::DeserializeJson(nullptr), nullptr);
}

// A DefaultModelId is unknown when its type or its id is absent or empty. An army id is unknown at
// 0, while -1 counts as known.
TEST_P(ModelIds, UnknownIds) {
  struct Case {
    std::shared_ptr<ModelId> id;
    bool unknown;
  };
  const Case cases[] = {
      {Make<DefaultModelId>("CityModel", ""), true},
      {Make<DefaultModelId>(std::nullopt, "x"), true},
      {Make<DefaultModelId>("CityModel", std::nullopt), true},
      {Make<DefaultModelId>("", "x"), true},
      {Make<DefaultModelId>("CityModel", "Error1"), false},
      {Make<CombatEntityArmyId>(0), true},
      {Make<CombatEntityArmyId>(-1), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.id->IsUnknown(), c.unknown) << c.id->Serialize();
  // The constructor keeps a negative number as given; it is neither clamped nor turned into 0.
  EXPECT_EQ(CombatEntityArmyId(-1).armyId, -1);
}

TEST_P(ModelIds, PositionsInsideIdsSurviveTheirZeroAndAbsentForms) {
  auto atOrigin = With<ObstacleModelId>([](auto& i) { i.cityId = 5, i.position = MapPosition::Create(0, 0); });
  // Zero coordinates are left out, yet the position object itself is still written. Without the
  // empty braces the origin would read back as no position.
  EXPECT_EQ(Printed(atOrigin->SerializeJson()), Printed(R"({"_t":"ObstacleModelId","cityId":5,"position":{}})"));
  auto back = std::dynamic_pointer_cast<ObstacleModelId>(Read(atOrigin->Serialize()));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->position, nullptr);
  EXPECT_EQ(*back->position, MapPosition(0, 0));
  EXPECT_TRUE(*back == *atOrigin);

  auto nowhere = With<ObstacleModelId>([](auto& i) { i.cityId = 5; });
  EXPECT_EQ(Printed(nowhere->SerializeJson()), Printed(R"({"_t":"ObstacleModelId","cityId":5})"));
  auto nowhereBack = std::dynamic_pointer_cast<ObstacleModelId>(Read(nowhere->Serialize()));
  // A missing key stays a null position and is not filled in with (0, 0), so this id differs from
  // the one at the origin.
  EXPECT_EQ(nowhereBack->position, nullptr);
  EXPECT_FALSE(*nowhereBack == *atOrigin);
}

// A group's string id is x, y and attitude joined by dots, so (4, 7) with Enemy gives "4.7.Enemy".
// Without a position it is empty, whatever the attitude. An army gives its bare number, sign
// included, unlike its ToString, which adds a prefix.
TEST_P(ModelIds, CombatEntityStringIds) {
  struct Case {
    std::shared_ptr<CombatEntityId> id;
    const char* stringId;
  };
  auto group = [](AttitudeKind attitude, std::shared_ptr<MapPosition> pos) {
    auto id = std::make_shared<CombatEntityGroupId>();
    id->attitude = attitude;
    id->pos = std::move(pos);
    return id;
  };
  const Case cases[] = {
      {group(AttitudeKind::Enemy, MapPosition::Create(4, 7)), "4.7.Enemy"},
      {group(AttitudeKind::None, MapPosition::Create(-1, 0)), "-1.0.None"},
      {group(AttitudeKind::Mixed, nullptr), ""},
      {std::make_shared<CombatEntityArmyId>(-12), "-12"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.id->GetStringId(), c.stringId) << c.id->Serialize();
  // Attitude None is not written.
  EXPECT_EQ(Printed(group(AttitudeKind::None, MapPosition::Create(1, 1))->SerializeJson()),
            Printed(R"({"_t":"CombatEntityGroupId","pos":{"x":1,"y":1}})"));
}

TEST_P(ModelIds, ABadAttitudeIsLoggedAndReadsAsNone) {
  testing_support::LogCapture capture;
  auto id = std::dynamic_pointer_cast<CombatEntityGroupId>(
      Read(R"({"_t":"CombatEntityGroupId","attitude":"Hostile","pos":{"x":2}})"));
  ASSERT_NE(id, nullptr);
  // The unreadable name costs just this one field: the id is still made and its position is read
  // as usual.
  EXPECT_EQ(id->attitude, AttitudeKind::None);
  ASSERT_NE(id->pos, nullptr);
  EXPECT_EQ(id->pos->x, 2);
  // Must stop on a mismatch, since the next line indexes the list.
  ASSERT_EQ(capture.Texts(platform::LogType::Error).size(), 1u);
  // Searching backwards from index 0 can match at the start alone, so this tests the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(capture.Texts(platform::LogType::Error)[0].rfind("Enum parse error ", 0), 0u);
}

// Without this the TEST_P bodies above would have no parameters to run with. Each body runs once
// per entry of WireForms, labelled by FormName.
INSTANTIATE_TEST_SUITE_P(Forms, ModelIds, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

// The decode router takes JSON text, objects and values.
TEST(ModelIdDecodeRouter, DecodesIdsFromTextObjectsAndValues) {
  // No fixture here, so the test has to register the decoders before its first call.
  Engine::RegisterAllDecoders();
  testing_support::LogCapture capture;
  auto fromText = ModelId::decodeRouter.Deserialize(std::string_view(R"({"_t":"ChatModelId","chatId":4})"));
  ASSERT_NE(fromText, nullptr);
  EXPECT_TRUE(*fromText == ChatModelId(4));

  auto holder = wire_test::JsonForm(R"({"id": {"_t":"PlayerModelId","id":8}, "name": "x"})");
  auto fromValue = ModelId::decodeRouter.Deserialize(holder->Get("id"));
  ASSERT_NE(fromValue, nullptr);
  EXPECT_TRUE(*fromValue == PlayerModelId(8));
  // Checked before the failing calls, because the first of them logs.
  EXPECT_EQ(capture.Count(), 0u);

  EXPECT_EQ(ModelId::decodeRouter.Deserialize(holder->Get("name")), nullptr);
  EXPECT_TRUE(capture.Contains("DecodeRouter<ModelId>.Deserialize: not ITovObject, but String"));
  // Text that does not parse gives null and throws nothing.
  EXPECT_EQ(ModelId::decodeRouter.Deserialize(std::string_view("{not json")), nullptr);
}

}  // namespace
