// A realistic setup answer (schemas, translations, the four configuration kinds) decoded from JSON text and
// from a binary message, its errors collected, and run through the task manager frame by frame.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "data/config/BuildingsSetup.h"
#include "data/config/CampaignSetup.h"
#include "data/config/CraftingSetup.h"
#include "data/config/TroopsSetup.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/binary/TovSerializer.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "server/requests/ErrorContainer.h"
#include "server/tasks/TaskManager.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"

namespace {

// The outer sequence fixes the order the tests rely on: schemas first, then translations, then the
// four configuration kinds side by side in one TaskParallel, and a plain TaskOk last. The keys and
// values here are repeated in ExpectSetUp, so "archer", "BARRACKS", "bow", FASTER1 and type_id
// 1000 have to change in both places.
constexpr const char* kSetupAnswer = R"({"_t":"TaskSequence","tasks":[
  {"_t":"TaskUpdateSchemas","schemas":{"_t":"TovSchemasResponse","version":7,"schemas":[
    {"_t":"TovSchemaObject","type_id":1000,"name":"TaskOk"}]}},
  {"_t":"TaskTranslations","language":"en","translations":{"barracks":"Barracks","unit.title.archer":"Archer"},
   "supportedLanguages":["en","de"]},
  {"_t":"TaskParallel","tasks":[
    {"_t":"TaskConfigsBuilding","configs":[{"buildingKind":"BARRACKS","maxBuildings":2,
      "levels":[{"size":{"x":2,"y":2},"constructTime":60,"hitpoints":500}]}]},
    {"_t":"TaskConfigsTroop","configs":[{"type":"archer","baseAttack":4,"hitpoints":30,"types":["RANGED"]}]},
    {"_t":"TaskConfigsCrafting","configs":[{"recipe":"bow","result":{"resourceAmount":1}}]},
    {"_t":"TaskConfigsCampaign","configs":[{"speed":"FASTER1","speedRatio":0.5,"price":10}]}]},
  {"_t":"TaskOk"}]})";

// The registries behind The are shared by the whole process, so they are reset on both sides of
// each test. Otherwise values filled by one test could satisfy the checks of the next.
class SetupAnswerTest : public ::testing::Test {
 protected:
  SetupAnswerTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  ~SetupAnswerTest() override { The::ResetForTesting(); }

  // Hands the tree over as the answer handler does, then runs frames until the queue is empty.
  int Run(const std::shared_ptr<Task>& answer) {
    ErrorContainer errors;
    // Errors are collected before Add because Add already runs the first step of the tree.
    answer->CollectErrorMessages(errors);
    EXPECT_FALSE(errors.HasError());
    The::taskManager().Add(answer);
    int frames = 0;
    // The cap of 20 keeps a task that never finishes from hanging the test. Run then returns 20,
    // which fails the callers' comparison with 3.
    while (The::taskManager().Count() > 0 && frames < 20) {
      pump.Step();
      The::taskManager().Update();
      ++frames;
    }
    return frames;
  }

  // ASSERT_* leaves only this function, which is why it returns void. Each one guards the pointer
  // dereferenced on the line after it.
  void ExpectSetUp() {
    EXPECT_EQ(The::localization().Get("barracks"), "Barracks");
    ASSERT_NE(The::troopsSetup().Get(std::string("archer")), nullptr);
    EXPECT_EQ(The::troopsSetup().Get(std::string("archer"))->LocalizedTitle(), "Archer");
    ASSERT_NE(The::buildingsSetup().GetBuildingConfig(std::string("BARRACKS")), nullptr);
    EXPECT_EQ(The::buildingsSetup().GetBuildingConfig(std::string("BARRACKS"))->levels->size(), 1u);
    EXPECT_NE(The::craftingSetup().GetConfigByKey("bow"), nullptr);
    ASSERT_NE(The::campaignSetup().Get(CampaignSpeed::FASTER1), nullptr);
    ASSERT_NE(Engine::TovSerializer::schemaResponse(), nullptr);
    EXPECT_NE(Engine::TovSerializer::schemaResponse()->FindSchema(1000), nullptr) << "the answer's own schemas";
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
  // Running the answer replaces the serializer's static schema response, as the binary test also
  // does by hand. Being the last member, this one is destroyed first, after the destructor body
  // has run.
  testing_support::ScopedSchemas restore{nullptr};
};

}  // namespace

TEST_F(SetupAnswerTest, TheJsonAnswerFillsEveryRegistryOneStepPerFrame) {
  auto answer = Task::decodeRouter.Deserialize(std::string_view(kSetupAnswer));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(Run(answer), 3) << "schemas in Add, then translations, configurations and the closing TaskOk";
  ExpectSetUp();
}

TEST_F(SetupAnswerTest, TheBinaryAnswerDoesTheSame) {
  auto root = Engine::JsonObject::Parse(kSetupAnswer);
  auto schemas = testing_support::InferSchemas(*root);
  // The inferred schemas must be in place before the bytes are decoded. Run later executes the
  // answer's own TaskUpdateSchemas, and ExpectSetUp looks for type 1000 in whatever is installed
  // by then.
  Engine::TovSerializer::SetSchemaResponse(schemas);
  const auto bytes = testing_support::TovWriter(schemas).Message(*root);
  auto answer = Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(bytes));
  ASSERT_NE(answer, nullptr);
  // Compared before Run, so the check covers what decoding built and not what running leaves of
  // the tree.
  EXPECT_EQ(answer->Serialize(), Task::decodeRouter.Deserialize(std::string_view(kSetupAnswer))->Serialize());
  EXPECT_EQ(Run(answer), 3);
  ExpectSetUp();
}
