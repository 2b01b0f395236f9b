// The demo world's chosen answers: a job click is answered by the file of its job id, else by the path's
// own answer; a numbered file answers that repeat only, so a second request can be refused.

#include <gtest/gtest.h>

#include <string>

#include "foundation/core/The.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/TempDir.h"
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
