// The server's resource tasks: read from both wire forms, acting only on the city on screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/ResourceTasks.h"
#include "content/RegisterAllDecoders.h"
#include "tests/city/CityScreenFixture.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace city_test {
namespace {

using K = ResourceKind;
using testing_support::LogCapture;
using wire_test::Printed;
using wire_test::WireForm;

// Decodes resource tasks from JSON in each wire form and runs them against the shared manager with
// no city, another city or their own city on screen. The decoders are registered in SetUp, after
// the base fixture's own, and Decode relies on them to turn the text into the expected task type.
// Update reports Done in every case here, so the tests tell an applied task from a skipped one by
// the held amounts, the events and the log.
class ResourceTasksTest : public CityScreenTest, public ::testing::WithParamInterface<WireForm> {
 protected:
  void SetUp() override {
    CityScreenTest::SetUp();
    Engine::RegisterAllDecoders();
  }
  template <class T>
  std::shared_ptr<T> Decode(std::string_view json) {
    // The literal is first converted to the form under test. A task of another type makes the cast
    // null, which is reported without stopping the test, so callers assert before going on.
    auto task = std::dynamic_pointer_cast<T>(Task::DeserializeJson(GetParam().fromJson(json)));
    EXPECT_NE(task, nullptr) << json;
    return task;
  }
};

constexpr const char* kUpdate = R"({"_t":"TaskCityResourcesUpdate","model":{"_t":"CityResourcesModel",
    "modelId":{"_t":"DefaultModelId","type":"CityResources","id":"1"},
    "current":{"map":{"WOOD":40}},"maximum":{"map":{"WOOD":100}},"income":{"map":{"WOOD":3600}}}})";

// One task object runs against no city, city 2 and then city 1, so only the city on screen differs
// between the outcomes.
TEST_P(ResourceTasksTest, AResourcesModelIsTakenOnlyForTheCityOnScreen) {
  LogCapture log;
  auto task = Decode<TaskCityResourcesUpdate>(kUpdate);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->ToString(), "TaskCityResourcesUpdate[CityResources, 1]");
  EXPECT_EQ(task->Update(), TaskResult::Done);
  EXPECT_EQ(manager().GetCurrent(K::WOOD), 0) << "no city view: nothing";
  EXPECT_TRUE(log.Texts().empty());

  ShowCity(2);
  EXPECT_EQ(task->Update(), TaskResult::Done);
  EXPECT_EQ(manager().GetCurrent(K::WOOD), 0);
  // Another city on screen is worth a warning, while having no city view at all stays silent.
  EXPECT_EQ(log.Texts(platform::LogType::Warning),
            (std::vector<std::string>{"Received city resources update but cityId is different, most likely desync "
                                      "(received for previous city) skipping update process.."}));

  ShowCity(1);
  EXPECT_EQ(task->Update(), TaskResult::Done);
  EXPECT_EQ(manager().GetCurrent(K::WOOD), 40);
  EXPECT_EQ(manager().GetMax(K::WOOD), 100);

  // Without a model the task still decodes; its text loses the bracketed id and Update logs the
  // lack.
  auto empty = Decode<TaskCityResourcesUpdate>(R"({"_t":"TaskCityResourcesUpdate"})");
  EXPECT_EQ(empty->ToString(), "TaskCityResourcesUpdate");
  EXPECT_EQ(empty->Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains("TaskCityResourcesUpdate.Update: no model"));
}

TEST_P(ResourceTasksTest, ARemoveTaskReadsKindNamesAndActsOnItsOwnCity) {
  LogCapture log;
  // The input covers repeated and unknown names as well as overflow: 4294967299 is 2^32 + 3, so
  // its low 32 bits give 3.
  auto task = Decode<TaskCityResourcesRemove>(
      R"({"_t":"TaskCityResourcesRemove","cityId":1,"resources":{"WOOD":5,"NOPE":1,"":2,"IRON":4294967299,"WOOD":7}})");
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(log.Contains("Enum parse error ")) << "a name that is no kind counts as NONE";
  ASSERT_NE(task->resources, nullptr);
  EXPECT_EQ(*task->resources->Find(K::WOOD), 7) << "a later member of a kind overwrites";
  // NOPE's 1 was stored under NONE first and then overwritten by the later member that also counts
  // as NONE.
  EXPECT_EQ(*task->resources->Find(K::NONE), 2);
  EXPECT_EQ(*task->resources->Find(K::IRON), 3) << "kept to 32 bits";
  // Kinds are written by their own names, so NOPE does not come back, and IRON carries the
  // shortened 3.
  EXPECT_EQ(Printed(task->SerializeJson()),
            Printed(R"({"_t":"TaskCityResourcesRemove","cityId":1,"resources":{"WOOD":7,"NONE":2,"IRON":3}})"));
  EXPECT_EQ(Printed(Decode<TaskCityResourcesRemove>(R"({"_t":"TaskCityResourcesRemove"})")->SerializeJson()),
            Printed(R"({"_t":"TaskCityResourcesRemove"})"))
      << "no city id, no map: neither is written";
  // Both maps hold the same three entries but are separate objects, so the tasks differ.
  EXPECT_FALSE(task->Equals(*Decode<TaskCityResourcesRemove>(
      R"({"_t":"TaskCityResourcesRemove","cityId":1,"resources":{"WOOD":7,"NONE":2,"IRON":3}})")))
      << "the amounts compare by identity";

  // The row without a view has to come first, because nothing in the loop takes a shown city away
  // again. Only the last row removes anything: 10 - 7 = 3.
  const std::pair<std::int64_t, int> shown[] = {{-1, 10}, {2, 10}, {1, 3}};  // no view, another city, its city
  for (const auto& [cityOnScreen, woodAfter] : shown) {
    if (cityOnScreen > 0) ShowCity(cityOnScreen);  // a city's arrival resets the held amounts
    // Set after ShowCity, whose reset would otherwise wipe the amounts, and set again each round
    // so every row starts from 10.
    manager().current()->map->Set(K::WOOD, 10);
    manager().current()->map->Set(K::IRON, 10);
    EXPECT_EQ(task->Update(), TaskResult::Done);
    EXPECT_EQ(manager().GetCurrent(K::WOOD), woodAfter) << "city on screen " << cityOnScreen;
  }
  // From the last round: 10 - 3.
  EXPECT_EQ(manager().GetCurrent(K::IRON), 7);
  EXPECT_FALSE(manager().current()->Contains(K::NONE)) << "kinds the city lacks are left alone";

  // City 1 is still on screen, so the city check passes and Update really meets the null map.
  auto noMap = Decode<TaskCityResourcesRemove>(R"({"_t":"TaskCityResourcesRemove","cityId":1})");
  EXPECT_EQ(noMap->resources, nullptr);
  EXPECT_EQ(noMap->Update(), TaskResult::Done);
}

TEST_P(ResourceTasksTest, ACollectTaskAddsItsAmountsInTheCityEvenWithoutTheBuildingOnScreen) {
  auto task = Decode<TaskCollectResources>(R"({"_t":"TaskCollectResources",
      "buildingId":{"_t":"BuildingModelId","id":9},"collectedResources":{"map":{"FOOD":12,"GOLD":3}}})");
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->ToString(), "TaskCollectResources[" + task->buildingId->ToString() + "]");
  manager().current()->map->Set(K::FOOD, 1);
  ResourceRecorder recorder;
  EXPECT_EQ(task->Update(), TaskResult::Done);
  EXPECT_TRUE(recorder.Take().empty()) << "not in the city view: nothing";

  ShowCity(1);
  // Needed again because the city's arrival reset the amounts, and an addition to a city kind
  // without an entry is ignored.
  manager().current()->map->Set(K::FOOD, 1);
  // Started only now, so the count of warnings below covers the task's run and not the city's
  // arrival.
  LogCapture log;
  EXPECT_EQ(task->Update(), TaskResult::Done);
  // FOOD goes from 1 to 1 + 12 = 13. GOLD is player-wide and this test registers no player, so its
  // gain is announced from 0.
  EXPECT_EQ(recorder.Take(), (std::vector<Fired>{{"current", K::FOOD, 1, 13}, {"current", K::GOLD, 0, 3}}));
  EXPECT_EQ(log.Texts(platform::LogType::Warning).size(), 1u) << "the missing building is logged";
  EXPECT_EQ(Decode<TaskCollectResources>(R"({"_t":"TaskCollectResources"})")->Update(), TaskResult::Done);
}

// Runs every test above once per wire form, with FormName supplying the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Forms, ResourceTasksTest, ::testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
}  // namespace city_test
