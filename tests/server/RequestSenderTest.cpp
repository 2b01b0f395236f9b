// The request sender: the session cookie read from answers and put on requests, the masked session logs,
// the web socket following the session id (against the local server's web-socket endpoint), and the count
// of failures in a row, driven through a stand-in transport.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/config/ProjectConfig.h"
#include "data/events/EventManager.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/utils/SecretText.h"
#include "server/requests/RequestSender.h"
#include "server/requests/SessionCookie.h"
#include "server/websocket/WebSocketManager.h"
#include "tests/server/RequestProbes.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestConfig.h"
#include "tests/support/WebSocketEndpointFixture.h"

using request_test::EmptyAnswer;
using request_test::FailedExchange;
using request_test::FakeTransport;
using request_test::OwnHandlerRequest;
using request_test::TreeRequest;

namespace {

TEST(SessionCookie, TheFirstExactJsessionidPairOfTheFirstHeaderThatNamesOneGivesTheId) {
  struct Case {
    std::vector<std::string> setCookies;
    std::optional<std::string> id;
  };
  const Case cases[] = {
      {{"JSESSIONID=abc; Path=/; HttpOnly"}, "abc"},
      {{"Path=/; JSESSIONID = abc "}, "abc"},
      {{"theme=dark;JSESSIONID=\tabc"}, "abc"},
      {{"jsessionid=abc"}, std::nullopt},
      {{"JSESSIONID"}, std::nullopt},
      {{"Path=/; HttpOnly"}, std::nullopt},
      {{""}, std::nullopt},
      // A pair holding a second "=" is no pair: skipped, the next piece is tried.
      {{"JSESSIONID=ab=c; Path=/"}, std::nullopt},
      {{"JSESSIONID=ab=c; JSESSIONID=def"}, "def"},
      {{"JSESSIONID=; Path=/"}, ""},
      {{"JSESSIONID=one; JSESSIONID=two"}, "one"},
      // Several headers: tried in order, the first that names the id wins.
      {{"theme=dark; Path=/", "JSESSIONID=second"}, "second"},
      {{"JSESSIONID=first", "JSESSIONID=second"}, "first"},
      {{"JSESSIONID=a=b", "JSESSIONID=later"}, "later"},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setCookies.empty() ? "(no header)" : c.setCookies.front());
    EXPECT_EQ(SessionCookie::FromSetCookies(c.setCookies), c.id);
  }
  EXPECT_EQ(SessionCookie::CookieHeader("abc"), "JSESSIONID=abc");
}

TEST(SecretText, ShowsOnlyTheFirstFourCharactersOfALongSecret) {
  struct Case {
    std::optional<std::string> secret;
    const char* shown;
  };
  const Case cases[] = {
      {"ABCDEF0123456789", "ABCD\u2026"},
      {"abcdefghi", "abcd\u2026"},
      // Four of eight characters would give half away.
      {"abcdefgh", "\u2026"},
      {"abc", "\u2026"},
      {"", "\u2026"},
      {std::nullopt, "\u2026"},
      // Characters, not bytes: the cut never splits one.
      {"\u00c4\u00d6\u00dc\u00dfabcde", "\u00c4\u00d6\u00dc\u00df\u2026"},
  };
  for (const Case& c : cases) EXPECT_EQ(Engine::SecretText::Mask(c.secret), c.shown) << c.secret.value_or("(none)");
}

class RequestSenderTest : public ::testing::Test {
 protected:
  RequestSenderTest() {
    Engine::RegisterAllDecoders();
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    // The web socket that a session id starts talks to the local endpoint.
    testing_support::RequireConfig().lobbyServerAddressWebSocket = socketServer.Url();
    errorSubscription = EventManager::OnHttpRequestSendError().Subscribe(this, [this](int count) {
      errorEvents.push_back(count);
    });
    log.Clear();
  }
  ~RequestSenderTest() override {
    EventManager::OnHttpRequestSendError().UnSubscribe(this, errorSubscription);
    RequestSender::ResetForTesting();
    The::ResetForTesting();
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
  localserver::WebSocketEndpoint socketServer;
  FakeTransport transport;
  std::vector<int> errorEvents;
  Subscription errorSubscription;
};

TEST_F(RequestSenderTest, RequestsSentWithTheSessionCarryTheNewestIdAndOthersNone) {
  auto early = RequestSender::Send(std::make_shared<TreeRequest>());
  EXPECT_EQ(transport.sendings.at(0).cookie, std::nullopt) << "no cookie before the first id";

  RequestSender::SetSession("ABCDEF0123456789");
  auto withSession = RequestSender::Send(std::make_shared<TreeRequest>());
  auto without = RequestSender::Send(false, std::make_shared<TreeRequest>());
  EXPECT_EQ(transport.sendings.at(1).cookie, "JSESSIONID=ABCDEF0123456789");
  EXPECT_EQ(transport.sendings.at(2).cookie, std::nullopt) << "login and registration go without the session";
  EXPECT_EQ(transport.sendings.at(1).request, withSession) << "Send hands on and returns the request itself";

  // Sent again after the id changed: one more entry, and the last (sent) one is the newest id.
  RequestSender::SetSession("FEDCBA9876543210");
  RequestSender::Send(withSession);
  EXPECT_EQ(transport.sendings.at(3).cookie, "JSESSIONID=FEDCBA9876543210");
  EXPECT_EQ(request_test::Cookies(*withSession),
            (std::vector<std::string>{"JSESSIONID=ABCDEF0123456789", "JSESSIONID=FEDCBA9876543210"}));
}

TEST_F(RequestSenderTest, TheFirstIdAndEachDifferentIdLogTheSocketInAndLogsNeverShowAnIdWhole) {
  RequestSender::SetSession("first-session-0001");
  ASSERT_TRUE(socketServer.WaitForAccepted(1)) << ::testing::PrintToString(log.Texts());
  ASSERT_TRUE(testing_support::PumpUntil(pump, [&] { return The::webSocketManager().GetState() == WebSocketManager::State::Opened; }));
  pump.Step();
  pump.StepSeconds(5.1);
  ASSERT_TRUE(socketServer.WaitForTexts(1));
  EXPECT_EQ(socketServer.Texts().back(), R"({"jsession":"first-session-0001"})");

  // The same id again: the socket stays as it is.
  const platform::WebSocket* firstSocket = The::webSocketManager().webSocket();
  RequestSender::SetSession("first-session-0001");
  EXPECT_EQ(The::webSocketManager().webSocket(), firstSocket);

  // A relogin after a return to the login view: the socket follows the new session.
  RequestSender::SetSession("second-session-0002");
  ASSERT_TRUE(socketServer.WaitForAccepted(2));
  ASSERT_TRUE(testing_support::PumpUntil(pump, [&] { return socketServer.OpenCount() == 1 && The::webSocketManager().GetState() == WebSocketManager::State::Opened; }));
  pump.Step();
  pump.StepSeconds(5.1);
  ASSERT_TRUE(socketServer.WaitForTexts(2));
  EXPECT_EQ(socketServer.Texts().back(), R"({"jsession":"second-session-0002"})");
  EXPECT_EQ(RequestSender::sessionId(), "second-session-0002");

  EXPECT_EQ(log.Texts(platform::LogType::Log).front(), "Session: firs\u2026") << "only the first id is announced";
  EXPECT_FALSE(log.Contains("first-session-0001"));
  EXPECT_FALSE(log.Contains("second-session-0002"));
}

TEST_F(RequestSenderTest, AnEmptyIdCountsAsNoneSoTheNextRealIdLogsTheSocketInAgain) {
  RequestSender::SetSession(std::string());
  EXPECT_EQ(The::webSocketManager().sessionId(), std::optional<std::string>(""));
  RequestSender::SetSession("a-real-session-id");
  EXPECT_EQ(The::webSocketManager().sessionId(), "a-real-session-id");
  std::vector<std::string> announced;
  for (const std::string& line : log.Texts()) {
    if (line.starts_with("Session: ")) announced.push_back(line);
  }
  EXPECT_EQ(announced, (std::vector<std::string>{"Session: \u2026", "Session: a-re\u2026"}));
}

TEST_F(RequestSenderTest, FailuresInARowAreCountedAsTheyHappenAndAnyCompletedExchangeClearsThem) {
  // A task-answered request whose exchange failed: once for the transport, once for the body that cannot
  // decode. Two of them in a row reach 4, where the views leave for the login view.
  for (int i = 0; i < 2; ++i) {
    RequestSender::Send(std::make_shared<TreeRequest>());
    transport.Answer(transport.sendings.size() - 1, FailedExchange());
  }
  EXPECT_EQ(errorEvents, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(RequestSender::errorInRowCount(), 4);
  EXPECT_TRUE(log.Contains("TreeRequest in standard response handler: "));
  EXPECT_EQ(log.Texts(platform::LogType::Exception).size(), 2u) << "the exception itself is logged too";

  // A handler that tests the failure first raises it once.
  auto own = std::make_shared<OwnHandlerRequest>();
  RequestSender::Send(own);
  transport.Answer(transport.sendings.size() - 1, FailedExchange());
  EXPECT_EQ(errorEvents.back(), 5);

  // Any completed exchange clears the count, without an event; a handler that then throws makes it 1.
  errorEvents.clear();
  RequestSender::Send(own);
  transport.Answer(transport.sendings.size() - 1, EmptyAnswer());
  EXPECT_EQ(RequestSender::errorInRowCount(), 0);
  EXPECT_TRUE(errorEvents.empty());
  own->throws = true;
  RequestSender::Send(own);
  transport.Answer(transport.sendings.size() - 1, EmptyAnswer());
  EXPECT_EQ(errorEvents, (std::vector<int>{1}));
  EXPECT_TRUE(log.Contains("OwnHandlerRequest in standard response handler: handler broke"));
}

TEST_F(RequestSenderTest, TheFailureLogNamesTheTypeTheRequestWasSentAs) {
  std::shared_ptr<ResponsiveRequest> asBase = std::make_shared<TreeRequest>();
  RequestSender::Send(asBase);
  transport.Answer(0, FailedExchange());
  EXPECT_TRUE(log.Contains("ResponsiveRequest in standard response handler: "));
  EXPECT_FALSE(log.Contains("TreeRequest in standard response handler: "));
}

TEST_F(RequestSenderTest, TheAnswerComesAfterSendReturnsAndItsHandlersRunOnceAfterTheHandlerEvenWhenItThrows) {
  struct Case {
    const char* name;
    bool throws;
    bool failed;
  };
  const Case cases[] = {{"answered", false, false}, {"failed", false, true}, {"handler throws", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> journal;
    auto counter = std::make_shared<AnticipantSimple>();
    auto request = std::make_shared<OwnHandlerRequest>();
    request->journal = &journal;
    request->throws = c.throws;
    RequestSender::Send(request)
        ->AnticipateResponse(counter)
        .OnResponse([&](ResponsiveRequest&, const WWWRequest&) { journal.push_back("custom"); });
    request->OnResponse([&](ResponsiveRequest&, const WWWRequest&) {
      journal.push_back(counter->IsAnticipating() ? "custom, still anticipating" : "custom, anticipant finished");
    });
    EXPECT_TRUE(journal.empty()) << "nothing is handled within Send";
    EXPECT_TRUE(counter->IsAnticipating());

    transport.Answer(transport.sendings.size() - 1, c.failed ? FailedExchange() : EmptyAnswer());
    EXPECT_FALSE(counter->IsAnticipating());
    EXPECT_EQ(journal, (std::vector<std::string>{c.failed ? "handler (failed)" : "handler", "custom",
                                                 "custom, anticipant finished"}));
  }
}

}  // namespace
