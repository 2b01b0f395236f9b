// Combat deltas: what they read, how they compare, and the tasks they hand to the task manager each time
// they are received, after their channel has run; over every wire form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/combat/CombatUpdateModel.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Debug.h"
#include "foundation/wire/DataErrors.h"
#include "data/models/ModelManager.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "foundation/tasks/Task.h"
#include "tests/data/ModelFormTest.h"
#include "tests/data/WireForms.h"
#include "tests/support/FramePump.h"
#include "tests/support/TempDir.h"

namespace {

// One list shared by the channel handlers and the tasks, so their order relative to each other can
// be read from it. It is static because tasks built by the decoder have no link to the fixture,
// and so it outlives a case and must be cleared in SetUp.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// A task that notes its run and is done at once.
class RecordingTask : public TaskKind<RecordingTask> {
 public:
  // This name ties three places together: the _t value in the JSON below, the registration in
  // SetUp and the string passed to Unregister in TearDown.
  ENGINE_TYPE_NAME(RecordingTask)
  Wire::Text mark;
  WIRE_FIELDS(RecordingTask, mark)
  TaskResult Update() override {
    Journal().push_back("task " + mark.value_or(""));
    // Done on the first update, so each run leaves exactly one journal line.
    return TaskResult::Done;
  }
};

// All deltas here share this id, so the registry takes a second one as a change of the first and
// not as another model.
constexpr const char* kDeltaId = R"("modelId":{"_t":"DefaultModelId","type":"combat","id":"1"})";

// Wraps the given parts into a whole delta with the id last. The body is passed without a trailing
// comma; an empty body gets no comma either, so Delta("") holds just the type and the id.
std::string Delta(const std::string& body) {
  return R"({"_t":"CombatUpdateModel",)" + body + (body.empty() ? "" : ",") + kDeltaId + "}";
}

// Every part of a delta once. The order entry has an id but no order, and the knight count is 0,
// so that absent and zero values are told apart from missing parts.
const std::string kFull = Delta(
    R"("armyMoved":{"movements":[{"armyId":{"_t":"CombatEntityArmyId","armyId":7},"newPos":{"x":3,"y":3},"currentStep":2}]},)"
    R"("changedCombatEntities":{"entities":{"3:3":[{"_t":"CombatEntityArmy","position":{"x":3,"y":3},)"
    R"("modelId":{"_t":"CombatEntityArmyId","armyId":7}}]}},)"
    R"("tasks":[{"_t":"RecordingTask","mark":"a"},{"_t":"RecordingTask","mark":"b"}],)"
    R"("updateFog":{"_t":"CityFogModel","cells":{"3:3":"SeeNow"},"modelId":{"_t":"CityFogModelId","cityId":1}},)"
    R"("unitsKilled":[{"pos":{"x":5,"y":3},"att":"Enemy","unitsLost":[{"unitId":"archer","count":4}]}],)"
    R"("myUnits":[{"id":{"_t":"CombatEntityArmyId","armyId":7},"newAmounts":[{"unitId":"knight","count":0}]}],)"
    R"("newOrders":[{"id":{"_t":"CombatEntityArmyId","armyId":7}}],)"
    R"("killedArmies":[{"_t":"CombatEntityArmyId","armyId":9}])");

// Runs each case once per wire form. SetUp makes the recording task known to the decoder and
// listens on the delta's three channels; the cases then decode, or decode and register through
// Received, and compare the journal with the expected order.
class CombatUpdates : public model_test::ModelFormTest {
 protected:
  void SetUp() override {
    ModelFormTest::SetUp();
    // Has to come before anything is decoded, since the decoder finds the task's class by its name
    // in this registry.
    Engine::AutoJsonDecoderTasks::Registry().Register<RecordingTask>();
    Journal().clear();
    using Events = EventManager::ServerModelEvent<CombatUpdateModel>;
    appeared_ = Events::OnModelAppeared().Subscribe(nullptr, [](const auto&) { Journal().push_back("appeared"); });
    changed_ = Events::OnModelChanged().Subscribe(nullptr, [](const auto&) { Journal().push_back("changed"); });
    removed_ = Events::OnModelUnregistered().Subscribe(nullptr, [](const auto&) { Journal().push_back("removed"); });
  }
  // The channels and the task registry are static and outlast the fixture; handlers left behind
  // would write every line twice in the next case.
  void TearDown() override {
    using Events = EventManager::ServerModelEvent<CombatUpdateModel>;
    Events::OnModelAppeared().UnSubscribe(nullptr, appeared_);
    Events::OnModelChanged().UnSubscribe(nullptr, changed_);
    Events::OnModelUnregistered().UnSubscribe(nullptr, removed_);
    Engine::AutoJsonDecoderTasks::Registry().Unregister("RecordingTask");
    ModelFormTest::TearDown();
  }
  // Decodes and registers in one go. The handlers and the tasks have run by the time it returns,
  // so cases read the journal without stepping a frame.
  std::shared_ptr<CombatUpdateModel> Received(const std::string& json) {
    auto delta = Decode<CombatUpdateModel>(json);
    if (delta) delta->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    return delta;
  }

 private:
  Subscription appeared_, changed_, removed_;
};

TEST_P(CombatUpdates, EveryPartIsRead) {
  auto delta = Decode<CombatUpdateModel>(kFull);
  // Checks all parts before the lines below follow their pointers.
  ASSERT_TRUE(delta && delta->armyMoved && delta->changedCombatEntities && delta->tasks && delta->updateFog &&
              delta->unitsKilled && delta->myUnits && delta->newOrders && delta->killedArmies);
  EXPECT_EQ(delta->armyMoved->movements->at(0)->currentStep, 2);
  EXPECT_EQ(delta->changedCombatEntities->entities->size(), 1u);
  ASSERT_EQ(delta->tasks->size(), 2u);
  EXPECT_EQ(delta->tasks->at(1)->TypeName(), "RecordingTask");
  EXPECT_EQ(delta->updateFog->cells->size(), 1u);
  EXPECT_EQ(delta->unitsKilled->at(0)->TotalLostUnits(), 4);
  EXPECT_EQ(delta->myUnits->at(0)->newAmounts->at(0)->count, 0);
  EXPECT_FALSE(delta->newOrders->at(0)->order) << "an entry that ends the army's order";
  EXPECT_EQ(delta->killedArmies->at(0)->armyId, 9);
  EXPECT_TRUE(Journal().empty()) << "reading runs nothing";
}

TEST_P(CombatUpdates, AbsentKeysLeaveNothingEmptyArraysEmptyListsAndOddElementsEmptyEntries) {
  auto bare = Decode<CombatUpdateModel>(Delta(""));
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->armyMoved || bare->changedCombatEntities || bare->tasks || bare->updateFog ||
               bare->unitsKilled || bare->myUnits || bare->newOrders || bare->killedArmies);

  auto empty = Decode<CombatUpdateModel>(
      Delta(R"("tasks":[],"unitsKilled":[],"myUnits":[7],"newOrders":[],"killedArmies":["x"])"));
  ASSERT_TRUE(empty && empty->tasks && empty->myUnits && empty->killedArmies);
  EXPECT_TRUE(empty->tasks->empty());
  EXPECT_TRUE(empty->unitsKilled->empty());
  ASSERT_EQ(empty->myUnits->size(), 1u);
  // An element of the wrong kind becomes a null entry and the list keeps its length, so whoever
  // walks these lists must expect nulls.
  EXPECT_EQ(empty->myUnits->at(0), nullptr);
  ASSERT_EQ(empty->killedArmies->size(), 1u);
  EXPECT_EQ(empty->killedArmies->at(0), nullptr);

  auto units = MyUnitsCountUpdatedModel::DeserializeJson(Read(R"({"id":{"_t":"CombatEntityArmyId","armyId":2}})"));
  ASSERT_TRUE(units && units->id);
  EXPECT_FALSE(units->newAmounts);
  // Two separate reads are equal here because neither holds a list; the next case shows the
  // opposite.
  EXPECT_EQ(*units, *MyUnitsCountUpdatedModel::DeserializeJson(Read(R"({"id":{"_t":"CombatEntityArmyId","armyId":2}})")));
  EXPECT_EQ(CombatUpdateModel::DeserializeJson(nullptr), nullptr);
}

TEST_P(CombatUpdates, TwoReadsOfOneTextAreUnequalUnlessTheyCarryNoList) {
  auto a = Decode<CombatUpdateModel>(kFull);
  EXPECT_TRUE(*a == *a);
  // Lists compare by identity, not content: each read builds its own list objects, so the same
  // text gives unequal deltas, even when the list is empty as in the next line. Only the delta
  // compared with itself is equal.
  EXPECT_FALSE(*a == *Decode<CombatUpdateModel>(kFull));
  EXPECT_FALSE(*Decode<CombatUpdateModel>(Delta(R"("tasks":[])")) == *Decode<CombatUpdateModel>(Delta(R"("tasks":[])")));
  EXPECT_EQ(*Decode<CombatUpdateModel>(Delta("")), *Decode<CombatUpdateModel>(Delta("")));
  // Equal deltas must also give equal hashes.
  EXPECT_EQ(Decode<CombatUpdateModel>(Delta(""))->GetHashCode(), Decode<CombatUpdateModel>(Delta(""))->GetHashCode());

  auto units = MyUnitsCountUpdatedModel::DeserializeJson(Read(R"({"newAmounts":[]})"));
  EXPECT_FALSE(*units == *MyUnitsCountUpdatedModel::DeserializeJson(Read(R"({"newAmounts":[]})")));
}

// The delta runs its tasks each time it is received, after the channel's handlers (the combat controller
// applies the delta there first); unregistering runs nothing and fires no channel.
TEST_P(CombatUpdates, TasksRunOncePerDeltaReceivedAfterTheChannel) {
  Received(kFull);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"appeared", "task a", "task b"}));
  // The same text again counts as a change, because its lists are new objects, and its tasks run a
  // second time.
  Received(kFull);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"appeared", "task a", "task b", "changed", "task a", "task b"}));
  registry().GetFirst<CombatUpdateModel>()->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  // Two receipts left three lines each. The handler for removals is subscribed and would have
  // added a seventh.
  EXPECT_EQ(Journal().size(), 6u);
  EXPECT_EQ(registry().GetModelCount(), 0);

  Journal().clear();
  Received(Delta(""));
  // Differs from the bare delta before it only by an empty list, which is enough for a change;
  // with no task in it, nothing follows in the journal.
  Received(Delta(R"("tasks":[])"));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"appeared", "changed"}));
}

TEST_P(CombatUpdates, ACellNameThatIsNoPositionFailsTheWholeDelta) {
  // The first key is a valid cell and the task is sound, so the checks below show that one bad key
  // drops the good parts too.
  const std::string bad = Delta(
      R"("changedCombatEntities":{"entities":{"3:3":[],"three":[]}},"tasks":[{"_t":"RecordingTask","mark":"a"}])");
  EXPECT_THROW(Decode<CombatUpdateModel>(bad), Wire::DecodeError);
  // The error also passes through an enclosing task, rather than leaving it with an empty model.
  EXPECT_THROW(Task::DeserializeJson(Read(R"({"_t":"TaskModelUpdate","model":)" + bad + "}")), Wire::DecodeError);
  EXPECT_EQ(registry().GetModelCount(), 0);
  EXPECT_TRUE(Journal().empty());
}

TEST_P(CombatUpdates, TheDebugSwitchLogsEachNotification) {
  testing_support::FramePump pump;
  Received(Delta(""));
  EXPECT_FALSE(log.Contains("Combat model appeared")) << "no switch table: off";

  // Singleton slots and loaded tables are process-wide, so both are emptied before the new hub and
  // asset root are set up; otherwise earlier ones could still answer.
  Engine::ResetSingletonSlots();
  testing_support::TempDir assets;
  assets.Write("Debug.json", R"({"debugCombatUpdateModel": true})");
  AssetTables::Clear();
  platform::Resources::SetRoot(assets.path());
  auto* hub = platform::GameObject::Create("Hub")->AddComponent<AppService>();
  hub->_debug = AssetTables::Load<SO_Debug>("Debug");
  ASSERT_NE(hub->_debug, nullptr);

  // The bare delta from above is still registered, so this one is a change. Unregistering it then
  // lets the last delta appear anew, which gives each of the three messages one cause.
  Received(Delta(R"("tasks":[])"));  // a new list: a change
  registry().GetFirst<CombatUpdateModel>()->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  Received(Delta(""));
  EXPECT_TRUE(log.Contains("Combat model changed"));
  EXPECT_TRUE(log.Contains("Combat model unregistered"));
  EXPECT_TRUE(log.Contains("Combat model appeared"));
  AssetTables::Clear();
  // The root must stop pointing at the temporary folder, which goes away with this case.
  platform::Resources::SetRoot({});
  Engine::ResetSingletonSlots();
}

INSTANTIATE_TEST_SUITE_P(Forms, CombatUpdates, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
