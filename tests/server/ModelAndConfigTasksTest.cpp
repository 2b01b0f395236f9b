// Model and configuration tasks: registering, replacing and removing models, clearing the registry
// without events, the four configuration registries, and the task container model.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/config/BuildingsSetup.h"
#include "data/config/CampaignSetup.h"
#include "data/config/CraftingSetup.h"
#include "data/config/TroopsSetup.h"
#include "data/models/CampaignModel.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerModel.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "server/tasks/TaskConfigs.h"
#include "data/models/TaskContainerModel.h"
#include "server/tasks/TaskError.h"
#include "server/tasks/TaskManager.h"
#include "server/tasks/TaskModelUpdate.h"
#include "tests/data/ModelChannels.h"
#include "tests/data/WireForms.h"
#include "tests/server/TaskProbe.h"
#include "tests/support/LogCapture.h"

using model_test::ChannelLog;
using testing_support::LogCapture;
using wire_test::Printed;
using wire_test::WireForm;

namespace {

// Each test runs once per wire form: its JSON passes through the form's fromJson before
// Task::DeserializeJson reads it, so one set of expectations holds for all forms. Update on the
// decoded task changes the global registries reached through The, and the tests read the result
// back from there. Model events come from a ChannelLog and messages from the fixture's log, which
// tests clear between steps to tell the messages apart. The registries are global state, so the
// fixture resets The before and after each test and registers the decoders before a test body
// decodes anything.
class ModelTasksTest : public ::testing::TestWithParam<WireForm> {
 protected:
  ModelTasksTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  // A destructor body runs before the members are destroyed, so the log still exists while The is
  // being reset.
  ~ModelTasksTest() override { The::ResetForTesting(); }

  // The result is null when the JSON names something that is no task kind, as the container test
  // below shows; callers that dereference it at once rely on a valid task name.
  std::shared_ptr<Task> Decode(std::string_view json) { return Task::DeserializeJson(GetParam().fromJson(json)); }
  // Each lookup builds a new id object, so a hit also shows that the registry matches ids by value
  // and not by pointer.
  static std::shared_ptr<PlayerModel> Player(std::int64_t id) {
    return The::modelManager().Get<PlayerModel>(std::make_shared<PlayerModelId>(id));
  }

  LogCapture log;
};

}  // namespace

TEST_P(ModelTasksTest, ModelsRegisterInListOrderAndNullEntriesAreLogged) {
  // Made before the update, because it has to be listening when the models register.
  ChannelLog<PlayerModel> channel;
  auto task = Decode(R"({"_t":"TaskModelsUpdate","models":[
      {"_t":"PlayerModel","name":"Ann","modelId":{"_t":"PlayerModelId","id":1}},
      null,
      {"_t":"PlayerModel","name":"Bob","modelId":{"_t":"PlayerModelId","id":2}},
      {"_t":"PlayerModel","name":"Bea","modelId":{"_t":"PlayerModelId","id":2}}]})");
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->Update(), TaskResult::Done);
  ASSERT_NE(Player(1), nullptr);
  ASSERT_NE(Player(2), nullptr);
  EXPECT_EQ(Player(2)->name, "Bea") << "the later of two with one id stays";
  // Traced through the list: Ann registers id 1, the null is skipped, Bob registers id 2, and Bea
  // meets the taken id 2. The last is reported as one replacement (~), not as a removal followed
  // by a registration.
  EXPECT_EQ(channel.entries, (std::vector<std::string>{"+PlayerModel[1]", "+PlayerModel[2]", "~PlayerModel[2]"}));
  // The index is the position in the list with the null counted, and the entries after it are
  // still registered.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"TaskModelsUpdate.Update: null model at index 1"}));

  // The single-model task follows the same rule: id 1 already belongs to Ann, so Cy takes her
  // place.
  auto single = Decode(R"({"_t":"TaskModelUpdate","model":{"_t":"PlayerModel","name":"Cy","modelId":{"_t":"PlayerModelId","id":1}}})");
  EXPECT_EQ(single->Update(), TaskResult::Done);
  EXPECT_EQ(Player(1)->name, "Cy");
}

TEST_P(ModelTasksTest, TasksWithoutModelsOnlyLog) {
  // An absent list and an empty one give the same message here, unlike the configuration tasks,
  // where an empty list logs nothing. The last row has an id that matches no model: for a
  // PlayerModelId this is logged, while the CampaignModelId in the next test is passed over
  // silently.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"_t":"TaskModelUpdate"})", "TaskModelUpdate.Update: no model"},
      {R"({"_t":"TaskModelsUpdate"})", "TaskModelsUpdate.Update: no models"},
      {R"({"_t":"TaskModelsUpdate","models":[]})", "TaskModelsUpdate.Update: no models"},
      {R"({"_t":"TaskRemoveModel"})", "TaskRemoveModel.Update: no modelId"},
      {R"({"_t":"TaskRemoveModel","modelId":{"_t":"PlayerModelId","id":1}})",
       "Trying to remove unknown model: 1 implement GetAffectedType for ModelId"},
  };
  for (const auto& [json, message] : cases) {
    log.Clear();
    EXPECT_EQ(Decode(json)->Update(), TaskResult::Done) << json;
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{message})) << json;
  }
  // None of the rows may leave anything behind in the registry, not even a placeholder for the
  // unknown id.
  EXPECT_EQ(The::modelManager().GetModelCount(), 0);
}

TEST_P(ModelTasksTest, RemovingAModelUnregistersItAndAMissingOneIsPassedOverSilently) {
  auto campaign = std::make_shared<CampaignModel>();
  auto id = std::make_shared<CampaignModelId>();
  // The id is filled in before RegisterModel, since the model is later looked up under it.
  id->id = 5;
  campaign->modelId = id;
  campaign->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Created after the registration, so that it hears only the removal and the count of one below
  // is exact.
  ChannelLog<CampaignModel> channel;
  // The id decoded here is another object than campaign->modelId with the same number 5, so the
  // removal must compare ids by value.
  auto remove = Decode(R"({"_t":"TaskRemoveModel","modelId":{"_t":"CampaignModelId","id":5}})");
  EXPECT_EQ(remove->Update(), TaskResult::Done);
  EXPECT_EQ(The::modelManager().Get<CampaignModel>(campaign->modelId), nullptr);
  ASSERT_EQ(channel.models.size(), 1u) << "one unregistered event";
  // The event carries the very object that was registered, not a copy of it.
  EXPECT_EQ(channel.models[0], campaign);
  log.Clear();
  EXPECT_EQ(Decode(R"({"_t":"TaskRemoveModel","modelId":{"_t":"CampaignModelId","id":5}})")->Update(),
            TaskResult::Done);
  EXPECT_EQ(log.Count(), 0u);
}

TEST_P(ModelTasksTest, RemovingAllModelsEmptiesTheRegistryWithoutEvents) {
  Decode(R"({"_t":"TaskModelsUpdate","models":[
      {"_t":"PlayerModel","name":"Ann","modelId":{"_t":"PlayerModelId","id":1}},
      {"_t":"PlayerModel","name":"Bob","modelId":{"_t":"PlayerModelId","id":2}}]})")
      ->Update();
  ASSERT_EQ(The::modelManager().GetModelCount(), 2);
  // Listening starts after both models are in, so an entry could only come from the clearing
  // itself.
  ChannelLog<PlayerModel> channel;
  EXPECT_EQ(Decode(R"({"_t":"TaskRemoveModels"})")->Update(), TaskResult::Done);
  EXPECT_EQ(The::modelManager().GetModelCount(), 0);
  EXPECT_TRUE(channel.entries.empty());
}

TEST_P(ModelTasksTest, ConfigurationTasksFillTheirRegistriesAndALaterKeyReplaces) {
  // The key sword comes twice, with amounts 1 and 2, around a null entry. The null is logged and
  // skipped, the second sword replaces the first, so amount 2 stays, and bow shows that the list
  // is read to its end.
  auto crafting = Decode(R"({"_t":"TaskConfigsCrafting","configs":[
      {"recipe":"sword","result":{"resourceAmount":1}},
      null,
      {"recipe":"sword","result":{"resourceAmount":2}},
      {"recipe":"bow"}]})");
  EXPECT_EQ(crafting->Update(), TaskResult::Done);
  ASSERT_NE(The::craftingSetup().GetConfigByKey("sword"), nullptr);
  EXPECT_EQ(The::craftingSetup().GetConfigByKey("sword")->result->resourceAmount, 2);
  EXPECT_NE(The::craftingSetup().GetConfigByKey("bow"), nullptr);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"TaskConfigsCrafting.Update: null config"}));

  Decode(R"({"_t":"TaskConfigsTroop","configs":[{"type":"archer","hitpoints":30}]})")->Update();
  ASSERT_NE(The::troopsSetup().Get(std::string("archer")), nullptr);
  EXPECT_EQ(The::troopsSetup().Get(std::string("archer"))->hitpoints, 30);

  // Campaign configs are keyed by an enum: the JSON holds the enumerator's name, and the lookup
  // uses the CampaignSpeed value.
  Decode(R"({"_t":"TaskConfigsCampaign","configs":[{"speed":"COMFORTABLE","speedRatio":2,"price":5}]})")->Update();
  ASSERT_NE(The::campaignSetup().Get(CampaignSpeed::COMFORTABLE), nullptr);
  EXPECT_EQ(The::campaignSetup().Get(CampaignSpeed::COMFORTABLE)->price, 5);

  Decode(R"({"_t":"TaskConfigsBuilding","configs":[{"buildingKind":"BARRACKS","maxBuildings":2}]})")->Update();
  ASSERT_NE(The::buildingsSetup().GetBuildingConfig(std::string("BARRACKS")), nullptr);
  EXPECT_EQ(The::buildingsSetup().GetBuildingConfig(std::string("BARRACKS"))->maxBuildings, 2);
}

TEST_P(ModelTasksTest, AConfigurationTaskWithoutConfigsLogsItsClassAndAnEmptyOneNothing) {
  for (const char* kind : {"TaskConfigsBuilding", "TaskConfigsCampaign", "TaskConfigsCrafting", "TaskConfigsTroop"}) {
    log.Clear();
    // For the troop kind this builds {"_t":"TaskConfigsTroop"}, a task whose list is absent and
    // not merely empty.
    const std::string bare = std::string(R"({"_t":")") + kind + R"("})";
    auto task = Decode(bare);
    ASSERT_NE(task, nullptr) << kind;
    EXPECT_EQ(task->Update(), TaskResult::Done);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{std::string(kind) + ".Update: no configs"}));
    // An absent list is written back without a configs key, while the empty list below keeps its
    // []. The two states must stay distinct through a round trip, because only the absent one is
    // logged.
    EXPECT_EQ(task->Serialize(), Printed(bare));

    log.Clear();
    const std::string empty = std::string(R"({"_t":")") + kind + R"(","configs":[]})";
    auto none = Decode(empty);
    EXPECT_EQ(none->Update(), TaskResult::Done);
    EXPECT_EQ(log.Count(), 0u) << kind;
    EXPECT_EQ(none->Serialize(), Printed(empty));
  }
}

TEST_P(ModelTasksTest, ATaskContainerIsAModelWhoseTasksItsOwnerDrives) {
  ChannelLog<TaskContainerModel> channel;
  const char* json = R"({"_t":"TaskContainerModel","tasks":[{"_t":"TaskWait","timeWait":100},{"_t":"TaskOk"}],
                         "modelId":{"_t":"CityModelId","id":9}})";
  auto container = std::dynamic_pointer_cast<TaskContainerModel>(ServerModel::DeserializeJson(GetParam().fromJson(json)));
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(Task::DeserializeJson(GetParam().fromJson(json)), nullptr) << "not a task kind";
  log.Clear();
  ASSERT_EQ(container->tasks->size(), 2u);
  EXPECT_EQ(container->Serialize(), Printed(json));

  // Decoding the same JSON again gives a second container under the same id 9 with its own task
  // list, which the identity comparison below depends on.
  auto replacement = std::dynamic_pointer_cast<TaskContainerModel>(ServerModel::DeserializeJson(GetParam().fromJson(json)));
  container->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  replacement->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(channel.entries, (std::vector<std::string>{"+TaskContainerModel[9]", "~TaskContainerModel[9]"}))
      << "another task list is another content, compared by identity";
  EXPECT_FALSE(container->Equals(*replacement));
  EXPECT_TRUE(container->Equals(*container));

  // The manager works on the list it is handed and takes finished tasks out of that same list, so
  // the container sees the change directly.
  The::taskManager().Update(container->tasks);
  ASSERT_EQ(container->tasks->size(), 1u) << "the finished TaskOk left the list";
  EXPECT_EQ((*container->tasks)[0]->TypeName(), "TaskWait");
  // Driving a foreign list does not add its tasks to the manager's own.
  EXPECT_EQ(The::taskManager().Count(), 0);

  // A new container writes no tasks key at all; the first Add has to work from that state, without
  // a list being set up beforehand.
  TaskContainerModel empty;
  EXPECT_EQ(empty.Serialize(), Printed(R"({"_t":"TaskContainerModel"})"));
  empty.Add(std::make_shared<TaskOk>());
  EXPECT_EQ(empty.Serialize(), Printed(R"({"_t":"TaskContainerModel","tasks":[{"_t":"TaskOk"}]})"));
}

// TEST_P bodies run only through an instantiation; this one supplies the forms that GetParam
// returns and names each run after its form.
INSTANTIATE_TEST_SUITE_P(Forms, ModelTasksTest, ::testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);
