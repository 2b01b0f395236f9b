// The road of one request end to end against the scripted local server: sender, transport, answer, task
// tree, task manager; the session cookie learned from the answers and sent back; the failure count over the
// real transport (with its one resend); a retry of a request whose exchange failed; answers cut short, which
// count as failures and hand on nothing; a POST reaching the server at most twice.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/events/EventManager.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManager.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/server/RequestProbes.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestConfig.h"
#include "tools/localserver/WebSocketEndpoint.h"

using localserver::ScriptedAnswer;
using request_test::TreeRequest;
using testing_support::LocalServerFixture;

namespace {

class RequestRoadTest : public ::testing::Test {
 protected:
  RequestRoadTest() {
    Engine::RegisterAllDecoders();
    Engine::GlobalSetup::encryptRequests = false;
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    Engine::ProjectConfig& config = testing_support::RequireConfig();
    config.lobbyServerAddress = fixture.BaseUrl();
    config.lobbyServerAddressWebSocket = socketServer.Url();
    platform::GameObject* object = platform::GameObject::Create("Server");
    platform::Object::DontDestroyOnLoad(object);
    Server::SetInstance(object->AddComponent<Server>());
    // The task manager's pass every frame, as in the client.
    object->AddComponent<TaskManagerUpdater>();
    errors = EventManager::OnHttpRequestSendError().Subscribe(this, [this](int count) { errorEvents.push_back(count); });
  }
  ~RequestRoadTest() override {
    EventManager::OnHttpRequestSendError().UnSubscribe(this, errors);
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    The::ResetForTesting();
    Engine::GlobalSetup::encryptRequests = true;
    Engine::ResetSingletonSlots();
  }

  // A request whose handled answers the fixture counts.
  template <class T>
  std::shared_ptr<T> Counted(std::shared_ptr<T> request) {
    request->OnResponse([this](ResponsiveRequest&, const WWWRequest&) { ++answered; });
    return request;
  }
  // Sends a counted request and pumps until its handlers have run once more.
  void SendAndWait(const std::shared_ptr<ResponsiveRequest>& request, bool withSession = true) {
    int before = answered;
    if (withSession) {
      RequestSender::Send(request);
    } else {
      RequestSender::Send(false, request);
    }
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return answered > before; }));
  }

  LocalServerFixture fixture;
  localserver::WebSocketEndpoint socketServer;
  testing_support::FramePump pump;
  testing_support::LogCapture log;
  Subscription errors;
  std::vector<int> errorEvents;
  int answered = 0;
};

TEST_F(RequestRoadTest, TheSessionIdComesFromTheAnswerAndGoesBackWithEveryRequestSentWithTheSession) {
  fixture.server().Script("rest/tree", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  SendAndWait(Counted(std::make_shared<TreeRequest>()), false);
  const std::string issued = fixture.server().sessionId();
  ASSERT_EQ(RequestSender::sessionId(), issued);
  EXPECT_TRUE(log.Contains("RequestSender: set session " + issued.substr(0, 4) + "\u2026"));
  EXPECT_FALSE(log.Contains(issued));
  ASSERT_TRUE(socketServer.WaitForAccepted(1)) << "the first id starts the web socket";

  SendAndWait(Counted(std::make_shared<TreeRequest>()));
  SendAndWait(Counted(std::make_shared<TreeRequest>()), false);
  const auto sent = fixture.server().RequestsTo("/rest/tree");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].Header("Cookie"), std::nullopt);
  EXPECT_EQ(sent[1].Header("Cookie"), "JSESSIONID=" + issued);
  EXPECT_EQ(sent[1].HeaderCount("Cookie"), 1u);
  EXPECT_EQ(sent[2].Header("Cookie"), std::nullopt) << "Send(false, ...) goes without the session";
}

TEST_F(RequestRoadTest, SeveralSetCookieHeadersAreTriedInOrderWhateverTheCaseOfTheirName) {
  fixture.server().Script("rest/tree", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  SendAndWait(Counted(std::make_shared<TreeRequest>()));
  const std::string issued = fixture.server().sessionId();
  ASSERT_EQ(RequestSender::sessionId(), issued);
  // The first socket must be in before the relogin replaces it, or a loaded machine closes it mid-connect.
  ASSERT_TRUE(socketServer.WaitForAccepted(1));

  // Sent with the current session, so the server adds no cookie of its own.
  auto answer = ScriptedAnswer::Json(R"({"_t":"TaskOk"})");
  answer.headers.push_back({"Set-Cookie", "theme=dark; Path=/"});
  answer.headers.push_back({"set-cookie", "jsessionid=lower-case-name; Path=/"});
  answer.headers.push_back({"set-cookie", "Path=/; JSESSIONID = relogin-session-7 ; HttpOnly"});
  answer.headers.push_back({"Set-Cookie", "JSESSIONID=later-session-8"});
  fixture.server().ScriptOnly("rest/tree", answer);
  SendAndWait(Counted(std::make_shared<TreeRequest>()));
  EXPECT_EQ(RequestSender::sessionId(), "relogin-session-7");
  ASSERT_TRUE(socketServer.WaitForAccepted(2)) << "the socket follows the new session";
}

TEST_F(RequestRoadTest, ATaskAnswerRunsInTheTaskManagerAndItsErrorsReachTheRequest) {
  fixture.server().Script("rest/tree", ScriptedAnswer::Json(
      R"({"_t":"TaskSequence","tasks":[{"_t":"TaskError","msg":"No gold","type":"GOLD"},{"_t":"TaskWait","timeWait":60}]})"));
  auto request = Counted(std::make_shared<TreeRequest>());
  SendAndWait(request);
  EXPECT_TRUE(request->HasError());
  EXPECT_EQ(request->errors().GetAll(), "No gold\n");
  EXPECT_TRUE(log.Contains("TaskError: No gold")) << "the first update ran at once";
  EXPECT_EQ(The::taskManager().Count(), 1) << "the unfinished tree is kept";
  EXPECT_EQ(RequestSender::errorInRowCount(), 0);
}

TEST_F(RequestRoadTest, AnAnswerWithoutATaskIsLoggedAndItsHandlersStillRun) {
  fixture.server().Script("rest/tree", ScriptedAnswer::Json("[1, 2]"));
  auto counter = std::make_shared<AnticipantSimple>();
  auto request = Counted(std::make_shared<TreeRequest>());
  request->AnticipateResponse(counter);
  SendAndWait(request);
  EXPECT_TRUE(log.Contains("<color=red>TreeRequest</color>.ProcessResponse: ProcessResponseTask: no task for TreeRequest[]"));
  EXPECT_FALSE(counter->IsAnticipating());
  EXPECT_FALSE(request->HasError());
  EXPECT_EQ(The::taskManager().Count(), 0);
}

TEST_F(RequestRoadTest, AFailedExchangeCountsTwiceForATaskAnswerAndARetryWhenDueSucceeds) {
  fixture.server().Script("rest/tree", ScriptedAnswer::CloseWithoutAnswer());
  fixture.server().Script("rest/tree", ScriptedAnswer::CloseWithoutAnswer());
  fixture.server().Script("rest/tree", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  auto request = std::make_shared<TreeRequest>();
  int failures = 0;
  request->OnResponse([&](ResponsiveRequest& answered, const WWWRequest& exchange) {
    if (exchange.exception() && ++failures == 1) answered.RetryRequest(1000);
  });
  Counted(request);
  SendAndWait(request, false);
  EXPECT_EQ(errorEvents, (std::vector<int>{1, 2})) << "the transport failure, then the body that cannot decode";
  EXPECT_EQ(fixture.server().RequestsTo("/rest/tree").size(), 2u) << "the transport's one resend";

  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return answered == 2; }));
  EXPECT_EQ(failures, 1);
  const auto sent = fixture.server().RequestsTo("/rest/tree");
  ASSERT_EQ(sent.size(), 3u) << "the retry sent once";
  EXPECT_EQ(sent[2].Header("Cookie"), std::nullopt) << "no session was held to send";
  EXPECT_EQ(RequestSender::errorInRowCount(), 0);
  EXPECT_EQ(RequestSender::sessionId(), fixture.server().sessionId());
}

// A server that promises more than it sends: a complete tree and a session cookie arrive, then the
// connection closes short of the declared length. Nothing of the broken answer may reach the client.
TEST_F(RequestRoadTest, AnAnswerCutShortRunsNoTaskTakesNoSessionAndCountsAsAFailedExchange) {
  std::string tree = R"({"_t":"TaskSequence","tasks":[{"_t":"TaskWait","timeWait":60}]})";
  ASSERT_LT(tree.size(), 400u);
  ScriptedAnswer cut = ScriptedAnswer::Json(tree);
  cut.headers.push_back({"Set-Cookie", "JSESSIONID=from-a-cut-answer; Path=/"});
  fixture.server().Script("rest/tree", ScriptedAnswer::CutShort(cut, 400));
  SendAndWait(Counted(std::make_shared<TreeRequest>()), false);

  EXPECT_EQ(fixture.server().RequestsTo("/rest/tree").size(), 2u) << "cut short twice: the resend too";
  EXPECT_EQ(The::taskManager().Count(), 0) << "no task of the cut body runs";
  EXPECT_EQ(RequestSender::sessionId(), std::nullopt);
  EXPECT_EQ(errorEvents, (std::vector<int>{1, 2})) << "the transport failure, then the answer that cannot decode";
  EXPECT_TRUE(log.Contains("WWWRequestEncoder.DecodeResponseDirect: no format specified in " + fixture.BaseUrl() +
                           "rest/tree"));
}

// The server drops the first POST on a connection kept from an earlier exchange, and the resend too: the
// request reaches it twice (the client's own resend, never a hidden one), and its handler takes the retry path.
TEST_F(RequestRoadTest, APostReachesTheServerAtMostTwiceBeforeItsHandlerRetries) {
  fixture.server().Script("rest/tree", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  fixture.server().Script("rest/tree", ScriptedAnswer::CloseWithoutAnswer());
  fixture.server().Script("rest/tree", ScriptedAnswer::CloseWithoutAnswer());
  fixture.server().Script("rest/tree", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  SendAndWait(Counted(std::make_shared<TreeRequest>()), false);
  errorEvents.clear();

  auto request = Counted(std::make_shared<TreeRequest>());
  int failures = 0;
  request->OnResponse([&](ResponsiveRequest& answered, const WWWRequest& exchange) {
    if (exchange.exception() && ++failures == 1) answered.RetryRequest(1000);
  });
  SendAndWait(request);
  auto sent = fixture.server().RequestsTo("/rest/tree");
  ASSERT_EQ(sent.size(), 3u) << "the earlier exchange, then this request twice";
  EXPECT_EQ(sent[2].Header("r"), sent[1].Header("r")) << "the same request object sent again";
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(errorEvents, (std::vector<int>{1, 2}));
  EXPECT_TRUE(log.Contains("<color=red>TreeRequest</color>.ProcessResponse: retry"));
}

}  // namespace
