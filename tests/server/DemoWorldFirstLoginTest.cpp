// The demo world's first-login switch: the first city answer of a run carries the first-login tutorial in
// place of the welcome popup, later ones the popup; without the switch every city answer has the popup.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TovWriter.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

// Runs one test twice against the shipped answers, with the first-login switch on and off. The
// constructor sets the switch, loads the world and runs the setup answer through the task manager,
// because the binary city answers can be decoded only with the schemas it brings. The test then
// asks for the city twice from the same world and searches the decoded trees, printed back as
// text, for the tutorial and the welcome popup.
class DemoWorldFirstLoginTest : public ::testing::TestWithParam<bool> {
 protected:
  DemoWorldFirstLoginTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    world.firstLogin = GetParam();
    EXPECT_GT(world.Load(fixture.server(), testing_support::SourceRoot() / "tools" / "localserver" / "answers"), 0);
    // The schemas of the binary answers come with the setup.
    auto setup = Task::decodeRouter.Deserialize(Answer("/rest/setup"));
    The::taskManager().Add(setup);
    // Adding the setup may leave part of it queued, so frames are stepped until the queue is
    // empty. The limit of 20 keeps a setup that does not finish from hanging the test.
    for (int i = 0; i < 20 && The::taskManager().Count() > 0; ++i) {
      pump.Step();
      The::taskManager().Update();
    }
  }
  ~DemoWorldFirstLoginTest() override { The::ResetForTesting(); }

  std::string Answer(const std::string& target) {
    localserver::RecordedRequest request;
    request.method = "GET";
    request.target = target;
    auto answer = fixture.server().Handle(request).answer;
    EXPECT_EQ(answer.status, 200) << target;
    return std::string(answer.body.begin(), answer.body.end());
  }
  // The city answer as the client decodes it, printed back.
  std::string CityText() {
    localserver::RecordedRequest request;
    request.method = "GET";
    request.target = "/rest/city/view";
    auto answer = fixture.server().Handle(request).answer;
    // The answer is passed as bytes, not as a string, so the router reads it in its binary form.
    auto task = Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(answer.body));
    EXPECT_NE(task, nullptr);
    return task ? task->Serialize() : std::string();
  }

  testing_support::FramePump pump;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
  testing_support::ScopedSchemas restore{nullptr};
};

TEST_P(DemoWorldFirstLoginTest, OnlyTheFirstCityOfARunCarriesTheTutorial) {
  // The order matters: the first request uses up the tutorial, and the second shows what follows
  // it.
  const std::string first = CityText();
  const std::string second = CityText();
  const bool tutorial = GetParam();
  // Comparing with the switch checks both runs: the tutorial must be found when it is on and be
  // absent when it is off. The popup is the reverse.
  EXPECT_EQ(first.find("\"TaskTutorialSequence\"") != std::string::npos, tutorial);
  EXPECT_EQ(first.find("\"popupId\":\"welcome\"") != std::string::npos, !tutorial);
  if (tutorial) {
    for (const char* part : {"\"HIDE_UI\"", "\"tutorial.welcome\"", "\"TaskTutorialBuildingAdd\"", "\"SHOW_UI_ALL\"",
                             "\"TaskTutorialArmySelect\""})
      EXPECT_NE(first.find(part), std::string::npos) << part;
    EXPECT_NE(first.find("\"TaskBuildingConstruct\""), std::string::npos) << "the rest of the answer stays";
  }
  // From the second answer on the switch makes no difference, so these checks hold for both runs.
  EXPECT_EQ(second.find("\"TaskTutorialSequence\""), std::string::npos);
  EXPECT_NE(second.find("\"popupId\":\"welcome\""), std::string::npos);
  EXPECT_FALSE(log.Contains("[error]"));
}

// The name generator makes the two runs end in FirstLogin and Plain instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Switch, DemoWorldFirstLoginTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FirstLogin" : "Plain"; });

}  // namespace
