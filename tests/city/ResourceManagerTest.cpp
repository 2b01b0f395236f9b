// The resource counters' picture: models taken from the server, additions capped at the storage limits,
// removals, the fixed-step accrual of hourly income, and the read side of player-wide kinds.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "tests/city/CityScreenFixture.h"

namespace city_test {
namespace {

using K = ResourceKind;

// Drives the resource manager through server models, direct additions and removals, and fixed
// accrual steps, and compares both the stored amounts and the events fired. A recorder collects
// each event as list, kind, old amount and new amount, and Take hands over what came in since the
// previous Take. The manager's held amounts, maximums and income are shared state, so the table
// tests reset them for every row. Setup that a test does not want to compare has to run before its
// recorder is made.
class ResourceManagerTest : public CityScreenTest {};

TEST_F(ResourceManagerTest, ARegisteredModelCarriesItsAmountsAsChangesFromThePreviousOne) {
  ResourceRecorder recorder;
  // The model brings current amounts, then maximums, then income, and the events come in that same
  // order. Later models here leave the income out, and no income event is expected for them.
  Resources(1, Amounts({{K::WOOD, 30}, {K::FOOD, 5}}), Amounts({{K::WOOD, 100}}), Income({{K::WOOD, 60}}))
      ->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(recorder.Take(), (std::vector<Fired>{{"current", K::WOOD, 0, 30},
                                                  {"current", K::FOOD, 0, 5},
                                                  {"maximum", K::WOOD, 0, 100},
                                                  {"income", K::WOOD, 0, 60}}))
      << "the first model after a reset is a gain from 0 in map order";

  // The same city again: only the differences, and FOOD, which only the old model had, gets nothing.
  Resources(1, Amounts({{K::IRON, 2}, {K::WOOD, 35}}), Amounts({{K::WOOD, 100}}))
      ->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The walk follows the new model's entries, so IRON comes first with an old amount of 0. The
  // maximum is announced as 100 to 100, so an unchanged maximum still fires.
  EXPECT_EQ(recorder.Take(), (std::vector<Fired>{{"current", K::IRON, 0, 2},
                                                  {"current", K::WOOD, 30, 35},
                                                  {"maximum", K::WOOD, 100, 100}}));
  // A city kind without an entry reads as 0, not as an empty optional.
  EXPECT_EQ(manager().GetCurrent(K::FOOD), 0) << "the held model is the new one";

  manager().ResetResources();
  EXPECT_TRUE(recorder.Take().empty()) << "a reset fires nothing";
  // The wood is 35 both before and after the reset, so the old amount of 0 can only come from the
  // reset.
  Resources(1, Amounts({{K::WOOD, 35}}))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(recorder.Take(), (std::vector<Fired>{{"current", K::WOOD, 0, 35}})) << "after a reset, a gain from 0";
}

TEST_F(ResourceManagerTest, AddingIsCappedAtTheMaximumAndPlayerWideKindsAreOnlyAnnounced) {
  // Registered once, before the loop: ResetResources leaves the player's amounts alone, which is
  // why the GOLD row still starts from 500.
  Player(Amounts({{K::GOLD, 500}}))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  struct Case {
    const char* what;
    K kind;
    int held;  // -1: the held amounts lack the kind
    // Without a value the kind is left out of the maximum map, which means no cap, not a cap of 0.
    std::optional<int> maximum;
    int add;
    // Without a value the row expects that no event is fired.
    std::optional<Fired> fired;
    // What GetCurrent returns afterwards. For a player-wide kind that is the player's own amount,
    // so GOLD stays 500 although the event announces 520.
    int after;
  };
  // The sum is cut to the maximum and then compared with the held amount: 98 + 5 = 103 becomes
  // 100, and 120 + 1 = 121 also becomes 100, so an addition can lower an amount. 100 + 3 ends at
  // the held 100, and no event follows.
  const Case cases[] = {
      {"below the maximum", K::WOOD, 10, 100, 5, Fired{"current", K::WOOD, 10, 15}, 15},
      {"past the maximum", K::WOOD, 98, 100, 5, Fired{"current", K::WOOD, 98, 100}, 100},
      {"already above it: the drop is reported", K::WOOD, 120, 100, 1, Fired{"current", K::WOOD, 120, 100}, 100},
      {"at the maximum", K::WOOD, 100, 100, 3, std::nullopt, 100},
      {"no maximum", K::FOOD, 10, std::nullopt, 1000, Fired{"current", K::FOOD, 10, 1010}, 1010},
      {"a city kind the city does not hold", K::STONE, -1, 100, 5, std::nullopt, 0},
      {"a kind without a counter, not held", K::NAVAL, -1, std::nullopt, 5, std::nullopt, 0},
      {"player-wide: announced, nothing stored", K::GOLD, -1, std::nullopt, 20, Fired{"current", K::GOLD, 500, 520},
       500},
      {"player-wide, absent from the player", K::GLORY, -1, std::nullopt, 2, Fired{"current", K::GLORY, 0, 2}, 0},
  };
  for (const Case& c : cases) {
    manager().ResetResources();
    if (c.held >= 0) manager().current()->map->Set(c.kind, c.held);
    if (c.maximum) manager().cityResources()->maximum->map->Set(c.kind, *c.maximum);
    // Made after the amounts and the maximum are in place, and anew for each row, so it sees only
    // what AddResource fires.
    ResourceRecorder recorder;
    manager().AddResource(c.kind, c.add);
    std::vector<Fired> expected;
    if (c.fired) expected.push_back(*c.fired);
    EXPECT_EQ(recorder.Take(), expected) << c.what;
    // The fallback to 0 lets a kind that yields no value share the column with one that reads as
    // 0.
    EXPECT_EQ(manager().GetCurrent(c.kind).value_or(0), c.after) << c.what;
    EXPECT_EQ(manager().current()->Contains(c.kind), c.held >= 0) << c.what << ": no entry is made";
  }
}

TEST_F(ResourceManagerTest, RemovingHasNoLowerBoundAndIgnoresKindsTheCityLacks) {
  manager().current()->map->Set(K::WOOD, 10);
  ResourceRecorder recorder;
  // 10 - 25 is stored as -15 in one event. The IRON call must neither fire nor leave an entry at
  // -1 behind.
  manager().RemoveCityResource(K::WOOD, 25);
  manager().RemoveCityResource(K::IRON, 1);
  EXPECT_EQ(recorder.Take(), (std::vector<Fired>{{"current", K::WOOD, 10, -15}}));
  EXPECT_EQ(manager().GetCurrent(K::WOOD), -15);
  EXPECT_FALSE(manager().current()->Contains(K::IRON));
}

TEST_F(ResourceManagerTest, IncomeAccruesPerFixedStepAsARatePerHour) {
  constexpr float dt = 0.02f;
  manager().current()->map->Set(K::WOOD, 0);
  manager().current()->map->Set(K::FOOD, 50);
  // Held at 0 but without an income yet, so the later income map brings in only its rate.
  manager().current()->map->Set(K::IRON, 0);
  // Hourly rates of 3600 and -3600 are +1 and -1 unit a second, or 0.02 of a unit per step.
  manager().cityResources()->income = Income({{K::WOOD, 3600}, {K::FOOD, -3600}});
  ResourceRecorder recorder;

  manager().UpdateResourceGathering(dt);
  EXPECT_TRUE(recorder.Take().empty()) << "a kind met for the first time accrues from the next step";
  for (int i = 0; i < 500; ++i) manager().UpdateResourceGathering(dt);
  // Ten seconds at 3600 an hour: one unit a second, up to the 32-bit float sums of 0.02 s steps.
  EXPECT_GE(manager().GetCurrent(K::WOOD), 9);
  // 500 steps of 0.02 make exactly 10 on paper, but a float sum may end just below it, leaving 9
  // whole units and a fraction close to 1.
  EXPECT_LE(manager().GetCurrent(K::WOOD), 10);
  EXPECT_EQ(manager().GetCurrent(K::FOOD), 50) << "a negative income never lowers an amount";
  EXPECT_LT(manager().resourceGathering().Find(K::FOOD)[0], 0.0f) << "its fraction goes negative instead";
  for (const Fired& f : recorder.Take()) {
    EXPECT_EQ(f.kind, K::WOOD) << f;
    // A step adds only 0.02 of a unit, so the fraction cannot cross two whole units at once.
    EXPECT_EQ(f.newAmount - f.oldAmount, 1) << "whole units, one at a time at this rate";
  }

  // A kind that appears in a later income map starts one step late; fractions carry over the change.
  const float woodFraction = *manager().resourceGathering().Find(K::WOOD);
  // WOOD stays in the map at a rate of 0, so its fraction must equal the copy just taken. IRON's
  // 360000 an hour is 100 a second, and 100 * 0.02 = 2 units per step.
  manager().cityResources()->income = Income({{K::IRON, 360000}, {K::WOOD, 0}});
  // IRON's first step only makes the kind known; the 2 units come with the next one.
  manager().UpdateResourceGathering(dt);
  EXPECT_EQ(manager().GetCurrent(K::IRON), 0);
  EXPECT_FLOAT_EQ(*manager().resourceGathering().Find(K::WOOD), woodFraction);
  manager().UpdateResourceGathering(dt);
  EXPECT_EQ(manager().GetCurrent(K::IRON), 2) << "100 a second: 2 in one step";

  manager().ResetResources();
  EXPECT_FLOAT_EQ(*manager().resourceGathering().Find(K::WOOD), woodFraction) << "fractions are never cleared";
  // The income object stays and only its map is null, so the step has to check the map as well.
  manager().cityResources()->income->map = nullptr;
  manager().UpdateResourceGathering(dt);  // no map: nothing, no crash
}

TEST_F(ResourceManagerTest, PlayerWideKindsReadThePlayerAndHaveNoMaximum) {
  ResourceRecorder recorder;
  Player(Amounts({{K::GOLD, 250}, {K::GLORY, 3}}))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(recorder.Take(), (std::vector<Fired>{{"current", K::GOLD, 250, 250}, {"current", K::GLORY, 3, 3}}))
      << "a player model refreshes without a gain";
  // A maximum of 10 for GOLD, below the 250 the player holds, shows that the city's map is not
  // consulted for a player-wide kind. FOOD has no maximum for another reason: it has no entry.
  manager().cityResources()->maximum->map->Set(K::GOLD, 10);
  manager().cityResources()->maximum->map->Set(K::WOOD, 40);
  EXPECT_EQ(manager().GetMax(K::GOLD), std::nullopt);
  EXPECT_EQ(manager().GetMax(K::WOOD), 40);
  EXPECT_EQ(manager().GetMax(K::FOOD), std::nullopt);
  EXPECT_EQ(manager().GetCurrent(K::GOLD), 250);
}

// Every road that changes an amount, city kind and player-wide, at both ends of the 32-bit range: sums and
// differences stay at the end they pass, so a gain never makes an amount negative nor a loss positive.
TEST_F(ResourceManagerTest, AmountsHoldAtTheEndsOfTheThirtyTwoBitRangeOnEveryPath) {
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  // One value for each path an amount can change by; the switch below runs the matching call.
  enum class Op { Add, Remove, Accrue, TakeModel, TakePlayer };
  struct Case {
    const char* what;
    Op op;
    K kind;
    int held;  // the city's amount, or the player's for a player-wide kind
    std::optional<int> maximum;
    int amount;  // added, removed, the hourly income, or the amount the server's model carries
    std::optional<Fired> fired;
    int after;
  };
  // Results that fit are kept exactly, as in -15 + kMax = kMax - 15; others stop at the end they
  // pass. Removing kMin from 10 would give 10 + 2147483648, so it stops at kMax. With a maximum of
  // 1000, 7 + kMax must not wrap first: a negative sum would slip under the cap. Player-wide
  // additions announce the bounded sum, while the stored amount stays as held.
  const Case cases[] = {
      {"add past the top, no maximum", Op::Add, K::WOOD, 10, std::nullopt, kMax, Fired{"current", K::WOOD, 10, kMax},
       kMax},
      {"add at the top", Op::Add, K::WOOD, kMax, std::nullopt, 1, std::nullopt, kMax},
      {"add past the top, maximum at the top", Op::Add, K::FOOD, kMax - 5, kMax, 100,
       Fired{"current", K::FOOD, kMax - 5, kMax}, kMax},
      {"add past the top, a lower maximum", Op::Add, K::STONE, 7, 1000, kMax, Fired{"current", K::STONE, 7, 1000},
       1000},
      {"add to a negative amount", Op::Add, K::IRON, -15, std::nullopt, kMax, Fired{"current", K::IRON, -15, kMax - 15},
       kMax - 15},
      {"add a loss past the bottom", Op::Add, K::PEOPLE, kMin + 5, std::nullopt, -10,
       Fired{"current", K::PEOPLE, kMin + 5, kMin}, kMin},
      {"add a loss past the bottom under a maximum", Op::Add, K::WOOD, kMin + 1, 100, kMin,
       Fired{"current", K::WOOD, kMin + 1, kMin}, kMin},
      {"player-wide gain past the top", Op::Add, K::GOLD, kMax - 1, std::nullopt, 5,
       Fired{"current", K::GOLD, kMax - 1, kMax}, kMax - 1},
      {"player-wide loss past the bottom", Op::Add, K::GLORY, kMin + 1, std::nullopt, -5,
       Fired{"current", K::GLORY, kMin + 1, kMin}, kMin + 1},
      {"remove past the bottom", Op::Remove, K::WOOD, kMin + 5, std::nullopt, 10,
       Fired{"current", K::WOOD, kMin + 5, kMin}, kMin},
      {"remove the whole top from a negative amount", Op::Remove, K::FOOD, -15, std::nullopt, kMax,
       Fired{"current", K::FOOD, -15, kMin}, kMin},
      {"remove the bottom: a gain past the top", Op::Remove, K::IRON, 10, std::nullopt, kMin,
       Fired{"current", K::IRON, 10, kMax}, kMax},
      {"accrue past the 32-bit range in one step", Op::Accrue, K::STONE, 10, std::nullopt, kMax,
       Fired{"current", K::STONE, 10, kMax}, kMax},
      {"a model at the top", Op::TakeModel, K::WOOD, 0, std::nullopt, kMax, Fired{"current", K::WOOD, 0, kMax}, kMax},
      {"a model at the bottom", Op::TakeModel, K::FOOD, 0, std::nullopt, kMin, Fired{"current", K::FOOD, 0, kMin},
       kMin},
      {"a player at the top", Op::TakePlayer, K::GOLD, 0, std::nullopt, kMax, Fired{"current", K::GOLD, kMax, kMax},
       kMax},
      {"a player at the bottom", Op::TakePlayer, K::GLORY, 0, std::nullopt, kMin,
       Fired{"current", K::GLORY, kMin, kMin}, kMin},
  };
  for (const Case& c : cases) {
    manager().ResetResources();
    const bool global = ResourceSetup::IsGlobal(c.kind);
    // Registered for every row, if only with an empty map, so no amount from an earlier row
    // remains. A TakePlayer row starts empty because its own model brings the amount.
    Player(global && c.op != Op::TakePlayer ? Amounts({{c.kind, c.held}}) : Amounts({}))
        ->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    if (!global) manager().current()->map->Set(c.kind, c.held);
    if (c.maximum) manager().cityResources()->maximum->map->Set(c.kind, *c.maximum);
    if (c.op == Op::Accrue) {
      manager().cityResources()->income = Income({{c.kind, c.amount}});
      // Run before the recorder exists, so the measured step is the second one and does accrue.
      manager().UpdateResourceGathering(1.0f);  // the kind's first step accrues nothing
    }
    ResourceRecorder recorder;
    switch (c.op) {
      case Op::Add: manager().AddResource(c.kind, c.amount); break;
      case Op::Remove: manager().RemoveCityResource(c.kind, c.amount); break;
      // 36000 seconds at kMax an hour is ten times kMax, about 21 billion units. The bound has to
      // act before the float becomes an int, since converting an out-of-range value is undefined
      // in C++.
      case Op::Accrue: manager().UpdateResourceGathering(36000.0f); break;  // ten hours of the top income
      case Op::TakeModel:
        Resources(1, Amounts({{c.kind, c.amount}}))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
        break;
      case Op::TakePlayer:
        Player(Amounts({{c.kind, c.amount}}))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
        break;
    }
    std::vector<Fired> expected;
    if (c.fired) expected.push_back(*c.fired);
    EXPECT_EQ(recorder.Take(), expected) << c.what;
    EXPECT_EQ(manager().GetCurrent(c.kind), c.after) << c.what;
  }
}

}  // namespace
}  // namespace city_test
