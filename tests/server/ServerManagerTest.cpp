// The server manager: every request reaching the local server with its path, body and cookie, through the
// manager's operations where it has one; the model request's answer; the reports of the translation table
// and of the city model; the world-map request's answers; what the sender's debug lines show of a login.
// Then, on a fake clock with a stand-in transport: the setup gate and the keep-alive loop.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/tasks/TaskCityUpdate.h"
#include "data/assets/SO_Debug.h"
#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/models/CityModel.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerModel.h"
#include "content/RegisterAllDecoders.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "foundation/translations/TaskTranslations.h"
#include "foundation/translations/TextPack.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "server/ServerManager.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskError.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/data/ModelChannels.h"
#include "tests/server/RequestCatalogue.h"
#include "tests/server/RequestProbes.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/localserver/WebSocketEndpoint.h"

using localserver::ScriptedAnswer;
using testing_support::LocalServerFixture;
namespace catalogue = request_catalogue;

namespace {

// Parses and prints the text again, so that an expected body has the printer's own layout and can
// be compared with the recorded text as a string, however the literal is spaced.
std::string Printed(std::string_view json) { return Engine::JsonObject::Parse(json)->ToString(); }
// "rest/authorize?authType=x" gives "rest/authorize". Without a "?" find answers npos, and substr
// then keeps the whole text.
std::string PathOf(const std::string& url) { return url.substr(0, url.find('?')); }
ServerManager& manager() { return The::serverManager(); }

// The request host (with the task manager's pass every frame), as the client's persistent object carries it.
void CreateHost() {
  platform::GameObject* object = platform::GameObject::Create("Server");
  // The host has to outlive a scene change: one test below opens the world map, which loads a
  // scene.
  platform::Object::DontDestroyOnLoad(object);
  Server::SetInstance(object->AddComponent<Server>());
  // Queued tasks advance only through this component's frame pass. Without it the retries of the
  // setup request would never come due, however long the pump steps.
  object->AddComponent<TaskManagerUpdater>();
}

// The application hub with a fresh developer-switch table: network debugging on.
void NetworkDebuggingOn() {
  auto* hub = platform::GameObject::Create("Hub")->AddComponent<AppService>();
  hub->_debug = std::make_shared<SO_Debug>();
}

// Requests here go over real connections to a local server, so nothing is answered until the pump
// runs frames. A test scripts the answers first, sends, waits for the count of handled answers,
// and only then looks at what the server recorded.
class ServerManagerRoadTest : public ::testing::Test {
 protected:
  // The addresses are written after the reset, so that it cannot undo them, and before the first
  // request is sent. The fixture servers are members and are already up, so their URLs are known
  // here.
  ServerManagerRoadTest() {
    Engine::RegisterAllDecoders();
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    The::config()->lobbyServerAddressWebSocket = socketServer.Url();
    CreateHost();
  }
  // The host pointer, the encryption switch and the singleton slots are global and would carry
  // over into the next test. The switch goes back to true whatever a test left in it.
  ~ServerManagerRoadTest() override {
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    The::ResetForTesting();
    Engine::GlobalSetup::encryptRequests = true;
    Engine::ResetSingletonSlots();
  }

  // Answers are scripted by path alone, without the query, so a request finds its answer whatever
  // parameters it carries.
  void ScriptEveryPath(std::string_view answer = R"({"_t":"TaskOk"})") {
    for (const auto& entry : catalogue::Entries()) fixture.server().Script(PathOf(entry.url), ScriptedAnswer::Json(answer));
  }
  // Counts the request's handled answers.
  std::shared_ptr<ResponsiveRequest> Counted(std::shared_ptr<ResponsiveRequest> request) {
    // The handler may be added after sending, because an answer is not handled within Send. Custom
    // handlers run after the request's own handler and the anticipators, so once the count rises
    // those have already run.
    request->OnResponse([this](ResponsiveRequest&, const WWWRequest&) { ++answered; });
    return request;
  }
  // The count is the total since the fixture was built, not since the last wait. A timeout fails
  // the test but leaves only this helper; the test body goes on.
  void WaitForAnswers(int count) {
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return answered >= count; }))
        << answered << " of " << count << " answered";
  }
  // One exchange, so that a session is held; answers its id.
  std::string HoldASession() {
    fixture.server().Script("rest/commander/getAnalyticsEvents", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    // Waiting relative to the count so far lets this be called at any point in a test.
    const int before = answered;
    Counted(manager().GetAnalyticsFromServer());
    WaitForAnswers(before + 1);
    EXPECT_TRUE(RequestSender::sessionId());
    // The exchange that fetched the session is wiped from the record. Otherwise a test that sends
    // the analytics request itself would find two on that path, and OnlyRequestTo would fail.
    fixture.server().ClearRequests();
    return fixture.server().sessionId();
  }
  // Takes the path without its leading slash. None or several recorded requests fail the test and
  // give nullopt, so callers check the result before reading it.
  std::optional<localserver::RecordedRequest> OnlyRequestTo(const std::string& path) {
    auto recorded = fixture.server().RequestsTo("/" + path);
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_EQ(recorded.size(), 1u) << path;
    if (recorded.size() != 1) return std::nullopt;
    return recorded.front();
  }

  LocalServerFixture fixture;
  localserver::WebSocketEndpoint socketServer;
  testing_support::FramePump pump;
  testing_support::LogCapture log;
  int answered = 0;
};

// The manager's operation for each request it builds, with the catalogue's fixture values.
std::map<std::string, std::function<std::shared_ptr<ResponsiveRequest>()>> Operations() {
  using R = std::shared_ptr<ResponsiveRequest>;
  // Each entry is a function, so building the map sends nothing; a request leaves when its entry
  // is called. R(...) brings the operations' different request types to the common base pointer.
  // The keys must match the catalogue's names, since a request not found here goes straight to the
  // sender and its operation is left untested.
  return {
      {"BuildingBuyRequest", [] { return R(manager().BuyBuilding(catalogue::City(), "FARM", MapPosition::Create(3, 5))); }},
      {"ButtonClickRequest", [] { return R(manager().ClickPopupButton("p1", "ok")); }},
      {"CampaignCancelRequest", [] { return R(manager().CancelCampaign(catalogue::Campaign())); }},
      {"ChatMessageRequest", [] { return R(manager().ChatMessage(77, "hello")); }},
      {"CityRequest", [] { return R(manager().ViewCity(catalogue::City())); }},
      {"DevErrorRequest", [] { return R(manager().Error("CityModel", "No cell")); }},
      {"EnterCampaignRequest", [] { return R(manager().EnterCampaign(catalogue::Campaign())); }},
      {"GetAnalyticsRequest", [] { return R(manager().GetAnalyticsFromServer()); }},
      {"JobRequest",
       [] { return R(manager().ClickJobButton("upgrade", catalogue::Building(), std::make_shared<DefaultGuiContext>())); }},
      {"LoginRequest", [] { return R(manager().Login("develop", "player-unique-77")); }},
      {"ModelRequest", [] { return R(manager().UpdateModel(catalogue::City())); }},
      {"PanelRefreshRequest", [] { return R(manager().RefreshPanel("p1")); }},
      {"PanelSubmitRequest", [] { return R(manager().SubmitPanel("p1", "ok", catalogue::PanelData())); }},
      {"PopupClosedRequest", [] { return R(manager().PopupClosed("welcome")); }},
      {"RegisterRequest", [] { return R(manager().Register("Knight", "k@example.org", "develop", "player-unique-77")); }},
      {"RequestArmyChangeAggression", [] { return R(manager().ArmyChangeAggression(catalogue::Numbers({0, 7}))); }},
      {"RequestArmyChangeRange", [] { return R(manager().ArmyChangeRange(catalogue::Numbers({3}))); }},
      {"RequestArmyOrder", [] { return R(manager().ArmyOrder(catalogue::Armies(), "move", MapPosition::Create(6, 0))); }},
      {"RequestSelectLanguage", [] { return R(manager().SelectLanguage("de")); }},
      {"SaveNotificationTokenRequest", [] { return R(manager().SaveNotificationToken("push-token")); }},
      {"SetupRequest", [] { return R(manager().Setup()); }},
      {"UnknownTranslationRequest", [] { return R(manager().InformUnknownTranslation("k", "en")); }},
      {"WorldMapRequest", [] { return R(manager().ViewValley(5, 5, 25, 25)); }},
  };
}

TEST_F(ServerManagerRoadTest, EveryRequestReachesTheServerWithItsPathBodyAndCookie) {
  ScriptEveryPath();
  // The session has to be held before the loop starts, or the requests that go with the session
  // would have no id to carry.
  const std::string issued = HoldASession();
  const auto operations = Operations();
  const auto entries = catalogue::Entries();
  for (const auto& entry : entries) {
    const auto operation = operations.find(entry.name);
    // Requests without an operation are sent by their feature code, straight to the sender.
    Counted(operation != operations.end() ? operation->second()
                                          : RequestSender::Send(entry.withSession, entry.make()));
  }
  // One more than the entries, because the answer that HoldASession waited for is in the count
  // too.
  WaitForAnswers(static_cast<int>(entries.size()) + 1);

  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    const auto recorded = OnlyRequestTo(PathOf(entry.url));
    // OnlyRequestTo has already reported the failure, so the loop goes on and the remaining
    // requests are still checked.
    if (!recorded) continue;
    EXPECT_EQ(recorded->target, "/" + entry.url);
    EXPECT_EQ(recorded->BodyText(), Printed(entry.body));
    // A request sent without the session must have no Cookie header at all; an empty one would
    // fail as well.
    EXPECT_EQ(recorded->Header("Cookie"),
              entry.withSession ? std::optional<std::string>("JSESSIONID=" + issued) : std::nullopt);
  }
  EXPECT_TRUE(log.Contains("CLICK_JOB_BUTTON  serviceId<upgrade>"));
}

TEST_F(ServerManagerRoadTest, TheOtherFormsOfTheOperations) {
  ScriptEveryPath();
  // The current city: by the manager without an id, and by the task that follows the login.
  Counted(manager().ViewCity(nullptr));
  // The first view is finished before the task sends the second, so the two recordings cannot
  // arrive mixed up.
  WaitForAnswers(1);
  TaskCityUpdate update;
  EXPECT_EQ(update.Update(), TaskResult::Done);
  auto target = catalogue::Army(8);
  // The overload with an army as its target: the body carries "targetArmy" with the army's id,
  // where the other overload is given a map position.
  Counted(manager().ArmyOrder(catalogue::Armies(), "attack", target));
  auto chunks = Wire::NewList<std::shared_ptr<WorldMapRequestChunk>>();
  chunks->push_back(std::make_shared<WorldMapRequestChunk>(0, 0, 9, 9));
  chunks->push_back(std::make_shared<WorldMapRequestChunk>(10, 0, 19, 9));
  auto valley = manager().UpdateValley(chunks);
  // The request keeps the very list it was given, not a copy; the comparison is of pointers.
  EXPECT_EQ(valley->chunks, chunks);
  Counted(valley);
  manager().ChangeCityName(std::make_shared<CityModel>());
  // The task's request carries no handler to count: wait for its recording.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [&] { return answered >= 3 && fixture.server().RequestsTo("/rest/city/view").size() == 2; }));

  const auto views = fixture.server().RequestsTo("/rest/city/view");
  ASSERT_EQ(views.size(), 2u);
  // With no city id the body is an empty object. The manager's call and the task must both give
  // this form.
  EXPECT_EQ(views[0].BodyText(), "{}");
  EXPECT_EQ(views[1].BodyText(), "{}");
  const auto order = OnlyRequestTo("rest/army/order");
  ASSERT_TRUE(order);
  EXPECT_EQ(order->BodyText(), Printed(catalogue::Body(
                                   R"({"jobId":"attack","targetArmy":{"_t":"CombatEntityArmyId","armyId":8},"context":$ARMIES})")));
  const auto map = OnlyRequestTo("rest/map");
  ASSERT_TRUE(map);
  // Coordinates that are 0 are left out of the body: the first chunk (0, 0, 9, 9) is written with
  // maxX and maxY only, and the second (10, 0, 19, 9) lacks just its minY.
  EXPECT_EQ(map->BodyText(), Printed(R"({"chunks":[{"maxX":9,"maxY":9},{"minX":10,"maxX":19,"maxY":9}]})"));
  // Two city views, one army order and one map request make the four.
  EXPECT_EQ(fixture.server().Requests().size(), 4u) << "changing a city's name sends nothing";
}

TEST_F(ServerManagerRoadTest, AModelAnswerIsRegisteredWithItsEventsAndAnAnswerWithoutOneIsLogged) {
  // Set up before the request is sent, so that it is listening when the answer registers the
  // model.
  model_test::ChannelLog<PlayerModel> channel;
  fixture.server().Script("rest/model/update",
                          ScriptedAnswer::Json(R"({"_t":"PlayerModel","name":"Knight","modelId":{"_t":"PlayerModelId","id":5}})"));
  // A second script on the same path waits behind the first: the first request gets the model, the
  // second gets TaskOk, whose root is no model.
  fixture.server().Script("rest/model/update", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  auto first = Counted(manager().UpdateModel(std::make_shared<PlayerModelId>(5)));
  WaitForAnswers(1);
  // Looked up with a newly made id object, so the model is found by the id's value and not by its
  // pointer.
  auto stored = The::modelManager().Get<PlayerModel>(std::make_shared<PlayerModelId>(5));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, "Knight");
  // One event, carrying the same object that the manager stores.
  EXPECT_EQ(channel.models, (std::vector<std::shared_ptr<PlayerModel>>{stored}));

  auto second = Counted(manager().UpdateModel(std::make_shared<PlayerModelId>(5)));
  WaitForAnswers(2);
  EXPECT_TRUE(log.Contains("<color=red>ModelRequest</color>.ProcessResponse: no model for ModelRequest[PlayerModelId]"));
  EXPECT_FALSE(second->HasError()) << "the log only: nothing goes to the error list";
  // Still the one event from the first answer; an answer without a model announces nothing.
  EXPECT_EQ(channel.models.size(), 1u);
}

TEST_F(ServerManagerRoadTest, TheTranslationTableAndTheCityModelReportThroughTheServer) {
  ScriptEveryPath();
  auto table = TaskTranslations::DeserializeJson(
      std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(R"({"language":"en","translations":{"a":"A"}})")));
  ASSERT_TRUE(table);
  // Running the task puts the English table in place, so the lookup that follows misses in a known
  // language.
  table->Update();
  EXPECT_EQ(The::localization().Get("missing.key"), "missing.key");
  // Changed only after the lookup, because the report of the missing key names the language of
  // that moment and "en" is expected below.
  The::localization().ChangeLanguage("de");
  auto city = std::make_shared<CityModel>();
  city->modelId = std::make_shared<CityModelId>(7);
  // The map is present but empty, so asking for cell [9, 9] finds nothing, answers null and
  // reports the miss.
  city->cellsMap = Wire::NewMap<std::shared_ptr<MapPosition>, std::shared_ptr<CityCellModel>>();
  EXPECT_EQ(city->GetCellModel(MapPosition::Create(9, 9)), nullptr);
  // These three requests are sent from inside the table and the model, where no counting handler
  // can be added, so the wait is on the server's own record.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return fixture.server().Requests().size() >= 3; }));

  const auto unknown = OnlyRequestTo("rest/dev/unknownTranslation");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->BodyText(), Printed(R"({"key":"missing.key","lang":"en"})"));
  const auto language = OnlyRequestTo("rest/commander/selectLanguage");
  ASSERT_TRUE(language);
  EXPECT_EQ(language->BodyText(), Printed(R"({"language":"de"})"));
  const auto error = OnlyRequestTo("rest/dev/error");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->BodyText(), Printed(R"({"context":"CityModel","msg":"No cell [9, 9] in CityModel[7,]"})"));
}

// The anticipant of a control that waits for the answer.
struct CountingAnticipant : IAnticipant {
  // True while starts outnumber finishes, so one anticipant can serve several requests at once.
  bool IsAnticipating() const override { return started > finished; }
  void OnStart() override { ++started; }
  void OnFinish() override { ++finished; }
  int started = 0;
  // Kept as a count and not a flag, so that a second finish for the same answer would show.
  int finished = 0;
};

// A world-map answer runs when its root is the world-map view task, or when its tree carries errors: those
// reach the request's errors and the player, as in every other answer. Any other root is dropped unrun.
TEST_F(ServerManagerRoadTest, AWorldMapAnswerRunsForTheViewTaskOrForTheErrorsItCarries) {
  struct Case {
    const char* answer;
    bool opensTheMap;
    std::optional<std::string> error;  // collected on the request and shown on the current view
  };
  // The second and fourth answers differ in what the sequence holds: a view task inside a sequence
  // is not enough, because the root is what counts, while an error is found at any place in the
  // sequence.
  const std::vector<Case> cases = {
      {R"({"_t":"TaskWorldMapView","worldMapModel":{"_t":"WorldMapModel"}})", true, std::nullopt},
      {R"({"_t":"TaskSequence","tasks":[{"_t":"TaskWorldMapView"}]})", false, std::nullopt},
      {R"({"_t":"TaskError","msg":"map is closed","type":"ERROR"})", false, "map is closed"},
      {R"({"_t":"TaskSequence","tasks":[{"_t":"TaskOk"},{"_t":"TaskError","msg":"no map here"}]})", false,
       "no map here"},
      {R"({"_t":"TaskOk"})", false, std::nullopt},
  };
  std::vector<std::string> shown;
  // The hook is static and its replacement refers to a local list, so the old one is kept here and
  // put back at the end of the test.
  auto showBefore = TaskError::ShowOnCurrentView;
  TaskError::ShowOnCurrentView = [&shown](const std::string& text) { shown.push_back(text); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    log.Clear();
    shown.clear();
    fixture.server().ScriptOnly("rest/map", ScriptedAnswer::Json(c.answer));
    auto anticipant = std::make_shared<CountingAnticipant>();
    auto request = manager().ViewValley(-10, -10, 10, 10);
    request->AnticipateResponse(anticipant);
    // Answers add up over the rounds, so each round waits for one more than it started with.
    const int before = answered;
    Counted(request);
    WaitForAnswers(before + 1);
    // In the fourth case the error is the sequence's second child, so a single frame might not
    // reach it.
    pump.Step(3);  // a sequence advances one child a frame
    // An answer is run for either reason; the "Empty response" line must appear in just the other
    // cases, the nested view task and the plain TaskOk.
    const bool runs = c.opensTheMap || c.error.has_value();
    EXPECT_EQ(log.Contains("Loading scene (WorldMap)"), c.opensTheMap) << "the task opens the world map";
    EXPECT_EQ(log.Contains("<color=blue>WorldMapRequest</color>.ProcessResponse: TaskWorldMapView"), c.opensTheMap);
    EXPECT_EQ(log.Contains("<color=red>WorldMapRequest</color>.ProcessResponse: Empty response for WorldMapRequest chunks [1]"),
              !runs);
    EXPECT_EQ(request->HasError(), c.error.has_value());
    if (c.error) {
      // The collected list ends each message with a line break, while the view is shown the bare
      // text, so the two are compared in different forms.
      EXPECT_EQ(request->errors().GetAll(), *c.error + "\n");
      EXPECT_EQ(shown, std::vector<std::string>{*c.error}) << "the error task ran";
      EXPECT_TRUE(log.Contains("TaskError: " + *c.error));
    } else {
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(anticipant->finished, 1) << "the anticipators run whatever the answer";
  }
  TaskError::ShowOnCurrentView = showBefore;
}

TEST_F(ServerManagerRoadTest, TheDebugLinesShowALoginsPathWithoutItsQueryAndTheUniqueIdMasked) {
  NetworkDebuggingOn();
  fixture.server().Script("rest/authorize", ScriptedAnswer::Json(R"({"result":"Ok"})"));
  fixture.server().Script("rest/register", ScriptedAnswer::Json(R"({"result":"OK"})"));
  Counted(manager().Login("firebaseAndroid", "Zq81-very-secret-account"));
  Counted(manager().Register("Knight", "knight@example.org", "firebaseAndroid", "Zq81-very-secret-account"));
  WaitForAnswers(2);

  // The closing bracket directly after the path is what proves the query is gone: with
  // "?authType=" still there the text would not match, and the line would not be counted below.
  const std::string authorize = "request_url<" + RequestSender::FormatLog("rest/authorize") + ">";
  const std::string registration = "request_url<" + RequestSender::FormatLog("rest/register") + ">";
  int send = 0, receive = 0;
  for (const std::string& line : log.Texts()) {
    // Looks for a piece just longer than the mask, which may show "Zq81" and no more, so an id
    // that is cut too late is caught as well as a whole one.
    EXPECT_EQ(line.find("Zq81-very"), std::string::npos) << line;
    EXPECT_EQ(line.find("knight@example.org"), std::string::npos) << line;
    // The address could also leak in the form it takes inside a query, where "@" is written as
    // %40.
    EXPECT_EQ(line.find("knight%40example.org"), std::string::npos) << line;
    const bool isLogin = line.find(authorize) != std::string::npos;
    const bool isRegistration = line.find(registration) != std::string::npos;
    if (line.find("Network (send)") != std::string::npos && (isLogin || isRegistration)) ++send;
    if (line.find("Network (receive)") != std::string::npos && (isLogin || isRegistration)) ++receive;
  }
  // One line for the login and one for the registration. The count also shows that the lines were
  // written at all, without which the searches above would prove nothing.
  EXPECT_EQ(send, 2);
  EXPECT_EQ(receive, 2);
  EXPECT_TRUE(log.Contains(RequestSender::FormatLog("LoginRequest[firebaseAndroidZq81\u2026]")));

  const auto login = OnlyRequestTo("rest/authorize");
  ASSERT_TRUE(login);
  // Masking touches the log alone: the server still gets the full id.
  EXPECT_EQ(login->target, "/rest/authorize?authType=firebaseAndroid&uniqueId=Zq81-very-secret-account")
      << "the wire is unchanged";
}

// The setup gate and the keep-alive loop on a fake clock; the stand-in transport answers by hand.
class ServerManagerGateTest : public ::testing::Test {
 protected:
  // A frame of 0.01 s is fine enough to place the 0.1 s checks and the edges of the waits; the
  // frame bounds in the tests depend on it.
  ServerManagerGateTest() : pump(0.01) {
    Engine::RegisterAllDecoders();
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    CreateHost();
  }
  ~ServerManagerGateTest() override {
    // Some tests stop game time, and the scale is global: left at 0 it would freeze the game-time
    // waits of the next test.
    platform::Time::SetTimeScale(1.0f);
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    The::ResetForTesting();
    Engine::GlobalSetup::encryptRequests = true;
    Engine::ResetSingletonSlots();
  }

  // Counts over all sendings by type name, so other requests sent in the same test do not disturb
  // the number.
  std::size_t Pings() const {
    std::size_t count = 0;
    for (const auto& sending : transport.sendings) count += sending.request->TypeName() == "PingRequest" ? 1 : 0;
    return count;
  }
  // Counts lines, not occurrences: a line that holds the fragment twice adds one.
  std::size_t ErrorLines(std::string_view fragment) const {
    std::size_t count = 0;
    for (const auto& line : log.Texts(platform::LogType::Error)) count += line.find(fragment) != std::string::npos;
    return count;
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
  request_test::FakeTransport transport;
};

TEST_F(ServerManagerGateTest, OnceTheSetupHasArrivedTheGateRunsCallbacksAtOnceForGood) {
  auto setup = manager().Setup();
  // The sending is there as soon as Setup returns, with no frame in between.
  ASSERT_EQ(transport.sendings.size(), 1u);
  EXPECT_EQ(transport.sendings[0].request, setup);
  EXPECT_FALSE(manager().SetupReceived());
  // An answer that is no transport failure opens the gate, whatever its body.
  transport.Answer(0, request_test::EmptyAnswer());
  EXPECT_TRUE(manager().SetupReceived());
  EXPECT_TRUE(log.Contains("ServerManager: setupReceived = true"));

  int calls = 0;
  manager().OnSetupReceived([&] { ++calls; });
  // With the gate open the callback runs before OnSetupReceived returns, so no frame is pumped
  // here.
  EXPECT_EQ(calls, 1) << "inside the call";

  // The login view entered again: a new setup, and the gate stays open before its answer.
  manager().Setup();
  EXPECT_EQ(transport.sendings.size(), 2u);
  manager().OnSetupReceived([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(manager().SetupReceived());
}

TEST_F(ServerManagerGateTest, AWaitingCallbackRunsAtTheFirstRealTimeCheckAfterTheAnswerEvenWithTimeStopped) {
  // With game time stopped, a wait measured in it would never end; only a check on real time can
  // pass this test.
  platform::Time::SetTimeScale(0.0f);
  manager().Setup();
  int first = 0, second = 0;
  manager().OnSetupReceived([&] { ++first; });
  manager().OnSetupReceived([&] { ++second; });
  // Long enough for two 0.1 s checks to find the gate still shut.
  pump.StepSeconds(0.25);
  EXPECT_EQ(first + second, 0);

  transport.Answer(0, request_test::EmptyAnswer());
  EXPECT_EQ(first + second, 0) << "not inside the answer's handler";
  int frames = 0;
  // The limit of 50 frames ends the loop if the callback never comes; the test then fails at the
  // next check instead of hanging.
  while (first == 0 && frames < 50) {
    pump.Step();
    ++frames;
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // Ten frames of 0.01 s make up one check, with one more allowed for where the answer falls
  // between checks.
  EXPECT_LE(frames, 11) << "within one 0.1 s check of real time";
  // Several more checks go by, to show that a callback is dropped once it has run.
  pump.StepSeconds(0.5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// While the server is away the setup is asked for again after each failed exchange, the wait doubling from
// one second up to the keep-alive's fifteen; the gate stays shut until an answer comes.
TEST_F(ServerManagerGateTest, AFailingSetupIsAskedForAgainAfterAWaitThatDoublesUpToFifteenSeconds) {
  auto setup = manager().Setup();
  int calls = 0;
  manager().OnSetupReceived([&] { ++calls; });
  // Doubling would give 16 after 8, which the limit cuts to 15; the repeats show that the wait
  // then stays there.
  const double waits[] = {1, 2, 4, 8, 15, 15, 15};
  // Each round answers sending number "attempt" with a failure and waits for the next: seven
  // failures make eight sendings.
  for (std::size_t attempt = 0; attempt < std::size(waits); ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_EQ(transport.sendings.size(), attempt + 1);
    EXPECT_EQ(transport.sendings[attempt].request, setup) << "the same request object, handlers kept";
    transport.Answer(attempt, request_test::FailedExchange());
    EXPECT_EQ(ErrorLines("ServerManager: setup not received: Couldn't connect to server"), attempt + 1);
    // Stops 0.1 s short of the wait and then steps 0.1 s past it. For the wait of 4 s, nothing is
    // sent at 3.9 and the next request is out by 4.1. The leftover does not add up, since each
    // wait starts at its own failure.
    pump.StepSeconds(waits[attempt] - 0.1);
    EXPECT_EQ(transport.sendings.size(), attempt + 1) << "not before " << waits[attempt] << " s";
    pump.StepSeconds(0.2);
  }
  EXPECT_EQ(ErrorLines("<color=red>SetupRequest</color>.ProcessResponse: retry"), std::size(waits));
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(manager().SetupReceived());

  // The eighth sending, index 7, is the one that succeeds.
  transport.Answer(std::size(waits), request_test::EmptyAnswer());
  EXPECT_TRUE(manager().SetupReceived());
  // The callback has been waiting since before the first failure; 0.2 s is enough for the next
  // check to run it.
  pump.StepSeconds(0.2);
  EXPECT_EQ(calls, 1);
  // Twice the longest wait, so that a retry still queued would have to show.
  pump.StepSeconds(30.0);
  EXPECT_EQ(transport.sendings.size(), std::size(waits) + 1) << "an answer ends the asking";
}

TEST_F(ServerManagerGateTest, OneLoopPingsEveryFifteenSecondsOfGameTimeAndANewStartReplacesIt) {
  NetworkDebuggingOn();
  manager().StartPing();
  // The first ping comes after one full wait and not at the start: none at 14.9 s, one at 15.1 s.
  pump.StepSeconds(14.9);
  EXPECT_EQ(Pings(), 0u);
  pump.StepSeconds(0.2);
  ASSERT_EQ(Pings(), 1u);
  // No setup was sent in this test, so the first sending is the ping. It is examined before the
  // next ping adds to the list.
  const auto& ping = transport.sendings[0].request;
  EXPECT_FALSE(ping->IsVisible());
  auto sent = std::dynamic_pointer_cast<ResponsiveRequest>(ping);
  ASSERT_TRUE(sent && sent->onResponseCustomHandler);
  EXPECT_EQ(sent->onResponseCustomHandler->size(), 1u);

  // A second successful login, 5 s into the loop's wait: its loop takes the place of the running one.
  pump.StepSeconds(5.0);
  // About 20.1 s in. The old loop would ping at 30 and the new one is due at 35.1, so the step to
  // 35.0 must add nothing and the step to 35.2 exactly one.
  manager().StartPing();
  pump.StepSeconds(14.9);
  EXPECT_EQ(Pings(), 1u) << "the replaced loop's ping, 10 s after the new start, never leaves";
  pump.StepSeconds(0.2);
  EXPECT_EQ(Pings(), 2u);
  pump.StepSeconds(15.0);
  EXPECT_EQ(Pings(), 3u) << "one ping every 15 s";
  // Two starts in a row must still leave a single loop: one ping after 15.1 s, where two loops
  // would give two.
  manager().StartPing();
  manager().StartPing();
  pump.StepSeconds(15.1);
  EXPECT_EQ(Pings(), 4u);

  // Game time stands still at time scale 0, and so does the loop.
  platform::Time::SetTimeScale(0.0f);
  pump.StepSeconds(40.0);
  EXPECT_EQ(Pings(), 4u);
  // The loop goes on with what was left of its wait, so 15.2 s of running time hold one ping and
  // not yet a second.
  platform::Time::SetTimeScale(1.0f);
  pump.StepSeconds(15.2);
  EXPECT_EQ(Pings(), 5u);

  EXPECT_FALSE(log.Contains("Network (send)")) << "pings stay out of the send log";
  // The counter-check for the line above: a setup request does write to the send log, so the
  // pings' absence is not just a switched-off log.
  manager().Setup();
  EXPECT_TRUE(log.Contains("Network (send)")) << "the send log is on";
}

TEST_F(ServerManagerGateTest, ChangingACitysNameSendsNothing) {
  manager().ChangeCityName(std::make_shared<CityModel>());
  // Null is accepted too, and equally sends nothing.
  manager().ChangeCityName(nullptr);
  EXPECT_TRUE(transport.sendings.empty());
}

}  // namespace
