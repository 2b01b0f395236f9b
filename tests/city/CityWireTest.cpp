// The city's job-button records and building tasks on the wire, over both forms: what they write and in
// which key order, how a bad state name reads, and the job update's request on a fake UTC clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "city/BuildingTasks.h"
#include "data/models/CityJobButtons.h"
#include "data/models/TaskBuildingJobUpdate.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "server/requests/CityRequests.h"
#include "foundation/tasks/Task.h"
#include "tests/data/WireForms.h"
#include "tests/server/RequestProbes.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// Runs each test below once per wire form. The same JSON text is read through either form, and the
// results must not differ.
class CityWireForms : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  // The services are global, so they are reset before and after each test; otherwise a model or
  // task left by one could change the next.
  CityWireForms() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  ~CityWireForms() override { The::ResetForTesting(); }
  Engine::ITovObjectPtr Form(std::string_view json) const { return GetParam().fromJson(json); }
  // The "_t" key picks the class. The tests then cast to the task they expect and get null if
  // another one was made.
  std::shared_ptr<Task> DecodeTask(std::string_view json) const { return Task::DeserializeJson(Form(json)); }

  testing_support::LogCapture log;
};

TEST_P(CityWireForms, JobRecordsWriteOnlyWhatIsSetAndOnlyTheTileRecordNamesItsClass) {
  struct Case {
    const char* name;
    std::shared_ptr<JobButtonDetails> record;
    const char* written;
  };
  // The state is set in this record and left alone in the one made directly in the table, which
  // shows that an unset state is not written at all.
  auto disabled = std::make_shared<BuildingJobButtonDetails>("TRAIN");
  disabled->state = CityServiceState::Disabled;
  auto tile = std::make_shared<TileJobButtonDetails>("PLANT");
  tile->tileType = "GRASS";
  tile->state = CityServiceState::Enabled;
  auto city = std::make_shared<CityJobButtonDetails>("RENAME");
  city->isContextNeeded = true;
  city->eventCount = 2;
  // The order of the keys is checked too: state stands before jobId, while isContextNeeded comes
  // last. Building and city records carry no "_t", so their reader has to know the class
  // beforehand.
  const Case cases[] = {
      {"a building job with only its id", std::make_shared<BuildingJobButtonDetails>("TRAIN"), R"({"jobId":"TRAIN"})"},
      {"a disabled building job", disabled, R"({"state":"Disabled","jobId":"TRAIN"})"},
      {"a tile service", tile,
       R"({"_t":"TileJobButtonDetails","tileType":"GRASS","state":"Enabled","jobId":"PLANT"})"},
      {"a city job that needs its context", city, R"({"jobId":"RENAME","eventCount":2,"isContextNeeded":true})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.record->Serialize(), Printed(c.written)) << c.name;
  }

  // Each reads back what it wrote, whatever the form.
  auto tileBack = TileJobButtonDetails::DeserializeJson(Form(tile->Serialize()));
  ASSERT_TRUE(tileBack);
  EXPECT_EQ(tileBack->tileType, "GRASS");
  EXPECT_EQ(tileBack->state, CityServiceState::Enabled);
  auto cityBack = CityJobButtonDetails::DeserializeJson(Form(city->Serialize()));
  ASSERT_TRUE(cityBack);
  EXPECT_TRUE(cityBack->isContextNeeded);
  EXPECT_EQ(cityBack->eventCount, 2);
  EXPECT_EQ(cityBack->ToString(), "CityJobButtonDetails[RENAME]");
  // No form gives no record, and the check below shows that nothing is logged for it.
  EXPECT_EQ(CityJobButtonDetails::DeserializeJson(nullptr), nullptr);
  EXPECT_EQ(log.Count(), 0u);
}

TEST_P(CityWireForms, AStateThatNamesNoServiceStateIsLoggedAndTheOtherKeysStillRead) {
  // The bad state comes first on purpose of the check: the keys behind it prove that reading goes
  // on after the error.
  auto record = BuildingJobButtonDetails::DeserializeJson(
      Form(R"({"state":"Sleeping","jobId":"TRAIN","icon":"sword","title":"drill","eventCount":3})"));
  ASSERT_TRUE(record);
  // An unknown name leaves the state at None, the same as a missing key. The log entry is the one
  // trace of the difference.
  EXPECT_EQ(record->state, CityServiceState::None);
  EXPECT_EQ(record->jobId, "TRAIN");
  EXPECT_EQ(record->icon, "sword");
  EXPECT_EQ(record->title, "drill");
  EXPECT_EQ(record->eventCount, 3);
  EXPECT_TRUE(log.Contains("Enum parse error "));
}

TEST_P(CityWireForms, AJobUpdateCarriesItsBuildingIdBeforeItsTime) {
  // The time is in milliseconds and far above what 32 bits hold, so a narrower field would already
  // fail on reading.
  constexpr std::string_view kUpdate =
      R"({"_t":"TaskBuildingJobUpdate","buildingId":{"_t":"BuildingModelId","buildingId":4,"cityId":1},)"
      R"("tillTime":1704067230000})";
  auto task = std::dynamic_pointer_cast<TaskBuildingJobUpdate>(DecodeTask(kUpdate));
  ASSERT_TRUE(task);
  ASSERT_TRUE(task->buildingId);
  EXPECT_EQ(*task->buildingId, BuildingModelId(4, 1));
  EXPECT_EQ(task->tillTime, 1704067230000);
  EXPECT_EQ(task->Serialize(), Printed(kUpdate));

  // The two tasks differ by one millisecond. Equality goes by the values of id and time, so
  // separate id objects with the same numbers are equal, and equal tasks must have equal hashes.
  TaskBuildingJobUpdate same(std::make_shared<BuildingModelId>(4, 1), 1704067230000);
  TaskBuildingJobUpdate later(std::make_shared<BuildingModelId>(4, 1), 1704067230001);
  EXPECT_TRUE(TaskEquals(task, std::make_shared<TaskBuildingJobUpdate>(same)));
  EXPECT_EQ(task->GetHashCode(), same.GetHashCode());
  EXPECT_FALSE(TaskEquals(task, std::make_shared<TaskBuildingJobUpdate>(later)));
  // Two missing tasks count as equal, so callers need not test for null first.
  EXPECT_TRUE(TaskEquals(nullptr, nullptr));
  EXPECT_EQ(task->ToString(), "TaskBuildingJobUpdate");
}

TEST_P(CityWireForms, AConstructionUpdateWritesItsStateByNameAndOnlyWhenNotOk) {
  // 8589934597 is 2 x 4294967296 + 5. Cut to 32 bits it would read as 5, so this id shows that the
  // order number keeps its full width.
  constexpr std::string_view kConstruct =
      R"({"_t":"TaskBuildingConstruct","orderId":8589934597,)"
      R"("buildingModelId":{"_t":"BuildingModelId","buildingId":2,"cityId":1},)"
      R"("state":"BUILDING","toLevel":2,"secondsCurrent":30,"secondsMax":120})";
  auto task = std::dynamic_pointer_cast<TaskBuildingConstruct>(DecodeTask(kConstruct));
  ASSERT_TRUE(task);
  EXPECT_EQ(task->GetOrderId(), 8589934597);
  EXPECT_EQ(task->state, BuildingState::BUILDING);
  EXPECT_EQ(task->Serialize(), Printed(kConstruct)) << "the keys in writing order";
  EXPECT_EQ(task->ToString(),
            "TaskBuildingConstruct updated building<" + task->buildingModelId->ToString() +
                "> state<BUILDING> toLevel<2> seconds<30> secondsMax<120>");

  // A missing state reads as OK, and OK is not written back. The short text therefore survives the
  // round trip without gaining a key.
  auto ok = std::dynamic_pointer_cast<TaskBuildingConstruct>(
      DecodeTask(R"({"_t":"TaskBuildingConstruct","secondsMax":5})"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->state, BuildingState::OK);
  EXPECT_EQ(ok->Serialize(), Printed(R"({"_t":"TaskBuildingConstruct","secondsMax":5})"));

  auto bad = std::dynamic_pointer_cast<TaskBuildingConstruct>(
      DecodeTask(R"({"_t":"TaskBuildingConstruct","state":"RUINED","toLevel":3,"secondsCurrent":7})"));
  ASSERT_TRUE(bad);
  // A bad name falls back to OK and not to a state of its own, so the task looks like a finished
  // one and just the log tells of the error.
  EXPECT_EQ(bad->state, BuildingState::OK);
  EXPECT_EQ(bad->toLevel, 3) << "the keys after a bad state still read";
  EXPECT_EQ(bad->secondsCurrent, 7);
  EXPECT_TRUE(log.Contains("Enum parse error "));

  // Decoded a second time to get a separate object, so equality cannot come from comparing a
  // pointer with itself.
  auto same = std::dynamic_pointer_cast<TaskBuildingConstruct>(DecodeTask(kConstruct));
  EXPECT_TRUE(TaskEquals(task, same));
  EXPECT_EQ(task->GetHashCode(), same->GetHashCode());
  EXPECT_FALSE(TaskEquals(task, bad));
}

TEST_P(CityWireForms, CreateAndUnregisterCarryTheirModelAndId) {
  // The model inside the task has its own "_t" and id, so this also goes through the decoders of
  // the nested classes.
  auto create = std::dynamic_pointer_cast<TaskCityBuildingCreate>(DecodeTask(
      R"({"_t":"TaskCityBuildingCreate","model":{"_t":"CityBuildingModel","type":"farm","level":1,)"
      R"("modelId":{"_t":"BuildingModelId","buildingId":3,"cityId":1}}})"));
  ASSERT_TRUE(create);
  ASSERT_TRUE(create->model);
  EXPECT_EQ(create->model->type, "farm");
  auto unregister = std::dynamic_pointer_cast<TaskUnregisterBuilding>(DecodeTask(
      R"({"_t":"TaskUnregisterBuilding","modelId":{"_t":"BuildingModelId","buildingId":3,"cityId":1}})"));
  ASSERT_TRUE(unregister);
  ASSERT_TRUE(unregister->modelId);
  EXPECT_EQ(*unregister->modelId, BuildingModelId(3, 1));
  // The class name must be the first key written.
  EXPECT_EQ(Engine::JsonObject::Parse(unregister->Serialize())->begin()->first, "_t");
}

// Without this line the tests above would be compiled but have no form to run with. The form's
// name goes into the test's name, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Forms, CityWireForms, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

// The job update on a fake UTC clock, its request caught by a stand-in transport.
class JobUpdateClockTest : public ::testing::Test {
 protected:
  JobUpdateClockTest() { The::ResetForTesting(); }
  ~JobUpdateClockTest() override { The::ResetForTesting(); }

  std::string SentBody(std::size_t index) const {
    return transport.sendings.at(index).request->Serialize();
  }

  // Each step moves the clock by half a second, so two steps make up the 1000 milliseconds used
  // below.
  testing_support::FramePump pump{0.5};
  request_test::FakeTransport transport;
};

TEST_F(JobUpdateClockTest, AJobUpdateWaitsForItsTimeAndThenAsksOnce) {
  // The clock starts at this value. With the task due 1000 later, 1000 milliseconds are left at
  // the first update, 500 after one step and 0 after two. Reaching the time exactly is enough to
  // be due.
  const std::int64_t now = testing_support::FramePump::kDefaultUtcMilliseconds;
  TaskBuildingJobUpdate task(std::make_shared<BuildingModelId>(4, 1), now + 1000);
  EXPECT_EQ(task.Update(), TaskResult::Continue);
  pump.Step();
  EXPECT_EQ(task.Update(), TaskResult::Continue) << "half a second to go";
  EXPECT_TRUE(transport.sendings.empty());
  pump.Step();
  EXPECT_EQ(task.Update(), TaskResult::Done) << "due now";
  ASSERT_EQ(transport.sendings.size(), 1u);
  EXPECT_EQ(transport.sendings[0].request->url(), "rest/building/updateJobs");
  // The request carries the building alone; the time served for the waiting and is not sent.
  EXPECT_EQ(SentBody(0), Printed(R"({"buildingId":{"_t":"BuildingModelId","buildingId":4,"cityId":1}})"));
}

TEST_F(JobUpdateClockTest, AJobUpdateDueInThePastOrAtZeroAsksInItsFirstUpdate) {
  const std::int64_t now = testing_support::FramePump::kDefaultUtcMilliseconds;
  // One time is a minute ago and the other is zero, which has no special meaning and is simply
  // long past. Neither task waits for a frame.
  for (std::int64_t tillTime : {now - 60000, std::int64_t{0}}) {
    TaskBuildingJobUpdate task(std::make_shared<BuildingModelId>(4, 1), tillTime);
    EXPECT_EQ(task.Update(), TaskResult::Done) << tillTime;
  }
  EXPECT_EQ(transport.sendings.size(), 2u);
  // A task with nothing set is due at once and still sends its request, the third in this test.
  TaskBuildingJobUpdate withoutBuilding;
  EXPECT_EQ(withoutBuilding.Update(), TaskResult::Done);
  ASSERT_EQ(transport.sendings.size(), 3u);
  EXPECT_EQ(SentBody(2), Printed("{}")) << "no building id: the key is left out";
}

// Building tasks that arrive while no city is shown.
class BuildingTasksTest : public ::testing::Test {
 protected:
  BuildingTasksTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  ~BuildingTasksTest() override { The::ResetForTesting(); }
  testing_support::FramePump pump;
  testing_support::LogCapture log;
};

TEST_F(BuildingTasksTest, WithoutACityViewCreateAndConstructAreDoneAndChangeNothing) {
  TaskCityBuildingCreate create;
  // The model has a valid id, so the empty lookup below is due to the missing view and not to a
  // model that could not be registered.
  create.model = std::make_shared<CityBuildingModel>();
  create.model->modelId = std::make_shared<BuildingModelId>(3, 1);
  EXPECT_EQ(create.Update(), TaskResult::Done);
  EXPECT_EQ(The::modelManager().Get<CityBuildingModel>(create.model->modelId), nullptr);

  TaskBuildingConstruct construct;
  construct.buildingModelId = std::make_shared<BuildingModelId>(3, 1);
  construct.state = BuildingState::BUILDING;
  EXPECT_EQ(construct.Update(), TaskResult::Done);
  // The warning belongs to a building that a shown city does not have. Its absence means that the
  // task ended before looking for the building.
  EXPECT_FALSE(log.Contains("received for building which does not exist")) << "no view: not even a warning";
}

TEST_F(BuildingTasksTest, UnregisterRemovesARegisteredBuildingAndIgnoresAnUnknownOne) {
  auto model = std::make_shared<CityBuildingModel>();
  model->modelId = std::make_shared<BuildingModelId>(3, 1);
  model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Makes sure that the building is really there, or the last check of this test would pass
  // without anything being removed.
  ASSERT_NE(The::modelManager().Get<CityBuildingModel>(model->modelId), nullptr);

  TaskUnregisterBuilding unknown;
  // Same city, other building number: the id has to match in full before a model is removed.
  unknown.modelId = std::make_shared<BuildingModelId>(4, 1);
  EXPECT_EQ(unknown.Update(), TaskResult::Done);
  EXPECT_NE(The::modelManager().Get<CityBuildingModel>(model->modelId), nullptr);
  // A task without an id is also Done and removes nothing; the building is still there for the
  // last step.
  TaskUnregisterBuilding none;
  EXPECT_EQ(none.Update(), TaskResult::Done);

  TaskUnregisterBuilding known;
  // A new id object with the same numbers as the registered one, so the model is found by value
  // and not by pointer.
  known.modelId = std::make_shared<BuildingModelId>(3, 1);
  EXPECT_EQ(known.Update(), TaskResult::Done);
  EXPECT_EQ(The::modelManager().Get<CityBuildingModel>(model->modelId), nullptr);
}

}  // namespace
