// Combat in a city: the combat with its entities (silent parts), commander statistics, kill records and
// army records of combat reports, over every wire form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/wire/DataErrors.h"
#include "data/models/CombatModel.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "tests/data/ModelChannels.h"
#include "tests/data/ModelFormTest.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using model_test::ChannelLog;
using wire_test::Printed;

// The value stored under the key, or an empty one.
template <class Map, class Key>
auto At(const Map& map, const Key& key) {
  // Find gives a pointer, null for an unknown key. The result is a copy without const or
  // reference, so a missing key and a stored null pointer look alike to the caller; use Contains
  // where the difference matters.
  const auto* value = map->Find(key);
  return value ? *value : typename std::remove_cvref_t<decltype(*value)>{};
}

// The middle element is a valid model but no combat entity, and the orders hold one filled and one
// empty list, so both the replaced element and the empty list can be followed through reading and
// writing.
constexpr const char* kCombat =
    R"({"_t":"CombatModel","entities":[)"
    R"({"_t":"CombatEntityArmy","modelId":{"_t":"CombatEntityArmyId","armyId":5}},)"
    R"({"_t":"PlayerModel","modelId":{"_t":"PlayerModelId","id":1}},)"
    R"({"_t":"CombatEntityGroup","modelId":{"_t":"CombatEntityGroupId","attitude":"Enemy","pos":{"x":4,"y":7}}}],)"
    R"("orders":{"5":["move","attack"],"6":[]},"modelId":{"_t":"CombatModelId","cityId":42}})";

class Combat : public model_test::ModelFormTest {};

TEST_P(Combat, EntitiesKeepTheirClassesAndWhatIsNoEntityStaysAnEmptyElement) {
  auto combat = Decode<CombatModel>(kCombat);
  ASSERT_TRUE(combat && combat->entities && combat->orders);
  ASSERT_EQ(combat->entities->size(), 3u);
  EXPECT_EQ(combat->entities->at(0)->TypeName(), "CombatEntityArmy");
  // The player is dropped but its place is kept, so the group stays at index 2 and does not move
  // up to 1.
  EXPECT_EQ(combat->entities->at(1), nullptr);
  EXPECT_EQ(combat->entities->at(2)->TypeName(), "CombatEntityGroup");
  ASSERT_TRUE(At(combat->orders, "5"));
  EXPECT_EQ(*At(combat->orders, "5"), (std::vector<Wire::Text>{"move", "attack"}));
  EXPECT_EQ(combat->ToString(), "CombatModel[42]");
  // The text differs from the source in two ways: the player has become null, and both entities
  // write an empty "_orders" they did not read, because their readers make that map in any case.
  EXPECT_EQ(combat->Serialize(),
            Printed(R"({"_t":"CombatModel","entities":[)"
                    R"({"_t":"CombatEntityArmy","_orders":{},)"
                    R"("modelId":{"_t":"CombatEntityArmyId","armyId":5}},null,)"
                    R"({"_t":"CombatEntityGroup","_orders":{},"modelId":{"_t":"CombatEntityGroupId","attitude":"Enemy",)"
                    R"("pos":{"x":4,"y":7}}}],"orders":{"5":["move","attack"],"6":[]},)"
                    R"("modelId":{"_t":"CombatModelId","cityId":42}})"));
}

TEST_P(Combat, AnOrdersMemberThatIsNoArrayFailsTheWholeCombat) {
  // One well-formed member does not save the rest: the bad "6" makes the read throw, and no combat
  // with half its orders comes back.
  EXPECT_THROW(CombatModel::DeserializeJson(Read(R"({"orders":{"5":["move"],"6":"attack"}})")), Wire::DecodeError);
  EXPECT_THROW(CombatModel::DeserializeJson(Read(R"({"orders":{"5":{}}})")), Wire::DecodeError);
  // A null source is no error: it gives a null combat.
  EXPECT_EQ(CombatModel::DeserializeJson(nullptr), nullptr);
}

TEST_P(Combat, TheEntitiesAreRegisteredAndRemovedWithTheCombatWithoutEventsOfTheirOwn) {
  ChannelLog<CombatModel> combats;
  ChannelLog<CombatEntity> entities;
  auto combat = Decode<CombatModel>(kCombat);
  combat->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The id is built anew, so the registry finds the army by the value of its id and not by the id
  // object.
  EXPECT_EQ(registry().Get<CombatEntityArmy>(std::make_shared<CombatEntityArmyId>(5)), combat->entities->at(0));
  EXPECT_EQ(registry().GetFirst<CombatEntityGroup>(), combat->entities->at(2));
  // The combat, the army and the group make three; the null element between them adds nothing and
  // must not break the registration.
  EXPECT_EQ(registry().GetModelCount(), 3);

  // The content is the same as before, yet this counts as a change because the lists are different
  // objects.
  Decode<CombatModel>(kCombat)->RegisterModel(ModelRegisterKind::ReceivedFromServer);  // new lists: a change
  // The combat is fetched from the registry by its id, since a second instance has been registered
  // since the local one. Removing it takes its entities along, and the count falls from 3 to 0.
  registry().Get<CombatModel>(combat->modelId)->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(registry().GetModelCount(), 0);
  EXPECT_EQ(combats.entries,
            (std::vector<std::string>{"+CombatModel[42]", "~CombatModel[42]", "-CombatModel[42]"}));
  // Code that wants to follow entities has to listen to the combat, as nothing was announced for
  // the entities while they were added, replaced and removed.
  EXPECT_TRUE(entities.entries.empty());
}

TEST_P(Combat, ACombatWithoutEntitiesRegistersOnlyItself) {
  auto listless = CombatModel::DeserializeJson(Read(R"({"modelId":{"_t":"CombatModelId","cityId":1}})"));
  // An absent list stays absent and an empty one stays empty. The two must remain distinct,
  // because the empty one is written back as "entities":[].
  EXPECT_FALSE(listless->entities);
  listless->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  auto empty = CombatModel::DeserializeJson(Read(R"({"entities":[],"modelId":{"_t":"CombatModelId","cityId":2}})"));
  ASSERT_TRUE(empty->entities);
  EXPECT_TRUE(empty->entities->empty());
  empty->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(registry().GetModelCount(), 2);
  EXPECT_EQ(empty->Serialize(), Printed(R"({"_t":"CombatModel","entities":[],"modelId":{"_t":"CombatModelId","cityId":2}})"));
}

TEST(CombatModelTest, TheTextNamesTheCityOnlyForACombatId) {
  CombatModel combat;
  EXPECT_EQ(combat.ToString(), "CombatModel[]");
  // The id carries the same number 42 but is of another class, so the brackets stay empty: the
  // class of the id decides, not its value.
  combat.modelId = std::make_shared<CityModelId>(42);
  EXPECT_EQ(combat.ToString(), "CombatModel[]");
  combat.modelId = std::make_shared<CombatModelId>(42);
  EXPECT_EQ(combat.ToString(), "CombatModel[42]");
}

TEST_P(Combat, CommanderStatisticsAlwaysHoldATroopsMap) {
  // Even an empty object yields a troops map, so readers of the statistics can go through it
  // without a null check. The price is a "troops" key in the output that the source did not have.
  auto empty = CombatStatsCommanderModel::DeserializeJson(Read("{}"));
  ASSERT_TRUE(empty && empty->troops);
  EXPECT_TRUE(empty->troops->empty());
  EXPECT_EQ(empty->Serialize(), Printed(R"({"_t":"CombatStatsCommanderModel","troops":{}})"));

  auto stats = Decode<CombatStatsCommanderModel>(
      R"({"_t":"CombatStatsCommanderModel","player":{"_t":"PlayerModel","name":"Ann"},"killed":12,)"
      R"("lost":4294967299,"troops":{"archer":{"killed":5,"lost":1},"odd":7},)"
      R"("modelId":{"_t":"CombatStatsCommanderModelId","cityId":7,"commanderId":12}})");
  ASSERT_TRUE(stats && stats->player);
  EXPECT_EQ(stats->player->name, "Ann");
  // 4294967299 is 2^32 + 3. The field keeps the low 32 bits, which leaves 3, and that is also what
  // is written back.
  EXPECT_EQ(stats->lost, 3);
  ASSERT_EQ(stats->troops->size(), 2u);
  EXPECT_EQ(At(stats->troops, "archer")->killed, 5);
  // The entry "odd" is a number and not an object: its key is kept with a null value. At gives
  // null for a missing key too, so Contains is needed to tell the cases apart.
  EXPECT_TRUE(stats->troops->Contains("odd"));
  EXPECT_EQ(At(stats->troops, "odd"), nullptr);
  EXPECT_EQ(stats->GetCityId(), 7);
  EXPECT_EQ(stats->GetCommanderId(), 12);
  EXPECT_EQ(stats->ToString(), "CombatStatsCommanderModel[7, 12]");
  // Its id has no writer of its own; the empty troop entry is left out.
  EXPECT_EQ(stats->Serialize(),
            Printed(R"({"_t":"CombatStatsCommanderModel","player":{"_t":"PlayerModel","name":"Ann"},"killed":12,)"
                    R"("lost":3,"troops":{"archer":{"killed":5,"lost":1}},)"
                    R"("modelId":{"_t":"CombatStatsCommanderModelId"}})"));
}

TEST(CombatModelTest, CommanderStatisticsWithoutTheirIdFallBackWhereTheRegistryLogsThem) {
  // This test stands outside the fixture and works on the shared registry, so it resets that state
  // itself, here and again at the end.
  The::ResetForTesting();
  testing_support::LogCapture log;
  CombatStatsCommanderModel stats;
  EXPECT_EQ(stats.ToString(), "CombatStatsCommanderModel[]");
  EXPECT_EQ(stats.GetCityId(), 0);
  EXPECT_EQ(stats.GetCommanderId(), 0);
  stats.modelId = std::make_shared<PlayerModelId>(5);
  // With an id of another class the text falls back to what that id shows, 5, while the commander
  // id still reads as 0.
  EXPECT_EQ(stats.ToString(), "CombatStatsCommanderModel[5]");
  EXPECT_EQ(stats.GetCommanderId(), 0);

  auto idless = std::make_shared<CombatStatsCommanderModel>();
  idless->ValidateOnLoad();
  idless->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_TRUE(log.Contains("CombatStatsCommanderModel[]: null modelId"));
  EXPECT_TRUE(log.Contains("modelId is null in CombatStatsCommanderModel[]"));
  // A missing id is logged but does not keep the model out: it is registered all the same.
  EXPECT_EQ(The::modelManager().GetModelCount(), 1);
  The::ResetForTesting();
}

TEST_P(Combat, KillRecordsReadTheAttitudeByExactNameAndSumTheirLosses) {
  struct Case {
    const char* att;
    AttitudeKind kind;
    bool logged;
  };
  // Matching is by exact case, so "enemy" gives None and a log entry. An empty text gives None
  // silently, and the digit text "4" is taken as the numeric value of Ally.
  for (const Case& c : {Case{"Enemy", AttitudeKind::Enemy, false}, Case{"enemy", AttitudeKind::None, true},
                        Case{"", AttitudeKind::None, false}, Case{"4", AttitudeKind::Ally, false}}) {
    // The capture is made anew for each case, so the message logged for "enemy" cannot be mistaken
    // for one from a later case.
    testing_support::LogCapture attLog;
    auto record = UnitsKilledModel::DeserializeJson(Read(std::string(R"({"att":")") + c.att + R"("})"));
    EXPECT_EQ(record->att, c.kind) << c.att;
    EXPECT_EQ(attLog.Contains("Enum parse error "), c.logged) << c.att;
  }

  auto record = UnitsKilledModel::DeserializeJson(
      Read(R"({"pos":{"x":2,"y":3},"att":"Owner","unitsLost":[{"unitId":"archer","count":3},{"unitId":"pike","count":4}]})"));
  ASSERT_TRUE(record && record->pos && record->unitsLost);
  EXPECT_EQ(*record->pos, MapPosition(2, 3));
  EXPECT_EQ(record->unitsLost->at(1)->unitId, "pike");
  // 3 archers and 4 pikes make 7. A record without a list, as below, sums to 0.
  EXPECT_EQ(record->TotalLostUnits(), 7);
  EXPECT_EQ(UnitsKilledModel::DeserializeJson(Read(R"({"att":"Owner"})"))->TotalLostUnits(), 0);
}

TEST_P(Combat, AnArmyRecordReadFromNothingWritesNothingBack) {
  auto record = ArmyRecordModel::DeserializeJson(Read("{}"));
  ASSERT_TRUE(record);
  // Unlike the models above, this record writes no "_t", and absent members leave no trace.
  EXPECT_EQ(record->Serialize(), "{}");

  const char* json =
      R"({"icon":"army_knights","name":"First","owner":{"_t":"PlayerModel","name":"Ann"},)"
      R"("troops":{"archer":{"key":"archer","avatar":2,"size":40,"damage":1.5,"lost":3}},)"
      R"("aggression":"AGGRESSIVE","attackRange":"NEAR","formation":"wedge","orderType":"ATTACK",)"
      R"("cityPosition":{"x":9,"y":1}})";
  auto full = ArmyRecordModel::DeserializeJson(Read(json));
  ASSERT_TRUE(full && full->troops && full->owner);
  EXPECT_FLOAT_EQ(At(full->troops, "archer")->damage, 1.5f);
  EXPECT_EQ(full->Serialize(), Printed(json));
  EXPECT_FALSE(*full == *ArmyRecordModel::DeserializeJson(Read(json)));  // the troops map by identity
}

INSTANTIATE_TEST_SUITE_P(Forms, Combat, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
