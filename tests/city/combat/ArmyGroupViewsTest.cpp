// Army views following their orders on the UTC clock (war events, the order box, path events, the seconds
// countdown, a step reached) and group views sending walkers for members that changed cells.

#include <string>
#include <vector>

#include "data/models/ArmyOrderType.h"
#include "platform/core/GameObject.h"
#include "tests/city/combat/CombatFixture.h"

namespace {

using combat_test::Army;
using combat_test::ArmyId;
using combat_test::Group;
using combat_test::Order;
using combat_test::TargetAt;

// Orders are handed to army and group views, and the tests check which events fire, what the model
// keeps and what the view shows. The army tests subscribe counters or lists to a registered view
// first, then set orders or step frames, and compare what was collected. The group tests go
// through the combat object instead: a record of changed cells replaces army views with a group,
// whose temporary walkers are followed until they are gone. Tests that measure time set the UTC
// clock before the army is registered.
class ArmyViews : public combat_test::CombatTest {};

struct WarCase {
  const char* name;
  std::vector<std::string> orders;  // handed to the army one after another; "" is no order
  // Totals over the whole sequence of orders, not per order.
  int started, changed, ended;
  bool box;               // the order box shows afterwards
  int lastTargetX;        // x of the one last war target, or -1 for none
};

class ArmyWar : public combat_test::CombatTest, public testing::WithParamInterface<WarCase> {};

TEST_P(ArmyWar, WarEventsFollowTheTargetObjectAndTheReach) {
  const WarCase& c = GetParam();
  Register(Army(1, 1, 1, AttitudeKind::Owner));
  auto* view = View(1)->GetEntityObject();
  ASSERT_NE(view, nullptr);
  int started = 0, changed = 0, ended = 0, orderEvents = 0;
  // The counters are attached after the army is registered, so they count only what the orders
  // below cause.
  view->onWarStarted.Subscribe(nullptr, [&](AbstractCombatEntity* const&) { ++started; });
  view->onWarTargetChanged.Subscribe(nullptr, [&](AbstractCombatEntity* const&) { ++changed; });
  view->onWarEnded.Subscribe(nullptr, [&](AbstractCombatEntity* const&) { ++ended; });
  view->onArmyOrderChanged.Subscribe(nullptr, [&](AbstractCombatEntity* const&) { ++orderEvents; });
  // An empty text becomes a null order, which takes the army's current order away.
  for (const std::string& json : c.orders) view->SetArmyOrder(ArmyId(1), json.empty() ? nullptr : Order(json));
  EXPECT_EQ(started, c.started) << c.name;
  EXPECT_EQ(changed, c.changed) << c.name;
  EXPECT_EQ(ended, c.ended) << c.name;
  // The order event comes once for every call, including a null order and one that changes nothing
  // about the war.
  EXPECT_EQ(orderEvents, static_cast<int>(c.orders.size())) << c.name;
  EXPECT_EQ(view->_actionContainer->activeSelf(), c.box) << c.name;
  if (c.lastTargetX < 0) {
    EXPECT_EQ(view->armyModel()->GetOrder(), nullptr) << c.name;
    // Taking an order away removes its entry; it does not stay in the map as null.
    EXPECT_EQ(view->armyModel()->_orders->size(), 0u) << c.name;
  } else {
    // The last target is remembered even when it is out of range and no war has started.
    ASSERT_EQ(view->lastWarTargets().size(), 1u) << c.name;
    EXPECT_EQ(view->lastWarTargets()[0]->position->x, c.lastTargetX) << c.name;
  }
}

// The army stands on (1, 1). A target on (2, 1) is within reach and starts the war, and another
// one on (2, 2) changes the target without a second start. (7, 7) is too far away, so no war event
// fires, yet the order box is shown. A null order ends a war only if one was running.
INSTANTIATE_TEST_SUITE_P(
    Table, ArmyWar,
    testing::Values(
        WarCase{"first target in range", {"{" + TargetAt(2, 1) + "}"}, 1, 0, 0, true, 2},
        WarCase{"new target object", {"{" + TargetAt(2, 1) + "}", "{" + TargetAt(2, 2) + "}"}, 1, 1, 0, true, 2},
        WarCase{"out of range", {"{" + TargetAt(7, 7) + "}"}, 0, 0, 0, true, 7},
        WarCase{"no order ends the war", {"{" + TargetAt(2, 1) + "}", ""}, 1, 0, 1, false, -1},
        WarCase{"no order without a war", {R"({"orderType":"MOVE"})", ""}, 0, 0, 0, false, -1}),
    [](const testing::TestParamInfo<WarCase>& info) {
      std::string name = info.param.name;
      // GoogleTest allows only letters, digits and underscores in these names, so the spaces are
      // replaced.
      for (char& ch : name) ch = ch == ' ' ? '_' : ch;
      return name;
    });

TEST_F(ArmyViews, ThePathEventComesOnceForAStepOrAPathChange) {
  Register(Army(1, 1, 1, AttitudeKind::Owner));
  auto* view = View(1)->GetEntityObject();
  int pathEvents = 0;
  view->onArmyOrderPathChanged.Subscribe(nullptr, [&](AbstractCombatEntity* const&) { ++pathEvents; });
  const std::string path = R"("path":{"steps":[{"position":{"x":1,"y":1},"moveFactor":1},)"
                           R"({"position":{"x":2,"y":1},"moveFactor":1}]})";
  auto first = Order(R"({"orderType":"ADVANCE","movementSpeed":2,"currentStep":0,)" + path + "}");
  view->SetArmyOrder(ArmyId(1), first);
  EXPECT_EQ(pathEvents, 1);  // from none
  EXPECT_TRUE(view->_actionContainer->activeSelf());
  EXPECT_EQ(view->_actionImage->sprite, AppService::Database()->GetSpriteCanvasSpace(std::string("selection_button_icon_advance")));

  auto sameStep = Order(R"({"orderType":"ADVANCE","currentStep":0})");
  // The very same path object is shared, so neither the path nor the step has changed and no event
  // may come.
  sameStep->path = first->path;
  view->SetArmyOrder(ArmyId(1), sameStep);
  EXPECT_EQ(pathEvents, 1);
  auto nextStep = Order(R"({"orderType":"ADVANCE","currentStep":1})");
  nextStep->path = first->path;
  view->SetArmyOrder(ArmyId(1), nextStep);
  EXPECT_EQ(pathEvents, 2);
  // A new path and a new step: still one event.
  view->SetArmyOrder(ArmyId(1), Order(R"({"orderType":"ADVANCE","currentStep":0,)" + path + "}"));
  EXPECT_EQ(pathEvents, 3);
}

TEST_F(ArmyViews, TheOrderSecondsCountDownWholeSecondsOnTheUtcClock) {
  pump.SetUtc(testing_support::FramePump::kDefaultUtcMilliseconds);
  auto army = Army(1, 1, 1, AttitudeKind::Owner);
  // 12.2 s is rounded up, so the first number reported is 13.
  combat_test::GiveOrder(*army, 1, Order(R"({"orderType":"MOVE","totalTime":12.2})"));
  Register(army);
  auto* view = View(1)->GetEntityObject();
  std::vector<int> reported;
  view->onMovementTotalSecondsLeftChanged.Subscribe(
      nullptr, [&](AbstractCombatEntity* const&, const std::int32_t& seconds) { reported.push_back(seconds); });
  pump.SetDelta(0.1);
  // 150 frames of 0.1 s are 15 s, enough to get past the end. The list must hold 13 down to 0 once
  // each, so a value is reported only when it changes and nothing follows the 0.
  for (int frame = 0; frame < 150; ++frame) pump.Step();
  std::vector<int> expected;
  for (int s = 13; s >= 0; --s) expected.push_back(s);
  EXPECT_EQ(reported, expected);

  Register(Army(2, 4, 4, AttitudeKind::Owner));
  auto* idle = View(2)->GetEntityObject();
  std::vector<int> idleReports;
  idle->onMovementTotalSecondsLeftChanged.Subscribe(
      nullptr, [&](AbstractCombatEntity* const&, const std::int32_t& seconds) { idleReports.push_back(seconds); });
  pump.Step(10);
  // An army without an order reports 0 once, not on each of the ten frames.
  EXPECT_EQ(idleReports, std::vector<int>{0});
}

TEST_F(ArmyViews, AReachedStepRestartsTheStepCountdownFromTheTargetStep) {
  pump.SetUtc(testing_support::FramePump::kDefaultUtcMilliseconds);
  auto army = Army(1, 1, 1, AttitudeKind::Owner);
  combat_test::GiveOrder(*army, 1,
                         Order(R"({"orderType":"MOVE","movementSpeed":3,"remainingStepTime":1,"currentStep":0,)"
                               R"("path":{"steps":[{"position":{"x":1,"y":1},"moveFactor":1},)"
                               R"({"position":{"x":2,"y":1},"moveFactor":1},{"position":{"x":3,"y":1},"moveFactor":2}]}})"));
  Register(army);
  auto* view = View(1)->GetEntityObject();
  ASSERT_TRUE(view->IsMoving());
  // Standing on step 1, the army is heading for step 2, so that step's factor sets the time: 6 s,
  // where its own factor of 1 would give 3 s.
  view->SetStepAndResetMoveTime(1);
  EXPECT_EQ(view->armyModel()->GetOrder()->currentStep, 1);
  EXPECT_NEAR(view->StepTimeLeft(), 6.0f, 0.05f);  // move factor 2 x speed 3
  view->SetStepAndResetMoveTime(2);  // the last step: no longer moving, nothing to count
  EXPECT_FALSE(view->IsMoving());
  EXPECT_EQ(view->StepTimeLeft(), 0.0f);
}

// Enemies 11, 12 and 13 on their own cells; a group of the three forms on (3, 3).
struct GroupCase {
  const char* name;
  int thirdX, thirdY;   // where army 13 stood before
  std::size_t walkers;
  // Whether the group's own figure is visible before the walkers have arrived.
  bool figureWhileWalking;
};

class GroupWalkers : public combat_test::CombatTest, public testing::WithParamInterface<GroupCase> {};

TEST_P(GroupWalkers, MembersFromOtherCellsWalkIn) {
  const GroupCase& c = GetParam();
  Register(Army(11, 1, 1, AttitudeKind::Enemy));
  Register(Army(12, 1, 3, AttitudeKind::Enemy));
  Register(Army(13, c.thirdX, c.thirdY, AttitudeKind::Enemy));
  // Walks caused by the registration are finished first, so the walkers counted later belong to
  // the change below.
  SettleWalks();
  CombatEventEntityChanged record;
  record.entities = Wire::NewMap<std::shared_ptr<MapPosition>, Wire::List<std::shared_ptr<CombatEntity>>>();
  // Every call makes a new list, so no two cells of the record share one.
  auto empty = [] { return std::make_shared<std::vector<std::shared_ptr<CombatEntity>>>(); };
  // An empty list says that nothing stands on that cell any more, which takes the old army view
  // away.
  record.entities->Set(MapPosition::Create(1, 1), empty());
  record.entities->Set(MapPosition::Create(1, 3), empty());
  // If army 13 already stood on (3, 3), that cell is left out here, because it gets the group's
  // list further down.
  if (c.thirdX != 3 || c.thirdY != 3) record.entities->Set(MapPosition::Create(c.thirdX, c.thirdY), empty());
  auto list = empty();
  list->push_back(Group(3, 3, AttitudeKind::Enemy, {11, 12, 13}));
  record.entities->Set(MapPosition::Create(3, 3), list);
  combat->UpdateChangedCombatEntities(record);

  // Looking up a member's id now leads to the group that contains it, and the checks below expect
  // the same group for all three.
  auto* group = View(11) != nullptr ? View(11)->GetEntityGroup() : nullptr;
  ASSERT_NE(group, nullptr) << c.name;
  EXPECT_EQ(View(12), group);
  EXPECT_EQ(View(13), group);
  EXPECT_EQ(group->_banner->_textCount->text, "3");
  EXPECT_TRUE(group->_banner->_renderer->activeSelf());
  // Walkers are children of the group's object, and the argument makes inactive ones count too.
  auto walkers = [&] { return group->gameObject()->GetComponentsInChildren<TemporaryCombatEntity>(true).size(); };
  EXPECT_EQ(walkers(), c.walkers) << c.name;
  EXPECT_EQ(group->IsFigureShown(), c.figureWhileWalking) << c.name;
  // The armies' own views are gone: the group shows them now.
  EXPECT_EQ(Cell(1, 1)->CountCombatEntities(), 0);
  EXPECT_EQ(Cell(3, 3)->CountCombatEntities(), 1);
  // The limit of 600 frames keeps a walker that never arrives from hanging the test; the next
  // check then fails.
  for (int frame = 0; frame < 600 && walkers() > 0; ++frame) pump.Step();
  EXPECT_EQ(walkers(), 0u) << c.name;
  EXPECT_TRUE(group->IsFigureShown()) << c.name;
}

// In the first case army 13 is already on (3, 3), so two walk in and the figure is shown from the
// start. In the second all three come from other cells, so the figure stays hidden until they
// arrive.
INSTANTIATE_TEST_SUITE_P(Table, GroupWalkers,
                         testing::Values(GroupCase{"two_of_three_arrive", 3, 3, 2, true},
                                         GroupCase{"three_of_three_arrive", 5, 5, 3, false}),
                         [](const testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST_F(ArmyViews, AGroupTakesOrdersOfItsMembersOnly) {
  Register(Group(2, 2, AttitudeKind::Enemy, {21, 22}));
  auto* group = View(21)->GetEntityGroup();
  ASSERT_NE(group, nullptr);
  group->SetArmyOrder(ArmyId(22), Order("{" + TargetAt(3, 3) + "}"));
  EXPECT_EQ(group->groupModel()->_orders->size(), 1u);
  EXPECT_EQ(group->CollectTargets().size(), 1u);
  // Army 99 is not a member, so its order is logged and dropped, and the one stored order stays.
  group->SetArmyOrder(ArmyId(99), Order("{}"));
  EXPECT_TRUE(log.Contains("Order for non-existent army id in group: "));
  EXPECT_EQ(group->groupModel()->_orders->size(), 1u);
  // A null order for a member removes that member's entry.
  group->SetArmyOrder(ArmyId(22), nullptr);
  EXPECT_EQ(group->groupModel()->_orders->size(), 0u);
  // Asked about army 21, the group answers yes because army 22 is in it as well.
  EXPECT_TRUE(group->ContainsOtherArmies(*ArmyId(21)));
}

}  // namespace
