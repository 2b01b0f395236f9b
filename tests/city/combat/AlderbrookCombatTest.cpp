// The demo world's combat in Alderbrook, one fixture for the tests and the running client: the city's
// combat read over every wire form, then the whole road through the local server: setup with the troop
// kinds, the binary city registering its entities, and the pushed delta whose task sets a flag once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <iterator>
#include <span>
#include <string>

#include "data/models/CombatEntity.h"
#include "city/combat/CombatUpdateModel.h"
#include "data/config/TroopsSetup.h"
#include "data/models/CityModel.h"
#include "data/models/CombatModel.h"
#include "data/models/ModelManager.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "platform/core/Time.h"
#include "server/FlagManager.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"
#include "tests/data/ModelFormTest.h"
#include "tests/support/FramePump.h"
#include "tools/localserver/demo/DemoWorld.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;

// The demo combat of one city is checked twice: decoded straight from the recorded answer, and
// built up by running the local server's tasks. The decoding test takes the first combat object
// out of the answer's JSON, with its times filled in, and repeats its checks for each wire form
// under a fake wall clock. The server test depends on the order of its steps, because the tasks
// work through global managers: the troop setup runs first, then the city view, then the pushed
// delta. It resets those globals before and after.
const fs::path kAnswers =
    testing_support::SourceRoot() / "tools" / "localserver" / "answers";
constexpr std::int64_t kStart = 1704067200000;

// The first "combat" member anywhere in the city answer.
Engine::JsonObjectPtr FindCombat(const Engine::JsonObjectPtr& object) {
  // The recursion below passes on the result of Obj() unchecked, so this guard is what stops it
  // for a member that holds no object.
  if (!object) return nullptr;
  // A direct member wins over deeper ones. After that the search goes depth first in key order, so
  // a second "combat" elsewhere in the answer is not reached.
  if (auto combat = object->GetObject("combat")) return combat;
  for (const auto& key : object->GetKeys()) {
    auto value = object->GetValue(key);
    if (!value) continue;
    if (auto found = FindCombat(value->Obj())) return found;
    if (value->Array())
      for (const auto& item : value->Array()->values)
        if (auto found = FindCombat(item.Obj())) return found;
  }
  return nullptr;
}

std::string CombatFixture() {
  std::ifstream in(kAnswers / "rest" / "city" / "view.bin.json", std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  auto combat = FindCombat(Engine::JsonObject::Parse(localserver::DemoWorld::FillTimes(std::move(text), 0)));
  return combat ? combat->ToString() : std::string();
}

// Only an entity whose id is a CombatEntityArmyId can match, so groups and entries without an id
// are passed over. The first matching id ends the search: if that entity is not a T, the result is
// null, just as when no id matches. The caller must have checked that combat.entities is set.
template <class T>
std::shared_ptr<T> Entity(const CombatModel& combat, std::int32_t armyId) {
  for (const auto& entity : *combat.entities) {
    auto id = std::dynamic_pointer_cast<CombatEntityArmyId>(entity ? entity->modelId : nullptr);
    if (id && id->armyId == armyId) return std::dynamic_pointer_cast<T>(entity);
  }
  return nullptr;
}

class AlderbrookCombat : public model_test::ModelFormTest {
 protected:
  void SetUp() override {
    ModelFormTest::SetUp();
    // Time is pinned before anything is decoded, so the progress and time-left checks do not
    // depend on how fast the test runs.
    platform::Time::SetFakeWallClock(kStart);
  }
  void TearDown() override {
    // The real clock comes back here, because the fake one is global and would otherwise stay in
    // force for later tests.
    platform::Time::UseSystemWallClock();
    ModelFormTest::TearDown();
  }
};

TEST_P(AlderbrookCombat, TheCityHoldsTheArmiesTheDemoShows) {
  auto combat = Decode<CombatModel>(CombatFixture());
  ASSERT_TRUE(combat && combat->entities);
  ASSERT_EQ(combat->entities->size(), 5u);

  // Two own armies on one cell.
  auto first = Entity<CombatEntityArmy>(*combat, 101), second = Entity<CombatEntityArmy>(*combat, 102);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first->position, *second->position);
  EXPECT_EQ(first->attitude, AttitudeKind::Owner);
  EXPECT_EQ(first->GetUnitCountById("hero"), 1);
  EXPECT_FALSE(first->IsMoving() || first->IsAttacking());

  // An own army on a four-step path, 3 s a step.
  auto walker = Entity<CombatEntityArmy>(*combat, 103);
  ASSERT_TRUE(walker && walker->GetPath());
  EXPECT_EQ(walker->GetPath()->size(), 4u);
  EXPECT_TRUE(walker->IsMoving());
  // Moving the clock by 1500 ms puts the walker halfway through its 3 s step. The 1.5 s left is
  // reported as 2, so time left is rounded up. The 8 s for the order fits three moves of 3 s less
  // the 1.5 s gone, 7.5 rounded up.
  platform::Time::SetFakeWallClock(kStart + 1500);
  EXPECT_NEAR(walker->MovementProgress(), 0.5, 1e-3);
  EXPECT_EQ(walker->StepTimeLeftSeconds(), 2);
  EXPECT_EQ(walker->OrderTotalTimeLeftSeconds(), 8);

  // Enemy archers whose target stands two steps away.
  auto archers = Entity<CombatEntityArmy>(*combat, 201);
  ASSERT_TRUE(archers);
  EXPECT_EQ(archers->attitude, AttitudeKind::Enemy);
  EXPECT_TRUE(archers->IsAttacking());
  EXPECT_EQ(archers->WarDistance(), 2);
  EXPECT_EQ(archers->GetWarTargets()->at(0)->id->armyId, 101);

  // An ally group of two.
  auto group = std::dynamic_pointer_cast<CombatEntityGroup>(combat->entities->back());
  ASSERT_TRUE(group && group->ids);
  EXPECT_EQ(group->attitude, AttitudeKind::Ally);
  EXPECT_EQ(group->armyCount, 2);
  EXPECT_EQ(group->ids->size(), 2u);
  EXPECT_EQ(group->TotalTroops(), 25);
}

INSTANTIATE_TEST_SUITE_P(Forms, AlderbrookCombat, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

TEST(AlderbrookCombatRoadTest, SetupTheCityAndThePushedDeltaArriveThroughTheLocalServer) {
  The::ResetForTesting();
  Engine::RegisterAllDecoders();
  testing_support::FramePump pump;
  testing_support::LogCapture log;  // the hub-less set-up's notices about assets it has no table for
  testing_support::LocalServerFixture fixture;
  testing_support::ScopedSchemas restore{nullptr};
  localserver::DemoWorld world;
  world.Load(fixture.server(), kAnswers);
  auto answer = [&](const char* path) {
    localserver::RecordedRequest request;
    request.method = "GET";
    request.target = path;
    // The body is copied into a local because the span below only points at the bytes and must not
    // outlive them.
    auto body = fixture.server().Handle(request).answer.body;
    return Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(body));
  };
  auto run = [&](std::shared_ptr<Task> task) {
    ASSERT_TRUE(task);
    The::taskManager().Add(std::move(task));
    // At most 20 updates, so a task that never finishes cannot hang the test; its missing effects
    // then show in the checks that follow.
    for (int i = 0; i < 20 && The::taskManager().Count() > 0; ++i) The::taskManager().Update();
  };

  localserver::RecordedRequest setup;
  setup.method = "GET";
  setup.target = "/rest/setup";
  auto text = fixture.server().Handle(setup).answer.body;
  // The setup body goes in as a string, while the city view and the pushes go in as byte spans, so
  // both ways into the decoder are used.
  run(Task::decodeRouter.Deserialize(std::string(text.begin(), text.end())));
  for (const char* kind : {"knight", "archer", "hero"})
    EXPECT_TRUE(The::troopsSetup().Get(std::string(kind))) << kind;
  EXPECT_TRUE(The::troopsSetup().Get(std::string("hero"))->IsHero());

  run(answer("/rest/city/view"));
  ASSERT_TRUE(The::modelManager().GetFirst<CityModel>());
  EXPECT_TRUE(The::modelManager().Get<CombatEntityArmy>(std::make_shared<CombatEntityArmyId>(201)));
  EXPECT_TRUE(The::modelManager().GetFirst<CombatEntityGroup>());

  // The first push carries the flag task; the mover's steps, the raiders' arrival, losses and end follow.
  ASSERT_EQ(world.pushes().size(), 11u);
  // The pushes are ordered by their seconds, not by file name: sorted as text,
  // "10-raiders-killed.json" would come before "3-combat-delta.json".
  EXPECT_EQ(world.pushes()[0].name, "3-combat-delta.json");
  EXPECT_EQ(world.pushes()[0].seconds, 3);
  EXPECT_EQ(world.pushes().back().name, "10-raiders-killed.json");
  auto pushed = Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(world.pushes()[0].bytes));
  run(pushed);
  EXPECT_TRUE(The::modelManager().GetFirst<CombatUpdateModel>());
  EXPECT_TRUE(The::flagManager().IsActiveFlag("demoCombatDelta"));
  // The later pushes are only decoded, not run, so they leave the models and flags checked above
  // as they were.
  for (std::size_t i = 1; i < world.pushes().size(); ++i) {
    EXPECT_TRUE(Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(world.pushes()[i].bytes)))
        << world.pushes()[i].name;
  }
  The::ResetForTesting();
}

}  // namespace
