// Building configurations: levels by number, the figures over the levels, the translated texts, the
// ground list with its lenient names, both wire forms, and the registry that attaches each configuration
// to the building asset of its kind.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/models/CityJobButtons.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Environments.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/tasks/Task.h"
#include "tests/data/AssetHub.h"
#include "tests/data/WireForms.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"

using platform::ScriptableObject;
using testing_support::LogCapture;
using wire_test::Printed;

namespace {

// The sample that the form test reads. Hitpoints peak at the middle level (100, 300, 250), so a
// maximum over the levels can be told from the value of the last one. The second job is a bare
// number, and the positions leave out coordinates, to exercise lenient reading.
constexpr const char* kBarracks = R"({
  "buildingKind": "Barracks",
  "jobs": [{"state": "Enabled", "jobId": "TRAIN", "icon": "train", "eventCount": 2}, 5],
  "levels": [
    {"size": {"x": 2, "y": 2}, "constructTime": 60, "hitpoints": 100, "visionRange": 2.5,
     "constructionCost": [{"resourceType": "WOOD", "resourceAmount": 50}],
     "positions": [{}, {"x": 1}, {"y": 1}, {"x": 1, "y": 1}]},
    {"size": {"x": 2, "y": 2}, "constructTime": 120, "hitpoints": 300},
    {"size": {"x": 3, "y": 3}, "constructTime": 240, "hitpoints": 250}
  ],
  "maxBuildings": 2,
  "allowedTerrains": ["GRASS", "SAND"]
})";

// Pairs a name with the function that turns JSON text into a wire object. A further wire form
// added here is run through every parameterised test below.
std::vector<wire_test::WireForm> BothForms() {
  return {{"Json", &wire_test::JsonForm}, {"Binary", &testing_support::BinaryFormObject}};
}

// Runs each test body once per wire form. The tests state their input as JSON and Read converts it
// to the form under test, so no body has to branch on the form.
class BuildingConfigForms : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  // Resets before the test as well as after it, so nothing another test left in the locator can
  // reach this one. The decoders have to be registered before the first Read.
  void SetUp() override {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  void TearDown() override { The::ResetForTesting(); }
  std::shared_ptr<BuildingConfig> Read(std::string_view json) const {
    return BuildingConfig::DeserializeJson(GetParam().fromJson(json));
  }
  LogCapture log;
};

}  // namespace

TEST_P(BuildingConfigForms, AConfigReadsItsLevelsAndJobsAndWritesThemBack) {
  auto config = Read(kBarracks);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->buildingKind, "Barracks");
  // ASSERT is used where later lines dereference or index the result: it leaves the test at once,
  // where EXPECT would carry on into a null pointer or a short list.
  ASSERT_TRUE(config->jobs);
  ASSERT_EQ(config->jobs->size(), 2u);
  EXPECT_EQ((*config->jobs)[0]->state, CityServiceState::Enabled);
  EXPECT_EQ((*config->jobs)[0]->ToString(), "BuildingJobButtonDetails[TRAIN]");
  EXPECT_EQ((*config->jobs)[1], nullptr) << "an element that is no object stays as an empty entry";
  EXPECT_EQ(config->MaxLevel(), 3);
  EXPECT_EQ(config->GetMaxPossibleLevel(), 3);
  // 300 comes from level 2; taking the highest level's figure would give 250.
  EXPECT_EQ(config->MaxHitpoints(), 300);
  EXPECT_EQ(config->maxBuildings, 2);
  const auto first = config->FirstLevel();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first->size, MapPosition(2, 2));
  EXPECT_FLOAT_EQ(first->visionRange, 2.5f);
  EXPECT_EQ(first->positions->size(), 4u);
  EXPECT_EQ(config->ToString(), "BuildingConfig[Barracks]");

  // Level numbers are 1-based; 0 also gives the first level.
  struct {
    int level;
    int constructTime;  // -1: no level
  } levels[] = {{0, 60}, {1, 60}, {2, 120}, {3, 240}, {4, -1}, {-1, -1}, {INT32_MIN, -1}, {INT32_MAX, -1}};
  for (const auto& l : levels) {
    // A missing level comes back as null and is mapped to -1, so one comparison covers both
    // outcomes. INT32_MIN is in the table because computing level - 1 on it would overflow a
    // signed int.
    auto level = config->GetLevel(l.level);
    EXPECT_EQ(level ? level->constructTime : -1, l.constructTime) << l.level;
  }
  // The index is 0-based, unlike the level number: index 2 is level 3 with its 240, and index 3 is
  // one past the end and gives null.
  EXPECT_EQ(config->GetLevelByIndex(2)->constructTime, 240);
  EXPECT_EQ(config->GetLevelByIndex(3), nullptr);

  // Written back without "_t"; the job buttons without theirs and the empty entry as null; every field that
  // was read comes back.
  auto written = Engine::JsonObject::Parse(config->Serialize());
  ASSERT_TRUE(written);
  EXPECT_FALSE(written->ContainsKey("_t"));
  const auto& jobs = *written->FindValue("jobs")->Array();
  EXPECT_FALSE(jobs[0].Obj()->ContainsKey("_t"));
  EXPECT_EQ(jobs[1].Type(), Engine::JsonValueType::Null);
  EXPECT_EQ(written->FindValue("levels")->Array()->Length(), 3);
  // A second read and write must give the same text, so nothing is lost or added after the first
  // pass. This reads through the JSON form whichever form is under test.
  EXPECT_EQ(BuildingConfig::DeserializeJson(wire_test::JsonForm(config->Serialize()))->Serialize(),
            config->Serialize());
  EXPECT_EQ(config->Serialize(), BuildingConfig::DeserializeJson(wire_test::JsonForm(kBarracks))->Serialize())
      << "both wire forms read the same configuration";
  const auto cost = (*first->constructionCost)[0];
  EXPECT_EQ(cost->resourceType, ResourceKind::WOOD);
  EXPECT_EQ(cost->resourceAmount, 50);
  // The job element that is no object was replaced by an empty entry without any message.
  EXPECT_EQ(log.Count(), 0u);
}

TEST_P(BuildingConfigForms, AConfigWithoutLevelsHasNoneAndAnUnknownTerrainBecomesNone) {
  auto config = Read(R"({"buildingKind": "wall", "allowedTerrains": ["GRASS", "LAVA"]})");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->MaxLevel(), 0);
  // A missing level list gives 1 here while MaxLevel gives 0; the empty list further down gives 0.
  // Null and empty lists are therefore not interchangeable for this figure.
  EXPECT_EQ(config->GetMaxPossibleLevel(), 1);
  EXPECT_EQ(config->MaxHitpoints(), 0);
  EXPECT_EQ(config->FirstLevel(), nullptr);
  for (int level : {0, 1, 2}) EXPECT_EQ(config->GetLevel(level), nullptr);
  ASSERT_TRUE(config->allowedTerrains);
  // The unknown name keeps its place in the list as NONE, so the length stays 2. It costs one log
  // message, checked next.
  EXPECT_EQ(*config->allowedTerrains, (std::vector<CityTile>{CityTile::GRASS, CityTile::NONE}));
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("Enum parse error "));
  // Writing is lossy for unknown names: "LAVA" comes back as "NONE". Fields that were not in the
  // input, such as the levels, are left out.
  EXPECT_EQ(config->Serialize(),
            Printed(R"({"buildingKind": "wall", "allowedTerrains": ["GRASS", "NONE"]})"));

  // Here the list is present but has no elements, unlike the config above, which has no list at
  // all.
  auto empty = Read(R"({"levels": []})");
  EXPECT_EQ(empty->MaxHitpoints(), 0) << "no largest value of no levels";
  EXPECT_EQ(empty->FirstLevel(), nullptr);
  EXPECT_EQ(empty->GetMaxPossibleLevel(), 0);
}

// Without this line the TEST_P bodies would not run. Two tests by two forms make four runs.
INSTANTIATE_TEST_SUITE_P(Forms, BuildingConfigForms, testing::ValuesIn(BothForms()), wire_test::FormName);

TEST(BuildingConfigTexts, TheTitleLooksUpTheLowerCaseKindAndTheDescriptionTheKindUnchanged) {
  The::ResetForTesting();
  auto translations = Wire::NewMap<std::string, Wire::Text>();
  translations->Set("barracks", std::string("Barracks hall"));
  translations->Set("building.descr.Barracks", std::string("Trains troops"));
  // A decoy that differs from the right key only in case: a description lookup that lowered the
  // kind would return this text.
  translations->Set("building.descr.barracks", std::string("wrong key"));
  The::localization().Init(std::string("en"), translations, nullptr);
  BuildingConfig config;
  config.buildingKind = "Barracks";
  EXPECT_EQ(config.LocalizedTitle(), "Barracks hall");
  EXPECT_EQ(config.LocalizedDescription(), "Trains troops");
  // This test has no fixture to clean up for it. The EXPECT checks above do not leave the test
  // when they fail, so the reset is still reached.
  The::ResetForTesting();
}

namespace {

// Builds a database in code with a single building asset, "barracks", and puts it behind an
// AssetHub, so that a BuildingsSetup can find the asset through the application service. Members
// are destroyed in reverse order: the hub goes before the database, the log and the pump, and the
// destructor body resets the locator while all of them still exist.
class BuildingsSetupTest : public ::testing::Test {
 protected:
  BuildingsSetupTest() {
    The::ResetForTesting();
    auto environment = ScriptableObject::CreateInstance<SO_Environments>();
    environment->_buildings = ScriptableObject::CreateInstance<SO_Buildings>();
    barracks = ScriptableObject::CreateInstance<SO_Environment_Building>();
    barracks->_type = "barracks";
    environment->_buildings->_buildings = {barracks};
    // The environment has to be in place before the hub is made, because making the hub
    // initialises the database.
    database->_environment = environment;
    environment->_buildings->_resourcesPath = "No such folder";
    hub = std::make_unique<asset_test::AssetHub>(database);
    log.Clear();  // the hub initialised the database
  }
  ~BuildingsSetupTest() override { The::ResetForTesting(); }

  // Passing std::nullopt gives a configuration without a kind.
  static std::shared_ptr<BuildingConfig> Config(Wire::Text kind) {
    auto config = std::make_shared<BuildingConfig>();
    config->buildingKind = std::move(kind);
    return config;
  }

  testing_support::FramePump pump;
  LogCapture log;
  std::shared_ptr<SO_Database> database = ScriptableObject::CreateInstance<SO_Database>();
  std::shared_ptr<SO_Environment_Building> barracks;
  std::unique_ptr<asset_test::AssetHub> hub;
  // A registry of the test's own, separate from the one that The::buildingsSetup() returns.
  BuildingsSetup setup;
};

}  // namespace

TEST_F(BuildingsSetupTest, AConfigIsRegisteredByItsKindAndAttachedToTheAssetOfThatKind) {
  // Two separate objects of the same kind, so comparing pointers shows which of them is held.
  auto first = Config("barracks");
  auto second = Config("barracks");
  setup.AddBuildingConfig(first);
  EXPECT_EQ(barracks->config(), first);
  EXPECT_TRUE(barracks->configInitialized());
  setup.AddBuildingConfig(second);
  EXPECT_EQ(setup.GetBuildingConfig(std::string("barracks")), second);
  EXPECT_EQ(barracks->config(), second) << "the second replaces the first, in the registry and on the asset";
  EXPECT_EQ(setup.GetBuildingConfig(std::string("Barracks")), nullptr) << "kinds match exactly";
  std::shared_ptr<BuildingConfig> found;
  EXPECT_TRUE(setup.GetBuildingConfig(std::string("barracks"), found));
  EXPECT_EQ(found, second);
  setup.AddBuildingConfig(nullptr);
  // Covers the whole test: neither replacing a configuration, nor looking up an unknown kind, nor
  // adding null writes a message.
  EXPECT_EQ(log.Count(), 0u) << ::testing::PrintToString(log.Texts());
}

TEST_F(BuildingsSetupTest, AKindWithoutAssetWarnsAndStaysRegisteredAndTheEmptyKindIsNeverFound) {
  auto tower = Config("tower");
  setup.AddBuildingConfig(tower);
  // The missing asset does not undo the registration; it only causes the warning checked below.
  EXPECT_EQ(setup.GetBuildingConfig(std::string("tower")), tower);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_EQ(
      log.Texts()[0],
      "Received building config 'tower' but SO does not exist (consider adding it or is this old config?)");

  log.Clear();
  setup.AddBuildingConfig(Config(std::nullopt));
  // The two entries are "tower" and the one without a kind. The latter takes up a place in the
  // map, yet both lookups below return null for it.
  EXPECT_EQ(setup.buildings().size(), 2u) << "stored under the empty kind";
  EXPECT_EQ(setup.GetBuildingConfig(std::string("")), nullptr);
  EXPECT_EQ(setup.GetBuildingConfig(std::nullopt), nullptr);
  EXPECT_EQ(log.Count(), 1u) << "no asset for the empty kind either";
}

TEST_F(BuildingsSetupTest, TheConfigurationTaskOfTheSetupAnswerFillsTheRegistryOfTheLocator) {
  // The fixture does not register decoders, and the task below is chosen by its "_t" name, so this
  // has to come before the read.
  Engine::RegisterAllDecoders();
  auto task = std::dynamic_pointer_cast<Task>(Task::DeserializeJson(wire_test::JsonForm(
      R"({"_t": "TaskConfigsBuilding", "configs": [{"buildingKind": "barracks", "maxBuildings": 1}]})")));
  ASSERT_TRUE(task);
  // A single Update completes the task; its configurations are registered by the time it returns.
  EXPECT_EQ(task->Update(), TaskResult::Done);
  auto config = The::buildingsSetup().GetBuildingConfig(std::string("barracks"));
  ASSERT_TRUE(config);
  EXPECT_EQ(config->maxBuildings, 1);
  // The locator's registry reached the same asset through the hub, although the fixture's own
  // setup was not involved.
  EXPECT_EQ(barracks->config(), config);
}
