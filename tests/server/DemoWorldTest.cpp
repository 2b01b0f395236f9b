// The local server's demo world as the client reads it: the server list names the running server's ports,
// the setup answer carries the schemas of the binary answers first, the city arrives in the binary format
// and registers Alderbrook with its buildings, and the login answer names the player after its nickname.

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <span>

#include "data/config/BuildingsSetup.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityModel.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "server/login/AuthResults.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDir.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

// Loads the repository's own demo answers into a local server, requests them through the server's
// Handle, and feeds the bodies to the client's decoders and task manager, so the answers and the
// client's reading of them are checked together. The fixture's Get leaves the newest answer in
// `last`, which Text and the binary decoding read, so an answer has to be decoded before the next
// Get. Decoded tasks are added to the task manager and driven by RunTasks before the models are
// looked at. A separate table loads one-file folders and compares the exception text of the load.
std::filesystem::path DemoAnswers() {
  return testing_support::SourceRoot() / "tools" / "localserver" /
         "answers";
}

class DemoWorldTest : public ::testing::Test {
 protected:
  DemoWorldTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    // The ASSERT macros cannot be used in a constructor, so a load that counts no answers is
    // recorded as a failure and the test body still runs.
    EXPECT_GT(world.Load(fixture.server(), DemoAnswers()), 0);
  }
  ~DemoWorldTest() override { The::ResetForTesting(); }

  localserver::RecordedRequest Get(const std::string& target) {
    localserver::RecordedRequest request;
    request.method = "GET";
    request.target = target;
    last = fixture.server().Handle(request).answer;
    EXPECT_EQ(last.status, 200) << target;
    return request;
  }
  std::string Text() const { return std::string(last.body.begin(), last.body.end()); }
  // Gives up after 20 frames, so a task that never ends cannot hang the test; nothing is reported
  // then, and the expectations after the call have to notice it.
  void RunTasks() {
    for (int i = 0; i < 20 && The::taskManager().Count() > 0; ++i) {
      pump.Step();
      The::taskManager().Update();
    }
  }

  testing_support::FramePump pump;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  localserver::ScriptedAnswer last;
  testing_support::LogCapture log;
  testing_support::ScopedSchemas restore{nullptr};
};

TEST_F(DemoWorldTest, TheServerListNamesTheRunningServerAndItsSocket) {
  Get("/servers");
  auto list = Engine::JsonObject::Parse(Text());
  ASSERT_NE(list, nullptr);
  auto server = list->GetArray("servers")->values.at(0).Obj();
  EXPECT_EQ(server->GetString("ip"), fixture.BaseUrl());
  EXPECT_EQ(server->GetString("webSock"), world.socket().Url("/ws"));
}

TEST_F(DemoWorldTest, SetupThenTheBinaryCityRegistersAlderbrook) {
  Get("/rest/setup");
  auto setup = Task::decodeRouter.Deserialize(Text());
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(Engine::JsonObject::Parse(Text())->GetArray("tasks")->values.at(0).Obj()->GetString("_t"),
            "TaskUpdateSchemas");
  // Has to run before the city is requested below: the binary city is decoded with the schemas
  // this task installs.
  The::taskManager().Add(setup);
  RunTasks();
  // The setup configures more kinds than the city holds: "wall" has a config here but is not among
  // the four buildings below.
  for (const char* kind : {"CASTLE", "foodfarm", "barracks", "townhall", "wall"})
    EXPECT_NE(The::buildingsSetup().GetBuildingConfig(std::string(kind)), nullptr) << kind;

  Get("/rest/city/view");
  // The span looks into last.body without copying it, so another Get must not replace the answer
  // while it is being decoded.
  auto city = Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(last.body));
  ASSERT_NE(city, nullptr) << "the city answer decodes with the setup's schemas";
  The::taskManager().Add(city);
  RunTasks();
  auto alderbrook = The::modelManager().GetFirst<CityModel>();
  ASSERT_NE(alderbrook, nullptr);
  EXPECT_EQ(alderbrook->name, "Alderbrook");
  ASSERT_NE(alderbrook->buildings, nullptr);
  // Order counts in the comparison, and the foodfarm is then taken by index 1. A building without
  // a type becomes an empty entry and shows up as a mismatch.
  std::vector<std::string> kinds;
  for (const auto& building : *alderbrook->buildings) kinds.push_back(building->type.value_or(""));
  EXPECT_EQ(kinds, (std::vector<std::string>{"CASTLE", "foodfarm", "barracks", "townhall"}));
  // The foodfarm's harvest is its default job, the one its screen button offers.
  const auto& foodfarm = (*alderbrook->buildings)[1];
  ASSERT_TRUE(foodfarm->jobStates && foodfarm->jobStates->jobList && !foodfarm->jobStates->jobList->empty());
  EXPECT_EQ((*foodfarm->jobStates->jobList)[0]->jobId, "HARVEST");
  EXPECT_EQ((*foodfarm->jobStates->jobList)[0]->state, CityServiceState::Default);
  // 16 by 12 gives 192 cells; a missing map counts as 0 and fails here instead of being
  // dereferenced.
  EXPECT_EQ(alderbrook->cellsMap ? alderbrook->cellsMap->size() : 0u, 16u * 12u);
  EXPECT_FALSE(log.Contains("[error]"));
}

TEST_F(DemoWorldTest, TheLoginNamesThePlayerAfterItsNickname) {
  // The query decodes to Ann "B". Its quotes must be escaped when the name is put into the JSON
  // answer, or the text would no longer parse.
  Get("/rest/authorize?authType=develop&uniqueId=Ann%20%22B%22");
  auto answer = LoginResponse::decodeRouter.Deserialize(Text());
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->result, LoginResult::Ok);
  ASSERT_NE(answer->task, nullptr);
  The::taskManager().Add(answer->task);
  RunTasks();
  auto player = The::modelManager().currentPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name, "Ann \"B\"");

  Get("/rest/register?username=x&email=&authType=develop&uniqueId=x");
  EXPECT_EQ(RegisterResponse::decodeRouter.Deserialize(Text())->result, RegisterResult::OK);
  Get("/rest/ping");
  EXPECT_NE(Task::decodeRouter.Deserialize(Text()), nullptr);
}

}  // namespace

namespace {

// Every answer file is checked as the world loads: a broken one stops the load naming the file and where it
// went wrong, before any client asks for it. Placeholders count as the values a request fills in.
TEST(DemoWorldLoad, ABrokenAnswerStopsTheLoadNamingTheFileAndWhere) {
  struct Case {
    const char* file;
    const char* text;
    const char* message;  // empty: it loads
  };
  const Case cases[] = {
      {"rest/authorize.json", "{\"result\":\"Ok\",\n\"task\":{\"_t\":\"Task", "rest/authorize.json is not valid JSON: expecting \"string value\" at position 29 (line 2)"},
      {"rest/setup.json", "{\"_t\":\"TaskOk\"}", ""},
      {"rest/ui/panelSubmit.json", "{\"_t\":\"TaskOk\",\n\n\"x\" 1}", "rest/ui/panelSubmit.json is not valid JSON: expecting \":\" at position 21 (line 3)"},
      {"push/3-news.json", "{\"_t\":\"TaskOk\"", "push/3-news.json is not valid JSON: unexpected end of the text"},
      {"rest/city/view.bin.json", "[]", "rest/city/view.bin.json is not valid JSON: expecting \"{\" at position 0"},
      // Placeholders read as what a request puts there.
      {"rest/filled.json", "{\"name\":\"{query:username}\",\"v\":{body:value},\"t\":{{nowMs+5}},\"p\":{port}}", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    The::ResetForTesting();
    testing_support::TempDir folder;
    folder.Write(c.file, c.text);
    testing_support::LocalServerFixture fixture;
    localserver::DemoWorld world;
    // Stays empty when Load does not throw, which is how a successful load is told apart below.
    std::string message;
    try {
      world.Load(fixture.server(), folder.path());
    } catch (const std::exception& failure) {
      message = failure.what();
    }
    // Needs its own branch: searching for an empty text succeeds in any string, so an unexpected
    // failure would pass the find below.
    if (c.message[0] == '\0') {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
  // The loop resets only before a case, so the last case's state is cleared here.
  The::ResetForTesting();
}

}  // namespace
