// The admin commands: each one's path, exact body and text form; then at the local server: the developer
// switch's gate, the demo world's answers (the grant adding up, the dump's text for its handler only) and
// the two commands whose answers are dropped.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/assets/SO_Debug.h"
#include "devtools/AdminRequests.h"
#include "devtools/AdminTools.h"
#include "content/RegisterAllDecoders.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "data/config/ProjectConfig.h"
#include "platform/core/GameObject.h"
#include "server/FlagManager.h"
#include "server/net/Server.h"
#include "server/net/WWWRequest.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/localserver/demo/DemoWorldAdmin.h"

using localserver::ScriptedAnswer;
using testing_support::LocalServerFixture;
using testing_support::LogCapture;

namespace {

// The body as the client prints it (tab-indented); an empty object prints as "{}".
std::string Printed(const char* json) { return Wire::Print(Engine::JsonObject::Parse(json)); }

// A coordinate of zero matters to the expected bodies, because a field at its default is left out:
// At(3, 0) prints as {"x":3} and At(0, 0) as {}.
std::shared_ptr<MapPosition> At(std::int32_t x, std::int32_t y) { return MapPosition::Create(x, y); }

// One expected command. The request is made by a function, so it is built inside the loop's own
// iteration. The body may be written compactly here, because the test passes it through Printed
// before comparing.
struct Row {
  std::function<std::shared_ptr<ResponsiveRequest>()> make;
  const char* url;
  const char* body;
  const char* text;
};

// Walks one table, so a new command is covered by adding a row. Defaults vanish from the body but
// not from the text form: a gold grant of 0 sends only commanderLogin, yet describes itself as
// "RequestGrantWealth[develop, 0]".
TEST(AdminRequestsTest, EachCommandHasItsPathItsBodyWithoutDefaultsAndItsTextForm) {
  using R = std::shared_ptr<ResponsiveRequest>;
  // Some commands appear twice to pin an edge. A takeover at (0, 0) sends "position":{} while a
  // null position sends no such key, so the two stay distinguishable. The entity number
  // 9007199254740993 is 2^53 + 1, which a double cannot hold; it would come out one lower if the
  // body were ever written through floating point.
  const Row rows[] = {
      {[] { return R(std::make_shared<RequestAddCity>()); }, "rest/admin/addNewCity", "{}", "addNewCityToCommander"},
      {[] { return R(std::make_shared<RequestAddLevel>()); }, "rest/admin/addLevel", "{}", "RequestAddLevel[]"},
      {[] { return R(std::make_shared<RequestArmySpawn>("Knights", 12, "AGGRESSIVE", At(4, 5), At(4, 5), 7, "develop")); },
       "rest/admin/spawn",
       R"({"commanderLogin":"develop","commanderCityId":7,"pos":{"x":4,"y":5},"homePos":{"x":4,"y":5},"aggression":"AGGRESSIVE","troopsCount":12,"troopsType":"Knights"})",
       "RequestArmySpawn"},
      {[] { return R(std::make_shared<RequestArmySpawn>()); }, "rest/admin/spawn", "{}", "RequestArmySpawn"},
      {[] { return R(std::make_shared<RequestCleanResources>()); }, "rest/admin/cleanResources", "{}",
       "RequestCleanResources[]"},
      {[] { return R(std::make_shared<RequestDumpEntity>(9007199254740993)); }, "rest/admin/dumpEntity",
       R"({"entityRef":9007199254740993})", "RequestDumpEntity[]"},
      {[] { return R(std::make_shared<RequestGrantMaxResources>()); }, "rest/admin/grantMaxResourcesIntoCity", "{}",
       "RequestGrantMaxResource[]"},
      {[] { return R(std::make_shared<RequestGrantResource>(ResourceKind::WOOD, 100)); },
       "rest/admin/grantResourceCurrentCity", R"({"resource":"WOOD","amount":100})", "RequestGrantResource[WOOD, 100]"},
      {[] { return R(std::make_shared<RequestGrantResource>(ResourceKind::NONE, 10)); },
       "rest/admin/grantResourceCurrentCity", R"({"amount":10})", "RequestGrantResource[NONE, 10]"},
      {[] { return R(std::make_shared<RequestGrantWealth>(ResourceKind::GOLD, "develop", 0)); }, "rest/admin/grantGold",
       R"({"commanderLogin":"develop"})", "RequestGrantWealth[develop, 0]"},
      {[] { return R(std::make_shared<RequestGrantWealth>(ResourceKind::DIAMONDS, "ana", 5)); },
       "rest/admin/grantDiamonds", R"({"commanderLogin":"ana","amount":5})", "RequestGrantWealth[ana, 5]"},
      {[] {
         // This command takes its commander after construction, so the row needs a full lambda
         // body. The id is text, which is why it stays quoted in the JSON.
         auto ally = std::make_shared<RequestMakeAlly>();
         ally->commander = "1234";
         return R(ally);
       },
       "rest/admin/makeAlly", R"({"commander":"1234"})", "RequestMakeAlly[]"},
      {[] { return R(std::make_shared<RequestMaxBuildings>()); }, "rest/admin/maximizeBuildingLevels", "{}",
       "RequestMaxBuildings[]"},
      {[] { return R(std::make_shared<RequestSaveSnapshot>()); }, "rest/admin/saveSnapshot", "{}", "RequestSaveSnapshot[]"},
      {[] { return R(std::make_shared<RequestSetSnapshotSave>(true)); }, "rest/admin/enableSave", "{}",
       "RequestSetSnapshotSave[]"},
      {[] { return R(std::make_shared<RequestSetSnapshotSave>(false)); }, "rest/admin/disableSave", "{}",
       "RequestSetSnapshotSave[]"},
      {[] { return R(std::make_shared<RequestSpawnAllBuildings>()); }, "rest/admin/spawnAllBuildings", "{}",
       "RequestSpawnAllBuildings"},
      {[] { return R(std::make_shared<RequestSudo>("ana")); }, "rest/admin/sudo", R"({"commanderLogin":"ana"})",
       "RequestSudo[ana]"},
      {[] { return R(std::make_shared<RequestSudo>()); }, "rest/admin/sudo", "{}", "RequestSudo[]"},
      {[] { return R(std::make_shared<RequestTakeoverCity>("ana", At(0, 0))); }, "rest/admin/takeoverCity",
       R"({"commanderLogin":"ana","position":{}})", "RequestTakeoverCity[ana, [0, 0]]"},
      {[] { return R(std::make_shared<RequestTakeoverCity>("ana", nullptr)); }, "rest/admin/takeoverCity",
       R"({"commanderLogin":"ana"})", "RequestTakeoverCity[ana, ]"},
      {[] { return R(std::make_shared<RequestTeleportCity>(At(3, 0), At(-2, 7))); }, "rest/admin/teleportCity",
       R"({"source":{"x":3},"destination":{"x":-2,"y":7}})", "RequestTeleportCity[[3, 0], [-2, 7]]"},
      {[] { return R(std::make_shared<RequestTestArmiesSpawn>("ana,bo")); }, "rest/admin/spawnArmyWithAllUnits",
       R"({"commanders":"ana,bo"})", "RequestTestArmiesSpawn"},
      {[] { return R(AdminTools::CombatTest()); }, "rest/admin/combatTest", "{}", ""},
  };
  for (const auto& row : rows) {
    auto request = row.make();
    SCOPED_TRACE(row.url);
    EXPECT_EQ(request->url(), row.url);
    // Both sides end up in the client's own print layout, so a difference here is one of content
    // and not of the spacing used in the table.
    EXPECT_EQ(request->Serialize(), Printed(row.body));
    EXPECT_EQ(request->GetStringDescription(), row.text);
    EXPECT_TRUE(request->IsVisible());
  }
}

// The kind picks the path, and a kind other than GOLD or DIAMONDS leaves it empty and logs a line.
// The capture has to exist before the grant is built, or that line could be missed.
TEST(AdminRequestsTest, AWealthGrantOfAnotherKindHasNoPathAndSaysSo) {
  LogCapture log;
  RequestGrantWealth grant(ResourceKind::WOOD, "develop", 5);
  EXPECT_EQ(grant.url(), "");
  EXPECT_TRUE(log.Contains("RequestGrantWealth: no path grants WOOD, only GOLD and DIAMONDS"));
}

// A small client wired to a local server: a host object with the request and task components, a
// hub carrying the debug table, and the demo world's scripted answers. Members are built before
// the constructor body runs, so the server's address is already known there; they are destroyed
// after the destructor body, so the client is reset while the server still exists.
class AdminRoadTest : public ::testing::Test {
 protected:
  AdminRoadTest() {
    Engine::RegisterAllDecoders();
    // The resets run before the address is written, so that the value set below is the one this
    // test's requests use.
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    platform::GameObject* object = platform::GameObject::Create("Server");
    platform::Object::DontDestroyOnLoad(object);
    Server::SetInstance(object->AddComponent<Server>());
    object->AddComponent<TaskManagerUpdater>();
    hub = platform::GameObject::Create("Hub")->AddComponent<AppService>();
    hub->_debug = std::make_shared<SO_Debug>();
    // The grant totals are reached through static calls and do not belong to the fixture. Without
    // this reset the sum checked by the grant test would depend on which tests ran before it.
    localserver::DemoWorldAdmin::ResetGrants();
    localserver::DemoWorldAdmin::Script(fixture.server());
  }
  // Undoes the state that is shared across tests: the switch overrides, the host instance, the
  // sender, the singletons and the flags. A flag left set would break the later check that
  // "answered" is absent.
  ~AdminRoadTest() override {
    SO_Debug::ClearOverrides();
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    The::ResetForTesting();
    Engine::ResetSingletonSlots();
    The::flagManager().Clear();
  }

  // The override is set first and the hub then gets a new table, so the table in use is one made
  // with the switch on. A failed assertion here leaves only this helper; the calling test carries
  // on.
  void TurnOn() {
    ASSERT_TRUE(SO_Debug::OverrideSwitch("developerTools", true));
    hub->_debug = std::make_shared<SO_Debug>();
  }
  // Sends through the gate and counts the answer. A refused request comes back null and is never
  // counted, so waiting for it would run into the timeout. The caller's pointer is moved away; use
  // the returned one afterwards.
  template <class T>
  std::shared_ptr<T> SendCounted(std::shared_ptr<T> request) {
    auto sent = AdminTools::Send(std::move(request));
    if (sent) sent->OnResponse([this](ResponsiveRequest&, const WWWRequest&) { ++answered; });
    return sent;
  }
  // The count is the running total for the whole test, not the number of answers since the last
  // wait. The last test therefore waits for 1, then 3, then 4.
  void WaitForAnswers(int count) {
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return answered >= count; })) << answered;
  }

  // Declared first and so destroyed last, after the pump and the log capture.
  LocalServerFixture fixture;
  testing_support::FramePump pump;
  LogCapture log;
  AppService* hub = nullptr;
  int answered = 0;
};

TEST_F(AdminRoadTest, WithTheDeveloperSwitchOffNothingLeavesAndEachRefusalIsOneLine) {
  EXPECT_FALSE(SO_Debug().developerTools()) << "a fresh table keeps the tools off";
  EXPECT_EQ(AdminTools::Send(std::make_shared<RequestSudo>("ana")), nullptr);
  EXPECT_EQ(AdminTools::Send(AdminTools::CombatTest()), nullptr);
  // A request that slipped through the gate would need some frames to reach the server, so an
  // empty list means something only after pumping for a while.
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(100));
  EXPECT_TRUE(fixture.server().Requests().empty());
  int refusals = 0;
  // Each matching line adds one, since the comparison yields true or false. Two sends must give
  // exactly two lines, which also catches a refusal logged twice.
  for (const auto& text : log.Texts()) refusals += text.find("refused: the developer tools are off") != std::string::npos;
  EXPECT_EQ(refusals, 2);

  // With the switch on, the next refusal can only come from the empty path of a FOOD grant.
  TurnOn();
  EXPECT_EQ(AdminTools::Send(std::make_shared<RequestGrantWealth>(ResourceKind::FOOD, "ana", 5)), nullptr)
      << "a grant without a path is never sent";
  EXPECT_TRUE(log.Contains("Admin request RequestGrantWealth refused: it has no path"));
  // The name lacks its final "s". An unknown switch is reported by returning false instead of
  // being stored silently.
  EXPECT_FALSE(SO_Debug::OverrideSwitch("developerTool", true)) << "only the table's own switches";
}

TEST_F(AdminRoadTest, TheDemoWorldAnswersTheGrantAddingUpAndTheBodiesArriveAsWritten) {
  TurnOn();
  SendCounted(std::make_shared<RequestGrantResource>(ResourceKind::WOOD, 100));
  // Waiting between the two sends fixes their order at the server, so grants[0] is certain to be
  // the one of 100.
  WaitForAnswers(1);
  SendCounted(std::make_shared<RequestGrantResource>(ResourceKind::WOOD, 1000));
  WaitForAnswers(2);
  auto grants = fixture.server().RequestsTo("/rest/admin/grantResourceCurrentCity");
  ASSERT_EQ(grants.size(), 2u);
  EXPECT_EQ(grants[0].BodyText(), Printed(R"({"resource":"WOOD","amount":100})"));
  // A grant of 0 reads the total without changing it: 100 and 1000 were sent, so 1240 means the
  // demo world started at 140. The maximum for WOOD rises to the same 1240, while FOOD stays at
  // 1000.
  std::string answer = localserver::DemoWorldAdmin::GrantAnswer(R"({"resource":"WOOD","amount":0})");
  EXPECT_NE(answer.find(R"("WOOD":1240)"), std::string::npos) << answer;
  EXPECT_NE(answer.find(R"("maximum":{"map":{"FOOD":1000,"WOOD":1240)"), std::string::npos) << answer;
  EXPECT_EQ(localserver::DemoWorldAdmin::GrantAnswer(R"({"resource":"GOLD","amount":5})"), R"({"_t":"TaskOk"})");
}

TEST_F(AdminRoadTest, TheDumpsTextGoesToItsHandlerAndTheSpawnsAnswersAreDropped) {
  TurnOn();
  std::vector<std::string> texts;
  auto dump = SendCounted(std::make_shared<RequestDumpEntity>(42));
  ASSERT_NE(dump, nullptr);
  // This handler is added beside the counting one from SendCounted, and both run for the same
  // answer.
  dump->OnResponse([&](ResponsiveRequest&, const WWWRequest& exchange) { texts.push_back(exchange.ResponseText()); });
  WaitForAnswers(1);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "entity 42\nkind: ARMY\nowner: develop");
  for (const auto& line : log.Texts(platform::LogType::Error))
    if (line.find("WebSocket") != 0) ADD_FAILURE() << "plain text is never read as a task tree: " << line;

  // A task that leaves a visible trace: if the client runs the answer, the flag "answered" becomes
  // active.
  const char* flagTask = R"({"_t":"TaskFlagSet","flag":"answered"})";
  fixture.server().ScriptOnly("/rest/admin/spawn", ScriptedAnswer::Json(flagTask));
  fixture.server().ScriptOnly("/rest/admin/spawnArmyWithAllUnits", ScriptedAnswer::Json(flagTask));
  SendCounted(std::make_shared<RequestArmySpawn>("Knights", 3, "DEFENSIVE", At(1, 1), At(1, 1), 1, "develop"));
  SendCounted(std::make_shared<RequestTestArmiesSpawn>("develop"));
  // One dump and two spawns make three. The extra frame that follows gives a task that was wrongly
  // queued a chance to run before the flag is checked.
  WaitForAnswers(3);
  pump.Step();
  EXPECT_FALSE(The::flagManager().IsActiveFlag("answered"));

  // The counter-check: the same task body, sent as the answer to another command, does set the
  // flag. Without it, the missing flag above could merely mean that the task never works.
  fixture.server().ScriptOnly("/rest/admin/sudo", ScriptedAnswer::Json(flagTask));
  SendCounted(std::make_shared<RequestSudo>("ana"));
  WaitForAnswers(4);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return The::flagManager().IsActiveFlag("answered"); }))
      << "the other commands run their answer's tasks";
}

}  // namespace
