// City buildings: read from both wire forms and written back, their text, craft orders and their time
// left, the configuration reached through the building asset of the kind, and their announcements.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "data/models/TaskBuildingJobUpdate.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Environments.h"
#include "data/config/BuildingConfig.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "tests/data/AssetHub.h"
#include "tests/data/ModelChannels.h"
#include "tests/data/WireForms.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"

using model_test::ChannelLog;
using platform::ScriptableObject;
using testing_support::LogCapture;

namespace {

// Takes city buildings from wire text to the configuration behind them, in separate groups of
// tests. CityBuildingForms decodes through ServerModel, so the tag picks the class, and compares
// what is written back. CityBuildingConfigTest needs no wire text: it links a database, an
// environment, a building asset and a configuration by hand, and the model finds its way along
// them by type and level. Craft orders and re-registration are tested without a fixture. This
// sample holds a null order and nested tagged objects, and serves both the round trip and the
// registry test.
constexpr const char* kBarracks =
    R"({"_t":"CityBuildingModel","type":"barracks","state":"BUILDING","health":120,"level":2,"style":"stone",)"
    R"("seconds":30,"secondsMax":60,"position":{"x":3,"y":4},)"
    R"("craftOrders":[{"amount":5,"recipe":"swordsman","timeCur":7.5,"timeMax":10},null],)"
    R"("jobStates":{"jobList":[{"_t":"JobButtonDetails","state":"Enabled","jobId":"TRAIN"}],)"
    R"("taskJobUpdate":{"_t":"TaskBuildingJobUpdate","buildingId":{"_t":"BuildingModelId","buildingId":2,"cityId":7},)"
    R"("tillTime":1704067260000}},)"
    R"("modelId":{"_t":"BuildingModelId","buildingId":2,"cityId":7}})";

std::vector<wire_test::WireForm> BothForms() {
  return {{"Json", &wire_test::JsonForm}, {"Binary", &testing_support::BinaryFormObject}};
}

class CityBuildingForms : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  void TearDown() override { The::ResetForTesting(); }
  // Yields null when the decoded model is of another class, so tests assert the result before they
  // use it.
  std::shared_ptr<CityBuildingModel> Decode(std::string_view json) const {
    return std::dynamic_pointer_cast<CityBuildingModel>(
        ServerModel::DeserializeJson(GetParam().fromJson(json)));
  }
  LogCapture log;
};

}  // namespace

TEST_P(CityBuildingForms, ABuildingReadsItsOrdersAndJobStatesAndWritesThemBack) {
  auto building = Decode(kBarracks);
  ASSERT_TRUE(building);
  EXPECT_EQ(building->type, "barracks");
  EXPECT_EQ(building->state, BuildingState::BUILDING);
  EXPECT_EQ(building->level, 2);
  EXPECT_EQ(*building->position, MapPosition(3, 4));
  // Dereferencing compares the ids by value; the building's number comes first and the city's
  // second.
  EXPECT_EQ(*building->modelId, BuildingModelId(2, 7));
  ASSERT_TRUE(building->craftOrders);
  ASSERT_EQ(building->craftOrders->size(), 2u);
  EXPECT_EQ((*building->craftOrders)[0]->recipe, "swordsman");
  EXPECT_FLOAT_EQ((*building->craftOrders)[0]->timeCur, 7.5f);
  // A null order keeps its place in the list instead of being skipped, so the positions of the
  // others do not shift.
  EXPECT_EQ((*building->craftOrders)[1], nullptr);
  ASSERT_TRUE(building->jobStates);
  ASSERT_TRUE(building->jobStates->taskJobUpdate);
  EXPECT_EQ(building->jobStates->taskJobUpdate->tillTime, 1704067260000);
  ASSERT_TRUE(building->jobStates->taskJobUpdate->buildingId);
  EXPECT_EQ(*building->jobStates->taskJobUpdate->buildingId, BuildingModelId(2, 7));
  EXPECT_EQ((*building->jobStates->jobList)[0]->jobId, "TRAIN");
  EXPECT_EQ(building->ToString(),
            "building type<barracks> level2 state<BUILDING> health<120> seconds<30> secondsMax<60>");

  // What both forms write is the same, and it reads back to the same text.
  auto fromJson = std::dynamic_pointer_cast<CityBuildingModel>(
      ServerModel::DeserializeJson(wire_test::JsonForm(kBarracks)));
  // Comparing against a read from JSON shows that nothing was lost or altered on the way through
  // the current form.
  EXPECT_EQ(building->Serialize(), fromJson->Serialize());
  auto again = std::dynamic_pointer_cast<CityBuildingModel>(
      ServerModel::DeserializeJson(wire_test::JsonForm(building->Serialize())));
  // Writing, reading and writing again must give the same text, so the written form is stable.
  EXPECT_EQ(again->Serialize(), building->Serialize());
  auto written = Engine::JsonObject::Parse(building->Serialize());
  // The tag is expected as the first key, here and in the nested job update below.
  EXPECT_EQ(written->begin()->first, "_t");
  EXPECT_EQ(written->FindValue("craftOrders")->Array()->Length(), 2);
  EXPECT_EQ((*written->FindValue("craftOrders")->Array())[1].Type(), Engine::JsonValueType::Null);
  EXPECT_EQ(written->FindValue("jobStates")->Obj()->FindValue("taskJobUpdate")->Obj()->begin()->second.Str(),
            "TaskBuildingJobUpdate");
  EXPECT_EQ(log.Count(), 0u);
}

TEST_P(CityBuildingForms, AnIdleBuildingAtLevelZeroWritesNeitherStateNorLevelAndABadStateIsLogged) {
  auto idle =
      Decode(R"({"_t":"CityBuildingModel","type":"farm","modelId":{"_t":"BuildingModelId","buildingId":1}})");
  ASSERT_TRUE(idle);
  auto written = Engine::JsonObject::Parse(idle->Serialize());
  // OK is the idle state and, like level 0 and absent orders, is left out of the text.
  EXPECT_FALSE(written->ContainsKey("state"));
  EXPECT_FALSE(written->ContainsKey("level"));
  EXPECT_FALSE(written->ContainsKey("craftOrders"));

  auto bad = Decode(R"({"_t":"CityBuildingModel","state":"RUINED","level":4294967298,)"
                    R"("modelId":{"_t":"BuildingModelId","buildingId":1}})");
  // An unknown state name falls back to OK, so a damaged building looks idle, and the log is the
  // only sign of it.
  EXPECT_EQ(bad->state, BuildingState::OK);
  // 4294967298 is 2^32 + 2, so cutting it to 32 bits leaves 2.
  EXPECT_EQ(bad->level, 2) << "the low 32 bits";
  // The one entry belongs to the state name; the oversized level is cut without a message.
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("Enum parse error "));
}

INSTANTIATE_TEST_SUITE_P(Forms, CityBuildingForms, testing::ValuesIn(BothForms()), wire_test::FormName);

// The result is timeMax minus timeCur without its fraction, held between 0 and the largest 32-bit
// integer: 10 - 7.5 = 2.5 gives 2, and 9.9 - 2 = 7.9 gives 7. An order past its time, 12 of 10,
// gives 0 and not -2. Huge or infinite times stop at the upper bound, and NaN, which has no
// meaningful integer value, gives 0.
TEST(CraftOrderModelTest, TimeLeftStaysWithinTheOrdersTimeInWholeSeconds) {
  const float inf = std::numeric_limits<float>::infinity();
  struct {
    float timeCur;
    float timeMax;
    std::int32_t left;
  } cases[] = {{7.5f, 10.0f, 2},
               {12.0f, 10.0f, 0},
               {0.0f, 10.0f, 10},
               {0.0f, 0.0f, 0},
               {2.0f, 9.9f, 7},
               {0.0f, 1e20f, std::numeric_limits<std::int32_t>::max()},
               {0.0f, inf, std::numeric_limits<std::int32_t>::max()},
               {std::nanf(""), 10.0f, 0}};
  for (const auto& c : cases) {
    CraftOrderModel order;
    order.timeCur = c.timeCur;
    order.timeMax = c.timeMax;
    EXPECT_EQ(order.GetTotalTimeLeft(), c.left) << c.timeCur << " of " << c.timeMax;
  }
  auto partial = CraftOrderModel::DeserializeJson(wire_test::JsonForm(R"({"amount":3,"timeCur":2.5})"));
  EXPECT_EQ(partial->timeMax, 0.0f) << "an absent time stays 0";
  // With timeMax at 0 the difference is -2.5, which is raised to 0, so an incomplete order never
  // shows a negative time.
  EXPECT_EQ(partial->GetTotalTimeLeft(), 0);
  // The absent time is not written as 0, so the text comes back as it was received.
  EXPECT_EQ(partial->Serialize(), wire_test::Printed(R"({"amount":3,"timeCur":2.5})"));

  int finished = 0;
  partial->OnFinished().Subscribe(nullptr, [&] { ++finished; });
  partial->OnFinished().Trigger();
  EXPECT_EQ(finished, 1);
}

namespace {

class CityBuildingConfigTest : public ::testing::Test {
 protected:
  CityBuildingConfigTest() {
    The::ResetForTesting();
    auto environment = ScriptableObject::CreateInstance<SO_Environments>();
    environment->_buildings = ScriptableObject::CreateInstance<SO_Buildings>();
    // A folder that does not exist leaves the asset listed by hand as the only building available.
    environment->_buildings->_resourcesPath = "No such folder";
    auto asset = ScriptableObject::CreateInstance<SO_Environment_Building>();
    asset->_type = "barracks";
    environment->_buildings->_buildings = {asset};
    database->_environment = environment;
    // The hub receives the database once the environment is in place, so the building asset can be
    // reached from it.
    hub = std::make_unique<asset_test::AssetHub>(database);

    config = std::make_shared<BuildingConfig>();
    config->buildingKind = "barracks";
    config->levels = Wire::NewList<std::shared_ptr<BuildingLevelConfig>>();
    // Creates level 1 with a footprint of 1 by 1 and level 2 with 2 by 2, so that a wrong index
    // shows up in the size.
    for (int width : {1, 2}) {
      auto level = std::make_shared<BuildingLevelConfig>();
      level->size = MapPosition::Create(width, width);
      config->levels->push_back(level);
    }
    config->levels->push_back(std::make_shared<BuildingLevelConfig>());  // a level without a footprint
    // The model takes its configuration from the asset, so the tests depend on this link.
    asset->SetBuildingConfig(config);
    // Drops whatever the setup logged, so that a test can expect a count of zero.
    log.Clear();
  }
  ~CityBuildingConfigTest() override { The::ResetForTesting(); }

  // Only type and level are filled, since the lookup of configuration and footprint needs neither
  // an id nor registration.
  static std::shared_ptr<CityBuildingModel> Building(std::string type, std::int32_t level) {
    auto building = std::make_shared<CityBuildingModel>();
    building->type = std::move(type);
    building->level = level;
    return building;
  }

  // Members are created in this order and destroyed in reverse: the log is listening before the
  // database is made, and the hub is gone before the database it was given.
  testing_support::FramePump pump;
  LogCapture log;
  std::shared_ptr<SO_Database> database = ScriptableObject::CreateInstance<SO_Database>();
  std::unique_ptr<asset_test::AssetHub> hub;
  std::shared_ptr<BuildingConfig> config;
};

}  // namespace

TEST_F(CityBuildingConfigTest, TheFootprintComesFromTheLevelOfTheConfigurationOnTheBuildingAsset) {
  // Levels count from 1, so level 2 reads the second entry. Level 3 exists but has no size, while
  // 7 and 0 lie outside the list; all of these fall back to 1 by 1.
  struct {
    std::int32_t level;
    MapPosition size;
  } cases[] = {{1, {1, 1}}, {2, {2, 2}}, {3, {1, 1}}, {7, {1, 1}}, {0, {1, 1}}};
  for (const auto& c : cases) {
    auto building = Building("barracks", c.level);
    EXPECT_EQ(building->config(), config);
    EXPECT_EQ(*building->size(), c.size) << c.level;
  }
  EXPECT_EQ(Building("barracks", 2)->levelConfig(), (*config->levels)[1]);
  // A known kind with a level out of range gives null, whereas a kind without configuration
  // throws, as the next test shows.
  EXPECT_EQ(Building("barracks", 7)->levelConfig(), nullptr) << "beyond the configured levels";
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(CityBuildingConfigTest, AKindWithoutAssetOrConfigurationFailsWithItsType) {
  // "Barracks" differs from the asset's type only in its capital letter, so types match exactly;
  // "tower" has no asset at all.
  for (const char* kind : {"Barracks", "tower"}) {
    auto building = Building(kind, 1);
    // Asking for the configuration alone is harmless and gives null; size and levelConfig, which
    // depend on it, throw instead.
    EXPECT_EQ(building->config(), nullptr);
    try {
      building->size();
      // Reached only if size returned normally, which would otherwise let the test pass without
      // checking the message.
      ADD_FAILURE() << kind << ": no error";
    } catch (const BuildingConfigMissing& e) {
      EXPECT_EQ(std::string(e.what()), "Failed to get building level config for type " + std::string(kind) +
                                           " because it does not exist");
    }
    EXPECT_THROW(building->levelConfig(), BuildingConfigMissing);
  }
}

TEST(CityBuildingRegistryTest, ReRegisteringABuildingWithOrdersOrJobStatesAlwaysCountsAsAChange) {
  testing_support::FramePump pump;
  The::ResetForTesting();
  Engine::RegisterAllDecoders();
  // Listens before the first registration, so that the first appearance is recorded as well.
  ChannelLog<CityBuildingModel> channel;
  auto decode = [](std::string_view json) { return ServerModel::DeserializeJson(wire_test::JsonForm(json)); };
  constexpr const char* kPlain =
      R"({"_t":"CityBuildingModel","type":"farm","level":1,"modelId":{"_t":"BuildingModelId","buildingId":9}})";
  decode(kPlain)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  decode(kPlain)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The farm has neither orders nor job states, so two reads of it are equal and only its first
  // appearance is recorded.
  EXPECT_EQ(channel.entries.size(), 1u) << "an equal building replaces silently";
  decode(kBarracks)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  decode(kBarracks)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  ASSERT_EQ(channel.entries.size(), 3u);
  // The second barracks has the same text but its own order and job state objects, so it counts as
  // different. Entry 1 is its appearance, and the "~" at the start of entry 2 marks a change.
  EXPECT_EQ(channel.entries[2].substr(0, 1), "~") << "orders and job states compare by identity";
  The::ResetForTesting();
}
