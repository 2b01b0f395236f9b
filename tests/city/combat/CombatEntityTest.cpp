// The combat entities of a city (armies and groups) with their parts, their order maps, the changed-cells
// record of a combat delta, their equality and the channel they announce on, over every wire form.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/models/CombatEntity.h"
#include "foundation/wire/DataErrors.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "platform/core/Time.h"
#include "tests/data/ModelChannels.h"
#include "tests/data/ModelFormTest.h"
#include "tests/data/WireForms.h"

namespace {

using model_test::ChannelLog;
using wire_test::Printed;

// An own army at (2, 3) on its way east, one step done, with its order listed twice: as received under
// "orders" and in the map's own form under "_orders".
constexpr const char* kArmy =
    R"({"_t":"CombatEntityArmy","aggression":"AGGRESSIVE","range":"NEAR","maxAttackDistance":2,)"
    R"("position":{"x":2,"y":3},"presentation":{"name":"Black Wolf Riders","icon":"Knights"},)"
    R"("attitude":"Owner","unitsContainer":{"units":{"knight":{"unitId":"knight","count":30},)"
    R"("HERO":{"unitId":"HERO","count":1}}},)"
    R"("orders":[{"id":{"_t":"CombatEntityArmyId","armyId":7},"order":{"id":{"_t":"CombatEntityArmyId","armyId":7},)"
    R"("movementSpeed":3,"remainingStepTime":2,"totalTime":8,"currentStep":1,)"
    R"("warTarget":{"position":{"x":5,"y":3},"name":"Archers"},)"
    R"("path":{"steps":[{"position":{"x":1,"y":3},"moveFactor":1},{"position":{"x":2,"y":3},"moveFactor":1},)"
    R"({"position":{"x":3,"y":3},"moveFactor":1}]}}}],)"
    R"("modelId":{"_t":"CombatEntityArmyId","armyId":7},"formationId":"wedge"})";

// A group of two allied armies at (4, 4): the first walks, the second attacks.
constexpr const char* kGroup =
    R"({"_t":"CombatEntityGroup","armyCount":2,"playerCount":1,)"
    R"("ids":[{"_t":"CombatEntityArmyId","armyId":11},{"_t":"CombatEntityArmyId","armyId":12}],)"
    R"("ownerNames":["Ann"],"position":{"x":4,"y":4},"presentation":{"name":"Allies"},"attitude":"Ally",)"
    R"("orders":[{"id":{"_t":"CombatEntityArmyId","armyId":11},"order":{"currentStep":0,)"
    R"("path":{"steps":[{"position":{"x":4,"y":4}},{"position":{"x":4,"y":5}}]}}},)"
    R"({"id":{"_t":"CombatEntityArmyId","armyId":12},"order":{"orderType":"ATTACK","warTarget":{"name":"Keep"}}}],)"
    R"("modelId":{"_t":"CombatEntityGroupId","attitude":"Ally","pos":{"x":4,"y":4}}})";

// The member name an army's order has in the "_orders" map: the JSON text of its id. Used as a
// JSON key it has to be quoted and escaped again, which the tests do through JsonValue.
std::string OrdersMember(std::int64_t armyId) {
  return CombatEntityArmyId(static_cast<std::int32_t>(armyId)).Serialize();
}

// Runs each test once per wire form, with a fake wall clock in place throughout so that no figure
// depends on the machine's time.
class CombatEntities : public model_test::ModelFormTest {
 protected:
  void SetUp() override {
    ModelFormTest::SetUp();
    platform::Time::SetFakeWallClock(1704067200000);
  }
  void TearDown() override {
    // The fake clock is set through a static call and would outlast this test, so it is given back
    // here, before the base fixture is torn down.
    platform::Time::UseSystemWallClock();
    ModelFormTest::TearDown();
  }
};

// Reads the full army and checks each derived answer against the JSON above. The list under
// "orders" is the source, and the map, the path and the war targets must all come from its one
// entry.
TEST_P(CombatEntities, AnArmyReadsEveryFieldAndBuildsItsOrderMapFromTheOrders) {
  auto army = Decode<CombatEntityArmy>(kArmy);
  // Ends the test if a part is missing, since the checks below go through these pointers.
  ASSERT_TRUE(army && army->presentation && army->unitsContainer && army->orders);
  EXPECT_EQ(army->aggression, "AGGRESSIVE");
  EXPECT_EQ(army->maxAttackDistance, 2);
  EXPECT_EQ(army->attitude, AttitudeKind::Owner);
  EXPECT_EQ(army->formationId(), "wedge");
  ASSERT_TRUE(army->FormationModelId());
  EXPECT_EQ(*army->FormationModelId(), FormationModelId("wedge"));
  EXPECT_EQ(army->ToString(), "CombatEntityArmy[at [2, 3]]");

  ASSERT_EQ(army->_orders->size(), 1u);
  EXPECT_TRUE(army->ContainsOrder());
  auto order = army->GetOrder();
  ASSERT_TRUE(order);
  EXPECT_EQ(order, army->orders->at(0)->order) << "the map holds the very order received";
  EXPECT_TRUE(army->IsMoving());
  // The order gives no orderType, yet it counts as an attack with its war target present.
  EXPECT_TRUE(army->IsAttacking());
  EXPECT_EQ(army->GetOrders(), std::vector<std::shared_ptr<ArmyOrderModel>>{order});
  ASSERT_EQ(army->GetWarTargets()->size(), 1u);
  EXPECT_EQ(army->GetWarTargets()->at(0), order->warTarget);
  // From the army at (2, 3) to the target at (5, 3) the distance is 5 - 2 = 3.
  EXPECT_EQ(army->WarDistance(), 3);
  EXPECT_NEAR(army->StepTimeLeft(), 2, 1e-3);
  EXPECT_EQ(army->OrderTotalTimeLeftSeconds(), 8);
  EXPECT_NEAR(army->MovementProgress(), 1.0f / 3, 1e-3);
  EXPECT_EQ(army->GetPath(), order->path->steps);
  // Three steps with currentStep at 1 leave two: the one the army stands on, (2, 3), and the one
  // ahead, (3, 3).
  EXPECT_EQ(army->GetRemainingPath()->size(), 2u);

  // 30 knights and the one hero make 31, so the hero counts as a troop.
  EXPECT_EQ(army->TotalTroops(), 31);
  EXPECT_EQ(army->GetUnitCountById("knight"), 30);
  // A unit the army does not have counts as 0 and is no error.
  EXPECT_EQ(army->GetUnitCountById("archer"), 0);
  EXPECT_EQ(army->GetIcon(), "Knights");
}

// Writes the army, reads the text back and writes it again. The second text must equal the first,
// so nothing is lost or added by a round trip.
TEST_P(CombatEntities, AnArmyWrittenPrintedParsedAndReadKeepsItsOrders) {
  auto army = Decode<CombatEntityArmy>(kArmy);
  auto json = army->SerializeJson();
  // The order map travels under the army id's JSON text; "formationId" comes last.
  auto map = json->GetObject("_orders");
  ASSERT_TRUE(map);
  EXPECT_TRUE(map->ContainsKey(OrdersMember(7)));
  EXPECT_EQ(json->GetKeys().back(), "formationId");

  auto again = Decode<CombatEntityArmy>(army->Serialize());
  ASSERT_TRUE(again && again->GetOrder());
  // Compared as text, because the order read back is another object and orders are equal by
  // identity only.
  EXPECT_EQ(again->GetOrder()->Serialize(), army->GetOrder()->Serialize());
  EXPECT_EQ(again->Serialize(), army->Serialize());
}

// Three readings in turn: a filled "_orders" beside an empty "orders", a list with incomplete and
// repeated entries, and an entity with neither.
TEST_P(CombatEntities, OnlyTheReceivedOrdersMakeTheMap) {
  // "_orders" alone is superseded.
  auto stale = Decode<CombatEntityArmy>(
      R"({"_t":"CombatEntityArmy","orders":[],"_orders":{)" + Engine::JsonValue::Of(OrdersMember(7))->ToString() +
      R"(:{"path":{"steps":[{},{}]},"warTarget":{}}},"modelId":{"_t":"CombatEntityArmyId","armyId":7}})");
  ASSERT_TRUE(stale);
  // The path and war target given under "_orders" are discarded in favour of the empty list, so
  // all the answers below are those of an army without orders.
  EXPECT_TRUE(stale->_orders->empty());
  EXPECT_FALSE(stale->IsMoving());
  EXPECT_FALSE(stale->IsAttacking());
  EXPECT_FALSE(stale->ContainsOrder());
  EXPECT_FALSE(stale->GetOrder());
  // Without a war target the distance is the largest 32-bit value and not 0, so it cannot be
  // mistaken for a target on the army's own cell.
  EXPECT_EQ(stale->WarDistance(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(stale->StepTimeLeftSeconds(), 0);
  EXPECT_FALSE(stale->GetPath());

  // Entries without an id or an order are skipped; the same army twice keeps the later order.
  auto army = Decode<CombatEntityArmy>(
      R"({"_t":"CombatEntityArmy","orders":[{"order":{"orderType":"EXIT"}},{"id":{"_t":"CombatEntityArmyId","armyId":3}},)"
      R"({"id":{"_t":"CombatEntityArmyId","armyId":3},"order":{"orderType":"ADVANCE"}},)"
      R"({"id":{"_t":"CombatEntityArmyId","armyId":4},"order":{"orderType":"ROBBERY"}},)"
      R"({"id":{"_t":"CombatEntityArmyId","armyId":3},"order":{"orderType":"ATTACK"}}],)"
      R"("modelId":{"_t":"CombatEntityArmyId","armyId":3}})");
  // Five entries leave two: the first has no id, the second has no order, and the third and fifth
  // are both for army 3, which leaves army 3 and army 4.
  ASSERT_EQ(army->_orders->size(), 2u);
  // The later order takes the place of the earlier one: army 3 is still first in the list, now
  // with ATTACK in place of ADVANCE.
  EXPECT_EQ(army->GetOrders().at(0)->orderType, ArmyOrderType::ATTACK);
  // GetOrder picks the entry for the army's own modelId, here 3, and so passes over army 4's
  // ROBBERY.
  EXPECT_EQ(army->GetOrder()->orderType, ArmyOrderType::ATTACK);

  // An entity read from nothing has an empty map, written as {}.
  auto bare = Decode<CombatEntityArmy>(R"({"_t":"CombatEntityArmy"})");
  ASSERT_TRUE(bare && bare->_orders);
  // The list of war targets itself exists and is empty, so callers may ask for its size without a
  // check.
  EXPECT_FALSE(bare->GetWarTargets()->size());
  EXPECT_EQ(bare->TotalTroops(), 0);
  EXPECT_FALSE(bare->GetIcon());
}

// No single member both walks and attacks: 11 has the path and 12 the war target. The group still
// answers yes to both, because it asks across all its orders.
TEST_P(CombatEntities, AGroupMovesAndAttacksThroughAnyMember) {
  auto group = Decode<CombatEntityGroup>(kGroup);
  ASSERT_TRUE(group && group->ids);
  EXPECT_EQ(group->ids->at(1)->armyId, 12);
  EXPECT_EQ(*group->ownerNames, std::vector<Wire::Text>{"Ann"});
  EXPECT_EQ(group->_orders->size(), 2u);
  EXPECT_TRUE(group->IsMoving());
  EXPECT_TRUE(group->IsAttacking());
  EXPECT_FALSE(group->ContainsOrder()) << "a group's own id names no army";
  // One target from two orders, as army 11 has none and adds no empty entry.
  EXPECT_EQ(group->GetWarTargets()->size(), 1u);
  EXPECT_EQ(group->ToString(), "CombatEntityGroup[at [4, 4]]");

  // Member moves never reach the wire.
  EXPECT_FALSE(group->GetMovementTuples());
  // The movement list is null on a group just read. After this call and the one below it exists,
  // and later clearing leaves it empty and not null.
  group->ClearMovements();
  group->AddMovementTuple({MapPosition::Create(4, 4), MapPosition::Create(4, 5)});
  ASSERT_TRUE(group->GetMovementTuples());
  EXPECT_EQ(*group->GetMovementTuples()->at(0).second, MapPosition(4, 5));
  // The group now holds a movement. Reading its text back gives none, so the movement stayed out
  // of what was written.
  auto again = Decode<CombatEntityGroup>(group->Serialize());
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->GetMovementTuples());
  EXPECT_EQ(again->Serialize(), group->Serialize());
  group->ClearMovements();
  EXPECT_TRUE(group->GetMovementTuples()->empty());
}

// Readers give an absent text the empty text, which is written; absent texts of an entity made here,
// 0 and None are left out.
TEST_P(CombatEntities, ZeroNoneAndAbsentTextsAreLeftOut) {
  // One entity to read, the attitude it must end up with, whether reading it logs a parse error,
  // and the exact text it must be written as.
  struct Case {
    const char* json;
    AttitudeKind attitude;
    // An empty attitude is None without a word, while "enemy" is None with an error, since the
    // names are matched with their case.
    bool logged;
    const char* written;
  };
  const Case cases[] = {
      {R"({"_t":"CombatEntityArmy","attitude":"","maxAttackDistance":0,"presentation":{}})", AttitudeKind::None,
       false,
       R"({"_t":"CombatEntityArmy","presentation":{},"_orders":{}})"},
      {R"({"_t":"CombatEntityArmy","attitude":"enemy","aggression":"A","range":"B","formationId":"C"})",
       AttitudeKind::None, true,
       R"({"_t":"CombatEntityArmy","aggression":"A","range":"B","_orders":{},"formationId":"C"})"},
      {R"({"_t":"CombatEntityGroup","attitude":"Mixed","unitsContainer":{}})", AttitudeKind::Mixed, false,
       R"({"_t":"CombatEntityGroup","attitude":"Mixed","unitsContainer":{},"_orders":{}})"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that an error logged by one is not taken for an error of the
    // next.
    testing_support::LogCapture attitudeLog;
    // Read through the base type, so "_t" decides whether an army or a group is made.
    auto entity = CombatEntity::DeserializeJson(Read(c.json));
    ASSERT_TRUE(entity) << c.json;
    EXPECT_EQ(entity->attitude, c.attitude) << c.json;
    EXPECT_EQ(attitudeLog.Contains("Enum parse error "), c.logged) << c.json;
    EXPECT_EQ(entity->Serialize(), Printed(c.written)) << c.json;
  }
  CombatEntityArmy made;
  EXPECT_EQ(made.Serialize(), Printed(R"({"_t":"CombatEntityArmy","_orders":{}})"));
  // Setting no formation still gives a FormationModelId object, and it is the name inside it that
  // is absent.
  made.SetFormationId(std::nullopt);
  ASSERT_TRUE(made.FormationModelId());
  EXPECT_FALSE(made.FormationModelId()->name);
  EXPECT_EQ(CombatEntityPresentation().Serialize(), "{}");
}

// Tries a bare number, an empty object and the id of another kind of model. Each is well-formed
// JSON, but none is an army id, and the whole entity must be refused, not just the entry.
TEST_P(CombatEntities, AnOrdersNameThatIsNoArmyIdFailsTheEntity) {
  for (const std::string& name : {std::string("7"), std::string("{}"), CityModelId(1).Serialize()}) {
    // JsonValue quotes and escapes the name, so the document stays valid and the error comes from
    // the name's meaning and not from broken syntax.
    EXPECT_THROW(
        CombatEntity::DeserializeJson(Read(R"({"_t":"CombatEntityArmy","_orders":{)" +
                                           Engine::JsonValue::Of(name)->ToString() + R"(:{}}})")),
        Wire::DecodeError)
        << name;
  }
}

// The same text read twice gives equal content in separate objects. Entities and orders compare
// such objects as different, while presentations and ids compare by value.
TEST_P(CombatEntities, EntitiesReadApartAreNeverEqualTheirPresentationsAndOrderEntriesAreByValue) {
  auto army = Decode<CombatEntityArmy>(kArmy);
  auto twin = Decode<CombatEntityArmy>(kArmy);
  EXPECT_TRUE(*army == *army);
  EXPECT_FALSE(*army == *twin) << "their containers are distinct objects";
  EXPECT_FALSE(army->Equals(*Decode<CombatEntityGroup>(kGroup)));
  EXPECT_EQ(army->GetHashCode(), army->GetHashCode());
  EXPECT_NE(army->GetHashCode(), twin->GetHashCode());

  EXPECT_EQ(*army->presentation, *twin->presentation);
  EXPECT_EQ(army->presentation->GetHashCode(), twin->presentation->GetHashCode());
  EXPECT_FALSE(*army->presentation == CombatEntityPresentation());

  // Starts with equal ids and no orders, then sets the orders one at a time, so each comparison
  // differs from the last by one assignment.
  NewOrdersModel a, b;
  a.id = std::make_shared<CombatEntityArmyId>(7);
  b.id = std::make_shared<CombatEntityArmyId>(7);
  EXPECT_EQ(a, b);
  a.order = army->GetOrder();
  EXPECT_FALSE(a == b);
  // The twin's order has the same content as the first but is another object, which is enough to
  // make the entries unequal.
  b.order = twin->GetOrder();
  EXPECT_FALSE(a == b) << "orders by identity";
  b.order = a.order;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_EQ(a.Serialize(), Printed(R"({"id":{"_t":"CombatEntityArmyId","armyId":7},"order":)" +
                                   a.order->Serialize() + "}"));
}

// The three entries differ on purpose: one whose key matches its unitId, one archer stored under
// "odd", and one that is no object at all.
TEST_P(CombatEntities, TheUnitContainerCountsAndRemovesByKey) {
  auto container = CombatEntityUnitContainer::DeserializeJson(
      Read(R"({"units":{"knight":{"unitId":"knight","count":30},"odd":{"unitId":"archer","count":5},"gone":3}})"));
  ASSERT_TRUE(container && container->units);
  // 30 + 5 = 35: the total adds up the entries themselves, and the unreadable "gone" adds nothing.
  EXPECT_EQ(container->GetTotalTroops(), 35) << "whatever the keys";
  EXPECT_EQ(container->GetAmountByKey("odd"), 5);
  EXPECT_EQ(container->GetAmountByKey("archer"), 0);
  // The list still has a place for "gone", although it is left out of the written text below.
  EXPECT_EQ(container->GetList().size(), 3u);
  EXPECT_EQ(container->Serialize(), Printed(R"({"units":{"knight":{"unitId":"knight","count":30},)"
                                            R"("odd":{"unitId":"archer","count":5}}})"));
  // The unitId serves as the key and the count is ignored, so an entry of 1 knight removes all 30.
  // The archer is looked up under "archer", not found, and its 5 remain.
  container->Remove(ArmyUnitEntry("knight", 1));
  container->Remove(ArmyUnitEntry("archer", 5));  // stored under "odd"
  EXPECT_EQ(container->GetTotalTroops(), 5);

  // Without "units" the map stays null, and listing and counting must cope with that.
  auto mapless = CombatEntityUnitContainer::DeserializeJson(Read("{}"));
  EXPECT_FALSE(mapless->units);
  EXPECT_TRUE(mapless->GetList().empty());
  EXPECT_EQ(mapless->GetTotalTroops(), 0);
  EXPECT_EQ(mapless->Serialize(), "{}");
}

// Nothing here is read from a wire form, so this is a plain test that runs once.
TEST(CombatEntityPresentationTest, TheShortNameIsTheWordsInitials) {
  struct Case {
    Wire::Text name;
    const char* shortName;
  };
  const Case cases[] = {
      {"Black Wolf Riders", "BWR"}, {"Solo", "S"},   {"", ""},  {std::nullopt, ""},
      {"  Iron  Fist ", "IF"},     {"Élan vital", "Év"}, {"ümit", "ü"},
  };
  // Runs of blanks and blanks at the ends give no initials: "  Iron  Fist " is "IF". An initial is
  // a whole character, even if it takes several bytes as in "É", and keeps its case, so "ümit"
  // gives a small "ü".
  for (const Case& c : cases) {
    CombatEntityPresentation presentation;
    presentation.name = c.name;
    EXPECT_EQ(presentation.GetShortName(), c.shortName) << c.name.value_or("<none>");
  }
  CombatEntityPresentation presentation;
  presentation.name = "Black Wolf Riders";
  EXPECT_EQ(presentation.GetLessShortName(), AppService::GetShortEntityName("Black Wolf Riders"));
}

// Cells are named "x:y", negative numbers included. An element that is no combat entity becomes
// null in its place, so the list keeps its length.
TEST_P(CombatEntities, ChangedCellsListWhatStandsThereAndKeepWhatIsNoEntityAsEmpty) {
  auto changed = CombatEventEntityChanged::DeserializeJson(Read(
      std::string(R"({"entities":{"2:3":[)") + kArmy +
      R"(,{"_t":"PlayerModel","modelId":{"_t":"PlayerModelId","id":1}}],"-1:0":[]}})"));
  ASSERT_TRUE(changed && changed->entities);
  ASSERT_EQ(changed->entities->size(), 2u);
  // Found with a newly made position, so the cells are matched by their coordinates and not by
  // object. The result points at the stored list, which could itself be null, hence the double
  // check.
  const auto* at = changed->entities->Find(MapPosition::Create(2, 3));
  ASSERT_TRUE(at && *at);
  ASSERT_EQ((*at)->size(), 2u);
  EXPECT_EQ((*at)->at(0)->TypeName(), "CombatEntityArmy");
  EXPECT_EQ((*at)->at(1), nullptr);
  EXPECT_TRUE((*changed->entities->Find(MapPosition::Create(-1, 0)))->empty());
  EXPECT_EQ(*changed, *changed);
  EXPECT_FALSE(*changed == *CombatEventEntityChanged::DeserializeJson(Read(R"({"entities":{}})")));
  EXPECT_EQ(CombatEventEntityChanged(), CombatEventEntityChanged());
  // A name with another separator is no position, and it fails the whole record even though its
  // list is empty.
  EXPECT_THROW(CombatEventEntityChanged::DeserializeJson(Read(R"({"entities":{"2-3":[]}})")), Wire::DecodeError);
}

TEST_P(CombatEntities, BothKindsAnnounceOnTheEntityChannelWhenRegisteredOnTheirOwn) {
  // Made before the first registration so that it hears all of them. The entries begin with + for
  // added, ~ for changed and - for removed.
  ChannelLog<CombatEntity> channel;
  Decode<CombatEntityArmy>(kArmy)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  Decode<CombatEntityGroup>(kGroup)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // A second reading with the same id 7, so it is announced as a change of the known army and not
  // as a new one.
  Decode<CombatEntityArmy>(kArmy)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Fetched from the registry because the group was registered from a temporary and the test holds
  // no pointer to it.
  registry().GetFirst<CombatEntityGroup>()->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(channel.entries,
            (std::vector<std::string>{"+CombatEntityArmy[at [2, 3]]", "+CombatEntityGroup[at [4, 4]]",
                                      "~CombatEntityArmy[at [2, 3]]", "-CombatEntityGroup[at [4, 4]]"}));
  EXPECT_EQ(CombatEntityArmy().ToString(), "CombatEntityArmy[at ]");
}

// Records the cells asked for; has none.
class AskedCells : public ICityCellGrid {
 public:
  // Noting the question before answering null lets the test see which cell was wanted without
  // building any cells.
  CityCell* GetCell(std::int32_t x, std::int32_t y) const override {
    asked.emplace_back(x, y);
    return nullptr;
  }
  platform::Vector3 GetCellWorldPosition(const CityCell&) const override { return {}; }
  // Mutable because GetCell is const in the interface and still has to add to it.
  mutable std::vector<std::pair<std::int32_t, std::int32_t>> asked;
};

TEST_P(CombatEntities, TheMovementTargetIsTheShownCityCellOfTheStepBeingWalkedTo) {
  AskedCells grid;
  ICityCellGrid::SetCurrent(&grid);
  // The army is at step 1, (2, 3), and is walking to step 2, so (3, 3) is the cell asked for. The
  // result is null only because this grid has none.
  EXPECT_EQ(Decode<CombatEntityArmy>(kArmy)->MovementTargetCell(), nullptr);
  // Without an order there is no step to walk to, and the grid must not be asked at all. That is
  // why a single question is expected below.
  EXPECT_EQ(Decode<CombatEntityArmy>(R"({"_t":"CombatEntityArmy"})")->MovementTargetCell(), nullptr);
  EXPECT_EQ(grid.asked, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 3}}));
  // The current grid is a plain pointer to the local object above, so it must be cleared before
  // that object goes out of scope.
  ICityCellGrid::SetCurrent(nullptr);
}

// Gives the parameterised tests their wire forms, with the form's name in the test name so that a
// failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Forms, CombatEntities, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
