// The demo world's chosen answers: a job click is answered by the file of its job id, else by the path's
// own answer; a numbered file answers that repeat only, so a second request can be refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/models/CityBuildingModel.h"
#include "foundation/binary/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "presentation/popups/PopupTasks.h"
#include "server/tasks/Task.h"
#include "server/tasks/TaskError.h"
#include "server/tasks/TaskModelUpdate.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TovWriter.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

class DemoWorldChoiceTest : public ::testing::Test {
 protected:
  DemoWorldChoiceTest() {
    The::ResetForTesting();
    folder.Write("rest/ui/jobClick.json", R"({"_t":"TaskOk","by":"path"})");
    folder.Write("rest/ui/jobClick/INFO.json", R"({"_t":"TaskOk","by":"INFO"})");
    folder.Write("rest/ui/jobClick/UPGRADE.json", R"({"_t":"TaskOk","by":"UPGRADE"})");
    folder.Write("rest/ui/jobClick/UPGRADE.2.json", R"({"_t":"TaskError","by":"UPGRADE again"})");
    folder.Write("rest/ping.json", R"({"_t":"TaskOk","n":"any"})");
    folder.Write("rest/ping.1.json", R"({"_t":"TaskOk","n":"first"})");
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
  localserver::DemoWorld world;
};

}  // namespace

TEST_F(DemoWorldChoiceTest, AJobClickIsAnsweredByItsJobIdThenByItsRepeat) {
  struct Case {
    const char* body;
    const char* answeredBy;
  };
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
  EXPECT_NE(Post("/rest/ping", "{}").find("first"), std::string::npos);
  EXPECT_NE(Post("/rest/ping", "{}").find("any"), std::string::npos);
  EXPECT_NE(Post("/rest/ping", "{}").find("any"), std::string::npos);
}

// The shipped world: the castle's jobs, a message for INFO and a construction for UPGRADE, refused when
// repeated; any other job is acknowledged.
TEST(DemoWorldCastleJobs, TheShippedAnswersDecodeToTheirTasks) {
  The::ResetForTesting();
  Engine::RegisterAllDecoders();
  testing_support::FramePump pump;
  testing_support::LocalServerFixture fixture{false, false};
  localserver::DemoWorld world;
  testing_support::ScopedSchemas restore{nullptr};
  world.Load(fixture.server(), std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools" /
                                   "localserver" / "answers");
  auto decode = [&](const std::string& jobId) {
    localserver::RecordedRequest request;
    request.method = "POST";
    request.target = "/rest/ui/jobClick";
    std::string body = R"({"jobId":")" + jobId + R"(","modelId":{"_t":"BuildingModelId","buildingId":1,"cityId":1}})";
    request.body.assign(body.begin(), body.end());
    localserver::ScriptedAnswer answer = fixture.server().Handle(request).answer;
    auto json = Engine::JsonObject::Parse(std::string(answer.body.begin(), answer.body.end()));
    return json ? Task::DeserializeJson(std::make_shared<Engine::FormObject>(json)) : nullptr;
  };
  auto info = std::dynamic_pointer_cast<TaskPopup>(decode("INFO"));
  ASSERT_NE(info, nullptr);
  auto upgrade = std::dynamic_pointer_cast<TaskModelUpdate>(decode("UPGRADE"));
  ASSERT_NE(upgrade, nullptr);
  auto castle = std::dynamic_pointer_cast<CityBuildingModel>(upgrade->model);
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(castle->state, BuildingState::BUILDING);
  EXPECT_NE(std::dynamic_pointer_cast<TaskError>(decode("UPGRADE")), nullptr) << "a repeat is refused";
  EXPECT_NE(std::dynamic_pointer_cast<TaskOk>(decode("HARVEST")), nullptr);
  The::ResetForTesting();
}
