// The city's combat controller: the full resync, a delta's steps in their order, stale views of changed
// cells, members joining and leaving a group, unit counts and the kill feed.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "city/combat/ArmyComponents.h"
#include "data/models/CombatModel.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Graphic.h"
#include "presentation/widgets/UI_Text.h"
#include "tests/city/combat/CombatFixture.h"

namespace {

using combat_test::Army;
using combat_test::ArmyId;
using combat_test::Group;
using combat_test::Order;

using EntityList = Wire::List<std::shared_ptr<CombatEntity>>;

// Moves the entities into the shared list form that the wire models hold. Null elements are kept
// as they come, which the resync test needs for its nullptr entry.
EntityList List(std::vector<std::shared_ptr<CombatEntity>> entities) {
  return std::make_shared<std::vector<std::shared_ptr<CombatEntity>>>(std::move(entities));
}

std::shared_ptr<CombatModel> Combat(std::vector<std::shared_ptr<CombatEntity>> entities) {
  auto model = std::make_shared<CombatModel>();
  model->entities = List(std::move(entities));
  return model;
}

// Builders for the parts of a delta the tests share. Changed fills the changed cells alone and
// leaves the other parts of the delta as they were constructed, so a test adds just the steps it
// wants to run.
class CityCombatController : public combat_test::CombatTest {
 protected:
  // A delta whose changed cells are the given ones.
  static std::shared_ptr<CombatUpdateModel> Changed(std::vector<std::pair<std::shared_ptr<MapPosition>, EntityList>> cells) {
    auto delta = std::make_shared<CombatUpdateModel>();
    delta->changedCombatEntities = std::make_shared<CombatEventEntityChanged>();
    // The map has to be made first, since the loop below sets its cells through the pointer.
    delta->changedCombatEntities->entities = Wire::NewMap<std::shared_ptr<MapPosition>, EntityList>();
    for (auto& [position, list] : cells) delta->changedCombatEntities->entities->Set(position, list);
    return delta;
  }
  // One kill feed entry with a single loss of knights, so the figure a popup shows comes from
  // count alone: Killed(2, 2, Enemy, 3) is expected to read "-3".
  static std::shared_ptr<UnitsKilledModel> Killed(int x, int y, AttitudeKind attitude, int count) {
    auto entry = std::make_shared<UnitsKilledModel>();
    entry->pos = MapPosition::Create(x, y);
    entry->att = attitude;
    entry->unitsLost = std::make_shared<std::vector<std::shared_ptr<ArmyUnitEntry>>>();
    entry->unitsLost->push_back(std::make_shared<ArmyUnitEntry>(std::string("knight"), count));
    return entry;
  }
  // Reads the popups from the kill feed's own object tree on each call, so a popup stops being
  // counted once it has left that tree. Callers ask again after stepping frames instead of keeping
  // the returned pointers.
  std::vector<KillFeedRenderer*> Popups() const {
    return city->uiKillFeed->gameObject()->GetComponentsInChildren<KillFeedRenderer>(true);
  }
};

// Runs four resyncs one after another on the same controller: a full list, a list reduced to one
// army, the group coming back, and no model at all. Each stage starts from what the one before it
// left behind.
TEST_F(CityCombatController, TheResyncMakesViewsThenDropsUnlistedArmiesAndKeepsUnlistedGroupKeys) {
  auto group = Group(4, 4, AttitudeKind::Enemy, {5, 6});
  // The trailing nullptr must be logged and passed over without stopping the entities before it
  // from getting their views.
  combat->OnModelUpdated(Combat({Army(1, 1, 1, AttitudeKind::Owner), Army(2, 2, 1, AttitudeKind::Enemy), group, nullptr}));
  EXPECT_TRUE(log.Contains("CityCombat.OnModelUpdated: no modelId in "));
  ASSERT_NE(View(1), nullptr);
  ASSERT_NE(View(2), nullptr);
  AbstractCombatEntity* groupView = View(group->modelId);
  ASSERT_NE(groupView, nullptr);
  EXPECT_EQ(View(5), groupView);
  EXPECT_EQ(combat->getFirstCityCombatEntityObject(), View(1));
  // Five entries from three views: army 1, army 2, and the group under its own id, 5 and 6.
  EXPECT_EQ(combat->GetCombatEntityModels().size(), 5u);  // the group once per key
  EXPECT_EQ(combat->GetOwnedCombatEntities().size(), 1u);

  // Kept to show that a resync listing army 1 again reuses its view and does not build a second
  // one.
  AbstractCombatEntity* first = View(1);
  combat->OnModelUpdated(Combat({Army(1, 1, 1, AttitudeKind::Owner)}));
  EXPECT_EQ(View(1), first);
  EXPECT_EQ(View(2), nullptr);
  EXPECT_FALSE(combat->ContainsCombatEntity(ArmyId(2)));
  // Member keys go with the group's view, unlike the group's own key checked next. A lookup by
  // member id therefore finds nothing until the group is listed again.
  EXPECT_FALSE(combat->ContainsCombatEntity(ArmyId(5)));
  EXPECT_TRUE(combat->ContainsCombatEntity(group->modelId));  // the group key stays, its view does not
  EXPECT_EQ(View(group->modelId), nullptr);
  // Dropping the view must also take it off its cell, or the cell would go on counting a group
  // that is no longer shown.
  EXPECT_EQ(Cell(4, 4)->CountCombatEntities(), 0);

  // The group back under its old key gets a new view.
  combat->OnModelUpdated(Combat({Army(1, 1, 1, AttitudeKind::Owner), Group(4, 4, AttitudeKind::Enemy, {5, 6})}));
  ASSERT_NE(View(group->modelId), nullptr);
  EXPECT_EQ(View(6), View(group->modelId));

  combat->OnModelUpdated(nullptr);
  EXPECT_TRUE(log.Contains("CityCombat.Initialize: no combatModel"));
}

// The delta below fills its parts in a different order from the one in which they must run: the
// changed cell is set first, yet "changed" is expected third. The result thus shows the
// controller's own order, not the order of filling.
TEST_F(CityCombatController, ADeltaRunsItsStepsInTheirFixedOrder) {
  pump.SetUtc(testing_support::FramePump::kDefaultUtcMilliseconds);
  Register(Army(1, 1, 1, AttitudeKind::Owner));
  Register(Army(2, 5, 5, AttitudeKind::Enemy));
  std::vector<std::string> steps;
  // The first time each step shows (a unit count hands the model over again, which repeats its order).
  auto note = [&steps](const char* step) {
    // Keeps the first sighting of a step and ignores repeats, so steps ends up as a list of
    // distinct names in the order they first happened.
    if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.emplace_back(step);
  };
  // Moves, orders and unit counts are all watched on army 1's view. Army 3's arrival is watched on
  // the controller, and the kill on army 2's registered model.
  AbstractCombatEntity* mover = View(1);
  mover->onCellChanged.Subscribe(nullptr, [&](AbstractCombatEntity* const&) { note("moved"); });
  mover->onArmyOrderChanged.Subscribe(nullptr, [&](AbstractCombatEntity* const&) { note("orders"); });
  mover->onUnitsChanged.Subscribe(nullptr, [&](AbstractCombatEntity* const&, const AbstractCombatEntity::UnitList&) { note("units"); });
  combat->onNewCombatEntity.Subscribe(nullptr, [&](AbstractCombatEntity* const&) { note("changed"); });
  // Listens on the model and not on the view, so "killed" is noted when army 2 leaves the model
  // manager.
  The::modelManager().Get<CombatEntityArmy>(ArmyId(2))->SubscribeOnRemoved(nullptr, [&](const std::shared_ptr<ServerModel>&) {
    note("killed");
  });

  auto delta = Changed({{MapPosition::Create(6, 6), List({Army(3, 6, 6, AttitudeKind::Enemy)})}});
  delta->armyMoved = std::make_shared<ArmyMovedModel>();
  auto move = std::make_shared<ArmyMovedEvent>();
  move->armyId = ArmyId(1);
  move->newPos = MapPosition::Create(2, 1);
  // The null stands before the real move on purpose: it must be logged, and the move after it must
  // still be carried out.
  delta->armyMoved->movements = std::make_shared<std::vector<std::shared_ptr<ArmyMovedEvent>>>(
      std::vector<std::shared_ptr<ArmyMovedEvent>>{nullptr, move});
  auto order = std::make_shared<NewOrdersModel>();
  order->id = ArmyId(1);
  order->order = Order(R"({"orderType":"MOVE"})");
  delta->newOrders = std::make_shared<std::vector<std::shared_ptr<NewOrdersModel>>>(1, order);
  // Losses at (5, 5) have no note of their own among the steps. They are checked below by the
  // single entry waiting in the kill feed queue.
  delta->unitsKilled = std::make_shared<std::vector<std::shared_ptr<UnitsKilledModel>>>(1, Killed(5, 5, AttitudeKind::Enemy, 3));
  auto units = std::make_shared<MyUnitsCountUpdatedModel>();
  units->id = ArmyId(1);
  // A list of one entry that sets the knights to 4, which is the troop total expected of the mover
  // afterwards.
  units->newAmounts = std::make_shared<std::vector<std::shared_ptr<ArmyUnitEntry>>>(
      1, std::make_shared<ArmyUnitEntry>(std::string("knight"), 4));
  delta->myUnits = std::make_shared<std::vector<std::shared_ptr<MyUnitsCountUpdatedModel>>>(1, units);
  delta->killedArmies = std::make_shared<std::vector<std::shared_ptr<CombatEntityArmyId>>>(1, ArmyId(2));

  combat->OnCombatModelChanged(delta);
  // Units come after changed cells and kills come last, so an army can be brought in or updated by
  // the same delta that then kills another.
  EXPECT_EQ(steps, (std::vector<std::string>{"moved", "orders", "changed", "units", "killed"}));
  EXPECT_TRUE(log.Contains("Combat update model 'army moved' contains null list element"));
  EXPECT_EQ(mover->currentLocation(), Cell(2, 1));
  EXPECT_EQ(mover->GetEntityObject()->CountTroops(), 4);
  EXPECT_EQ(combat->killFeedQueue().size(), 1u);
  EXPECT_EQ(View(2), nullptr);
  EXPECT_FALSE(combat->ContainsCombatEntity(ArmyId(2)));
  EXPECT_NE(View(3), nullptr);
}

// Cell (3, 3) holds an own, an enemy and an allied army, and the delta lists an allied group
// there. The enemy goes because no enemy is listed. Ally 4 stays although it is not listed itself,
// since its attitude still is, and own army 1 stays although nothing own is listed.
TEST_F(CityCombatController, AChangedCellDropsViewsOfAttitudesItNoLongerHoldsButNeverOwnOnes) {
  Register(Army(1, 3, 3, AttitudeKind::Owner));
  Register(Army(2, 3, 3, AttitudeKind::Enemy));
  Register(Army(4, 3, 3, AttitudeKind::Ally));
  // Held as a Ref because isAlive is asked after the delta has dropped the view, when a plain
  // pointer could no longer be used.
  platform::Ref<AbstractCombatEntity> enemy = View(2);
  combat->OnCombatModelChanged(Changed({{MapPosition::Create(3, 3), List({Group(3, 3, AttitudeKind::Ally, {7, 8})})},
                                        {MapPosition::Create(40, 40), List({Army(9, 40, 40, AttitudeKind::Enemy)})}}));
  EXPECT_FALSE(enemy->isAlive());
  EXPECT_FALSE(combat->ContainsCombatEntity(ArmyId(2)));
  // The stale army leaves the model manager as well as the controller, so later lookups by its id
  // find nothing.
  EXPECT_EQ(The::modelManager().Get<CombatEntityArmy>(ArmyId(2)), nullptr);
  EXPECT_NE(View(1), nullptr);
  EXPECT_NE(View(4), nullptr);
  EXPECT_NE(View(7), nullptr);
  // Three views stand here: army 1, army 4 and the new group. The group counts once although it
  // has two members.
  EXPECT_EQ(Cell(3, 3)->CountCombatEntities(), 3);
  // A cell outside the grid has no views to drop; its models still register (their views cannot stand).
  EXPECT_NE(The::modelManager().Get<CombatEntityArmy>(ArmyId(9)), nullptr);
  EXPECT_TRUE(log.Contains("Army position [40, 40] is invalid"));
}

// Follows armies 11, 12 and 13 from views of their own into a shared group view. What matters is
// which view each member id leads to after a delta, since several ids can lead to one view.
TEST_F(CityCombatController, MemberEntriesFollowTheGroupWhenAnArmyJoinsAndLeaves) {
  Register(Army(11, 2, 2, AttitudeKind::Enemy));
  Register(Army(12, 2, 2, AttitudeKind::Enemy));
  Register(Army(13, 2, 3, AttitudeKind::Enemy));
  // Listing the group on the cell where 11 and 12 already stand puts their entries under the
  // group's view, which is then read through member 11.
  combat->OnCombatModelChanged(Changed({{MapPosition::Create(2, 2), List({Group(2, 2, AttitudeKind::Enemy, {11, 12})})}}));
  auto* group = View(11)->GetEntityGroup();
  ASSERT_NE(group, nullptr);

  // 13 joins: its entry points at the group, and a move of it moves the group's view.
  combat->OnCombatModelChanged(Changed({{MapPosition::Create(2, 3), List({})},
                                        {MapPosition::Create(2, 2), List({Group(2, 2, AttitudeKind::Enemy, {11, 12, 13})})}}));
  // Compares pointers: 13 must lead to the very view that 11 and 12 already had, so joining keeps
  // the group's view and does not replace it.
  EXPECT_EQ(View(13), group);
  EXPECT_EQ(group->armyCount(), 3);

  // 13 leaves for (5, 5): it gets a view of its own there, and the group stays on its cell.
  combat->OnCombatModelChanged(Changed({{MapPosition::Create(2, 2), List({Group(2, 2, AttitudeKind::Enemy, {11, 12})})},
                                        {MapPosition::Create(5, 5), List({Army(13, 5, 5, AttitudeKind::Enemy)})}}));
  AbstractCombatEntity* leaver = View(13);
  // An assertion that ends the test, because the next lines go through this pointer.
  ASSERT_NE(leaver, nullptr);
  EXPECT_TRUE(leaver->isEntityObject());
  EXPECT_EQ(leaver->currentLocation(), Cell(5, 5));
  // The departure must not drag the group along: 13's entry used to lead to this view, and placing
  // 13 at (5, 5) through it would move 11 and 12 too.
  EXPECT_EQ(group->currentLocation(), Cell(2, 2));
  EXPECT_EQ(View(11), group);
  // One per entry: the group's own key and its two members'.
  EXPECT_EQ(combat->GetCombatEntityViews(MapPosition(2, 2)), (std::vector<AbstractCombatEntity*>(3, group)));
}

// One army gets three amounts at once: a zero, a unit it does not have and an ordinary new count.
// A second entry names an army that does not exist. Both unknowns are logged, and the remaining
// amounts still take effect.
TEST_F(CityCombatController, UnitCountsSetInPlaceAndZeroRemovesTheUnit) {
  auto army = Army(1, 1, 1, AttitudeKind::Owner, 8);
  // Adds archers to the army before it is registered, so that one unit is left once the knights
  // drop to zero.
  army->unitsContainer->units->Set("archer", std::make_shared<ArmyUnitEntry>(std::string("archer"), 5));
  Register(army);
  std::vector<AbstractCombatEntity::UnitList> reported;
  View(1)->onUnitsChanged.Subscribe(
      nullptr, [&](AbstractCombatEntity* const&, const AbstractCombatEntity::UnitList& units) { reported.push_back(units); });
  // Builds the count update for one army. The amounts are new totals and not differences: archers
  // go from 5 to 2 by sending 2.
  auto counts = [](std::int32_t armyId, std::vector<std::pair<std::string, int>> amounts) {
    auto entry = std::make_shared<MyUnitsCountUpdatedModel>();
    entry->id = ArmyId(armyId);
    entry->newAmounts = std::make_shared<std::vector<std::shared_ptr<ArmyUnitEntry>>>();
    for (auto& [id, count] : amounts) entry->newAmounts->push_back(std::make_shared<ArmyUnitEntry>(id, count));
    return entry;
  };
  combat->UpdateCombatModels({counts(1, {{"knight", 0}, {"pikeman", 3}, {"archer", 2}}), counts(77, {{"knight", 1}})});
  EXPECT_TRUE(log.Contains("No such unit in army: pikeman"));
  EXPECT_TRUE(log.Contains("Entity not found with id: "));
  auto stored = The::modelManager().Get<CombatEntityArmy>(ArmyId(1));
  // The knights are gone, the pikemen were not added and the archers stand at 2, so 2 is the whole
  // total.
  EXPECT_EQ(stored->TotalTroops(), 2);
  EXPECT_EQ(stored->GetUnitCountById("knight"), 0);
  // One report for the army, although three amounts were handed in. Listeners see the finished
  // list and not the states between.
  ASSERT_EQ(reported.size(), 1u);
  ASSERT_EQ(reported[0].size(), 1u);  // the full list, which no longer holds the knights
  EXPECT_EQ(reported[0][0]->unitId, std::optional<std::string>("archer"));
}

// A pass shows at most one popup per cell. Of the four entries, the first for (2, 2) and the one
// for (4, 4) are shown, (50, 50) is dropped, and the second for (2, 2) stays queued because its
// cell is taken.
TEST_F(CityCombatController, TheKillFeedShowsOnePopupPerCellAPass) {
  auto delta = std::make_shared<CombatUpdateModel>();
  delta->unitsKilled = std::make_shared<std::vector<std::shared_ptr<UnitsKilledModel>>>();
  delta->unitsKilled->push_back(Killed(2, 2, AttitudeKind::Enemy, 3));
  delta->unitsKilled->push_back(Killed(50, 50, AttitudeKind::Enemy, 1));
  delta->unitsKilled->push_back(Killed(2, 2, AttitudeKind::Owner, 1));
  delta->unitsKilled->push_back(Killed(4, 4, AttitudeKind::Owner, 2));
  combat->OnCombatModelChanged(delta);
  // A delta without losses must leave the queue alone, so the four entries are still there
  // afterwards.
  combat->OnCombatModelChanged(std::make_shared<CombatUpdateModel>());
  ASSERT_EQ(combat->killFeedQueue().size(), 4u);

  combat->ProcessKillFeed();
  EXPECT_TRUE(log.Contains("Kill feed entry outside the city grid dropped: [50, 50]"));
  ASSERT_EQ(Popups().size(), 2u);
  ASSERT_EQ(combat->killFeedQueue().size(), 1u);  // the second entry of (2, 2) waits
  // The first popup belongs to the first entry queued, the three enemies lost at (2, 2), hence
  // "-3" in the enemy colour.
  UI_Text* amount = Popups()[0]->_amountText.get();
  EXPECT_EQ(amount->_text, "-3");
  EXPECT_EQ(amount->_components[0]->color, SO_Colors::GetAttitudeColor(AttitudeKind::Enemy));

  // The repeat runs the next pass on game time: the waiting entry shows, then the popups end.
  for (int frame = 0; frame < 60 && !combat->killFeedQueue().empty(); ++frame) pump.Step();
  EXPECT_TRUE(combat->killFeedQueue().empty());
  for (int frame = 0; frame < 240 && !Popups().empty(); ++frame) pump.Step();
  EXPECT_TRUE(Popups().empty());
}

}  // namespace

// Killing armies in one delta leaves each cell's remaining views as killing them one delta at a time does:
// the same figures shown, the same banner counts, the same places and walks, the same hex colour, the
// rest of the cell batched as a fresh sync of it would be. Each case is laid out twice, on two cells
// alike: one loses its armies in one delta, the other in one delta each.
struct KillCase {
  // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<AttitudeKind> standing;  // registered on the cell, in this order
  // May be shorter than standing: armies past its end count as standing still, so {} means that
  // nobody walks.
  std::vector<bool> walking;           // which of them walk onto the cell from its west neighbour
  std::vector<int> killed;             // indices into standing, in the delta's order
  // Joiner ids start at 50 past the base, so standing must hold no more than 50 armies for the ids
  // to stay apart.
  int joining = 0;                     // own armies the same delta brings onto the cell first
};
// GoogleTest finds this by the type's namespace, so it has to stay beside KillCase. Without it a
// failure would print the case as raw bytes.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

// LayOut puts a case on a cell, Kills builds a delta for some or all of its armies, and Looks
// records what is left to see. The base keeps the ids of the two layouts apart: with 100 and 200,
// index 2 of a case is army 102 on one cell and 202 on the other.
class CityCombatKills : public CityCombatController, public ::testing::WithParamInterface<KillCase> {
 protected:
  // What is compared of one view. The defaults stand for a view without a banner, so its absence
  // compares equal on both cells.
  struct Look {
    bool rendered = false;
    bool bannerShown = false;
    std::string bannerText;
    platform::Vector3 place;
    bool moving = false;
  };

  // The armies of the case on the cell, ids from base on; the joiners get base + 50 on.
  void LayOut(const KillCase& c, int x, int y, std::int32_t base) {
    // All armies are registered before any walk begins. Walkers start one cell to the west, (1, 2)
    // for a layout on (2, 2), and so walk onto a cell where the others already stand.
    for (std::size_t i = 0; i < c.standing.size(); ++i) {
      const bool walks = i < c.walking.size() && c.walking[i];
      Register(Army(base + static_cast<std::int32_t>(i), walks ? x - 1 : x, y, c.standing[i]));
    }
    for (std::size_t i = 0; i < c.standing.size(); ++i) {
      if (i < c.walking.size() && c.walking[i]) View(base + static_cast<std::int32_t>(i))->SetPosition(Cell(x, y), false);
    }
  }
  // The indices to kill are given apart from the case, so the same case can be killed in one go,
  // one by one, or not at all. An empty list gives a delta that only brings the joiners.
  std::shared_ptr<CombatUpdateModel> Kills(const KillCase& c, int x, int y, std::int32_t base, std::vector<int> which) {
    auto delta = std::make_shared<CombatUpdateModel>();
    delta->killedArmies = std::make_shared<std::vector<std::shared_ptr<CombatEntityArmyId>>>();
    for (int i : which) delta->killedArmies->push_back(ArmyId(base + i));
    if (c.joining > 0) {
      std::vector<std::shared_ptr<CombatEntity>> joiners;
      for (int j = 0; j < c.joining; ++j) joiners.push_back(Army(base + 50 + j, x, y, AttitudeKind::Owner));
      // A changed cell lists its other attitudes too, or their views would be taken as gone.
      for (std::size_t i = 0; i < c.standing.size(); ++i) {
        // Null once the army has been killed, and then it is not listed. Own armies are left out
        // too, since a changed cell does not drop own views.
        AbstractCombatEntity* other = View(base + static_cast<std::int32_t>(i));
        if (c.standing[i] != AttitudeKind::Owner && other != nullptr) joiners.push_back(other->model());
      }
      auto changed = Changed({{MapPosition::Create(x, y), List(joiners)}});
      // Only the changed cells are taken over, into the delta that already holds the kills. An
      // enemy may be in both, as in WhileOthersJoin, where it is listed on the cell and then
      // killed by the same delta.
      delta->changedCombatEntities = changed->changedCombatEntities;
    }
    return delta;
  }
  // Goes through the standing armies in order, then the joiners, and skips those without a view.
  // An index into the result therefore counts survivors: with 0 and 1 of four killed, entry 0 is
  // army 2 of the case.
  std::vector<Look> Looks(const KillCase& c, int x, int y, std::int32_t base) {
    std::vector<Look> looks;
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < c.standing.size(); ++i) ids.push_back(base + static_cast<std::int32_t>(i));
    for (int j = 0; j < c.joining; ++j) ids.push_back(base + 50 + j);
    for (std::int32_t id : ids) {
      AbstractCombatEntity* view = View(id);
      if (view == nullptr) continue;
      Look look;
      look.rendered = view->IsRendered();
      if (BannerArmyCount* banner = view->_banner.get()) {
        look.bannerShown = banner->_renderer.get() != nullptr && banner->_renderer->activeSelf();
        look.bannerText = banner->_textCount.get() != nullptr ? banner->_textCount->text : std::string();
      }
      // Taken relative to the cell, because the two layouts lie in different places and only the
      // offset within the cell can match.
      look.place = view->rendererTransform()->position() - Cell(x, y)->worldPosition();
      look.moving = view->IsRendererMoving();
      looks.push_back(look);
    }
    return looks;
  }
  void ExpectSame(const std::vector<Look>& together, const std::vector<Look>& oneByOne, const char* when) {
    // The sizes must agree before the loop, which uses one index for both lists. The assertion
    // leaves this helper alone, and the calling test goes on.
    ASSERT_EQ(together.size(), oneByOne.size()) << when;
    for (std::size_t i = 0; i < together.size(); ++i) {
      EXPECT_EQ(together[i].rendered, oneByOne[i].rendered) << when << ": view " << i;
      EXPECT_EQ(together[i].bannerShown, oneByOne[i].bannerShown) << when << ": view " << i;
      EXPECT_EQ(together[i].bannerText, oneByOne[i].bannerText) << when << ": view " << i;
      // Compared with a tolerance, since the offsets are differences of unlike world positions and
      // rounding may set them slightly apart.
      EXPECT_NEAR(together[i].place.x, oneByOne[i].place.x, 1e-4f) << when << ": view " << i;
      EXPECT_NEAR(together[i].place.z, oneByOne[i].place.z, 1e-4f) << when << ": view " << i;
      EXPECT_EQ(together[i].moving, oneByOne[i].moving) << when << ": view " << i;
    }
  }
};

TEST_P(CityCombatKills, OneDeltaLeavesTheCellAsOneDeltaPerArmy) {
  const KillCase& c = GetParam();
  LayOut(c, 2, 2, 100);
  LayOut(c, 5, 5, 200);
  combat->OnCombatModelChanged(Kills(c, 2, 2, 100, c.killed));
  // On the second cell the joiners come in a delta of their own before any kill, matching the
  // single delta on the first cell, where changed cells are handled before killed armies.
  if (c.joining > 0) {
    auto joins = Kills(c, 5, 5, 200, {});
    combat->OnCombatModelChanged(joins);
  }
  // An empty case has no joiners, so these deltas carry one kill each and do not bring the joining
  // armies a second time.
  for (int i : c.killed) combat->OnCombatModelChanged(Kills(KillCase{}, 5, 5, 200, {i}));
  for (int i : c.killed) EXPECT_EQ(View(100 + i), nullptr);
  ExpectSame(Looks(c, 2, 2, 100), Looks(c, 5, 5, 200), "after the delta");
  EXPECT_EQ(Cell(2, 2)->_hexRenderer->material, Cell(5, 5)->_hexRenderer->material);
  EXPECT_EQ(Cell(2, 2)->CountCombatEntities(), Cell(5, 5)->CountCombatEntities());
  // The looks are compared at three moments: right after the deltas, one frame on, and once the
  // walks have settled. A difference that appears only during or after a walk is caught too.
  pump.Step();
  ExpectSame(Looks(c, 2, 2, 100), Looks(c, 5, 5, 200), "a frame later");
  SettleWalks();
  ExpectSame(Looks(c, 2, 2, 100), Looks(c, 5, 5, 200), "standing");
}

constexpr AttitudeKind kOwn = AttitudeKind::Owner;
constexpr AttitudeKind kEnemy = AttitudeKind::Enemy;
constexpr AttitudeKind kAlly = AttitudeKind::Ally;

// The two cases with the last enemy share a layout and the same two victims, but name them as {1,
// 0} and {0, 1}, so the order inside the delta is covered. In BesideAWalker army 1 walks in while
// 0 and 3 die around it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CityCombatKills,
    ::testing::Values(
        KillCase{"TheLeaderAndTheNextOfAStack", {kOwn, kOwn, kOwn, kOwn}, {}, {0, 1}},
        KillCase{"AStackDownToOne", {kOwn, kOwn, kOwn}, {}, {2, 0}},
        KillCase{"EveryArmy", {kOwn, kEnemy, kOwn, kEnemy}, {}, {0, 1, 2, 3}},
        KillCase{"OneOfThreeAttitudes", {kOwn, kEnemy, kAlly, kOwn}, {}, {2}},
        KillCase{"TheLastEnemyAndThenAnOwnArmy", {kOwn, kEnemy, kOwn, kOwn}, {}, {1, 0}},
        KillCase{"AnOwnArmyAndThenTheLastEnemy", {kOwn, kEnemy, kOwn, kOwn}, {}, {0, 1}},
        KillCase{"BesideAWalker", {kOwn, kOwn, kOwn, kEnemy}, {false, true, false, false}, {0, 3}},
        KillCase{"TheWalker", {kOwn, kOwn, kOwn}, {true, false, false}, {0}},
        KillCase{"WhileOthersJoin", {kOwn, kOwn, kEnemy}, {}, {0, 2}, 2}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });
