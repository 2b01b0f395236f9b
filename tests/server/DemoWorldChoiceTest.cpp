// The demo world's chosen answers: a job click is answered by the file of its job id, else by the path's
// own answer; a numbered file answers that repeat only, so a second request can be refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/models/CityBuildingModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "presentation/popups/PopupTasks.h"
#include "city/ResourceTasks.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskError.h"
#include "server/tasks/TaskModelUpdate.h"
#include "server/tasks/TaskSequence.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TovWriter.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

// Posts requests directly to a local server object and checks which answer file the demo world
// chose. The fixture writes a small folder of answers, each marked with the file it came from,
// loads it into the world, and the tests look for that mark in the answer's body. Repeats are
// counted from one post to the next, so the order of posts matters and every test starts with a
// fresh world. The last test builds its own world from the shipped answers and decodes them into
// client tasks.
class DemoWorldChoiceTest : public ::testing::Test {
 protected:
  DemoWorldChoiceTest() {
    The::ResetForTesting();
    folder.Write("rest/ui/jobClick.json", R"({"_t":"TaskOk","by":"path"})");
    folder.Write("rest/ui/jobClick/INFO.json", R"({"_t":"TaskOk","by":"INFO"})");
    folder.Write("rest/ui/jobClick/UPGRADE.json", R"({"_t":"TaskOk","by":"UPGRADE"})");
    // The number before the extension is the repeat it serves: this file answers only the second
    // UPGRADE click.
    folder.Write("rest/ui/jobClick/UPGRADE.2.json", R"({"_t":"TaskError","by":"UPGRADE again"})");
    folder.Write("rest/ping.json", R"({"_t":"TaskOk","n":"any"})");
    folder.Write("rest/ping.1.json", R"({"_t":"TaskOk","n":"first"})");
    // The world reads the folder here, so all the files have to be written before.
    world.Load(fixture.server(), folder.path());
  }
  ~DemoWorldChoiceTest() override { The::ResetForTesting(); }

  std::string Post(const std::string& target, const std::string& body) {
    localserver::RecordedRequest request;
    request.method = "POST";
    request.target = target;
    request.body.assign(body.begin(), body.end());
    localserver::ScriptedAnswer answer = fixture.server().Handle(request).answer;
    return std::string(answer.body.begin(), answer.body.end());
  }

  testing_support::FramePump pump;
  // The requests are made here, unsigned.
  testing_support::LocalServerFixture fixture{false, false};
  testing_support::TempDir folder;
  // Declared last and so destroyed first, while the server and the folder it was loaded from still
  // exist.
  localserver::DemoWorld world;
};

}  // namespace

TEST_F(DemoWorldChoiceTest, AJobClickIsAnsweredByItsJobIdThenByItsRepeat) {
  struct Case {
    const char* body;
    const char* answeredBy;
  };
  // The rows are one script played against one world. The first UPGRADE click is the second post
  // to this path but still gets the unnumbered file, so repeats are counted per job id. The second
  // click gets the numbered file and the third falls back to the unnumbered one. HARVEST has no
  // file and the broken body has no job id, so both get the path's own answer.
  const Case cases[] = {
      {R"({"jobId":"INFO","modelId":{"_t":"BuildingModelId","buildingId":1}})", R"("by":"INFO")"},
      {R"({"jobId":"UPGRADE"})", R"("by":"UPGRADE")"},
      {R"({"jobId":"UPGRADE"})", R"("by":"UPGRADE again")"},
      {R"({"jobId":"UPGRADE"})", R"("by":"UPGRADE")"},
      {R"({"jobId":"HARVEST"})", R"("by":"path")"},
      {R"(not json)", R"("by":"path")"},
      {R"({"jobId":"INFO"})", R"("by":"INFO")"},
  };
  int row = 0;
  for (const Case& c : cases) {
    std::string answer = Post("/rest/ui/jobClick", c.body);
    EXPECT_NE(answer.find(c.answeredBy), std::string::npos) << "row " << row << ": " << answer;
    ++row;
  }
}

TEST_F(DemoWorldChoiceTest, ANumberedAnswerServesThatRepeatOnly) {
  // The file for repeat 1 wins over the plain one on the first post; later posts find no file of
  // their number and get the plain answer.
  EXPECT_NE(Post("/rest/ping", "{}").find("first"), std::string::npos);
  EXPECT_NE(Post("/rest/ping", "{}").find("any"), std::string::npos);
  EXPECT_NE(Post("/rest/ping", "{}").find("any"), std::string::npos);
}

// The shipped world: the castle's jobs open its information, upgrade and construction popups, the upgrade's
// build button starts the construction and is refused when repeated, the foodfarm's harvest collects; the
// welcome's close is acknowledged and its yes leads on to an upgrade.
TEST(DemoWorldCastleJobs, TheShippedAnswersDecodeToTheirTasks) {
  The::ResetForTesting();
  Engine::RegisterAllDecoders();
  testing_support::FramePump pump;
  testing_support::LocalServerFixture fixture{false, false};
  localserver::DemoWorld world;
  testing_support::ScopedSchemas restore{nullptr};
  world.Load(fixture.server(), testing_support::SourceRoot() / "tools" /
                                   "localserver" / "answers");
  // Sends a body to the server and decodes the answer as the client would. An answer that is no
  // JSON object gives null, which fails the caller's expectation instead of crashing it.
  auto decode = [&](const std::string& target, const std::string& body) {
    localserver::RecordedRequest request;
    request.method = "POST";
    request.target = target;
    request.body.assign(body.begin(), body.end());
    localserver::ScriptedAnswer answer = fixture.server().Handle(request).answer;
    auto json = Engine::JsonObject::Parse(std::string(answer.body.begin(), answer.body.end()));
    return json ? Task::DeserializeJson(std::make_shared<Engine::FormObject>(json)) : nullptr;
  };
  // For INFO and building 1 the body carries jobId INFO and a BuildingModelId with buildingId 1 in
  // city 1.
  auto job = [&](const std::string& jobId, int buildingId) {
    return decode("/rest/ui/jobClick", R"({"jobId":")" + jobId + R"(","modelId":{"_t":"BuildingModelId","buildingId":)" +
                                           std::to_string(buildingId) + R"(,"cityId":1}})");
  };
  auto click = [&](const std::string& popupId, const std::string& buttonId) {
    return decode("/rest/ui/buttonClick", R"({"popupId":")" + popupId + R"(","buttonId":")" + buttonId + R"("})");
  };
  // A popup without a type gives an empty string, and a task of another kind gives "not a popup",
  // so a failure tells the two apart.
  auto popupType = [](const std::shared_ptr<Task>& task) {
    auto popup = std::dynamic_pointer_cast<TaskPopup>(task);
    return popup ? popup->popupType.value_or(std::string()) : std::string("not a popup");
  };
  EXPECT_EQ(popupType(job("INFO", 1)), "POPUP_BUILDING_INFO");
  EXPECT_EQ(popupType(job("UPGRADE", 1)), "POPUP_BUILDING_UPGRADE");
  EXPECT_EQ(popupType(job("BUILD", 1)), "POPUP_BUILDING_CONSTRUCTION");
  EXPECT_NE(std::dynamic_pointer_cast<TaskCollectResources>(job("HARVEST", 2)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<TaskOk>(job("REPAIR", 1)), nullptr) << "any other job is acknowledged";

  // This is the first click on the button and the one that is accepted. It must come before the
  // repeat below, which gets the refusal.
  auto build = std::dynamic_pointer_cast<TaskSequence>(click("castle-upgrade", "buttonUpgrade"));
  ASSERT_NE(build, nullptr);
  ASSERT_TRUE(build->tasks);
  std::shared_ptr<CityBuildingModel> castle;
  // Every model update overwrites the variable, so it ends as the model of the last one, or null
  // if that is not a city building.
  for (const auto& task : *build->tasks) {
    if (auto update = std::dynamic_pointer_cast<TaskModelUpdate>(task))
      castle = std::dynamic_pointer_cast<CityBuildingModel>(update->model);
  }
  ASSERT_NE(castle, nullptr);
  // The accepted click has to bring the castle already under construction, not merely an
  // acknowledgement.
  EXPECT_EQ(castle->state, BuildingState::BUILDING);
  EXPECT_NE(std::dynamic_pointer_cast<TaskError>(click("castle-upgrade", "buttonUpgrade")), nullptr)
      << "a repeat is refused";
  EXPECT_NE(std::dynamic_pointer_cast<TaskOk>(click("welcome", "buttonGoBack")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<TaskSequence>(click("welcome", "buttonYes")), nullptr);
  // Neither this popup nor this button has an answer of its own, so the general one acknowledges
  // the click.
  EXPECT_NE(std::dynamic_pointer_cast<TaskOk>(click("any", "buttonOther")), nullptr);
  // There is no fixture around this test, so it clears the shared services itself.
  The::ResetForTesting();
}
