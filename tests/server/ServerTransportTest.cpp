// The request host end to end against the scripted local server: the wire form of a request, the one
// resend after a transport failure, the single callback and finish event of every exchange, time-outs, and
// the silent cases (no host, an encoding that throws).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/events/EventManager.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/net/HttpClient.h"
#include "server/net/Server.h"
#include "server/net/WWWRequest.h"
#include "server/requests/AbstractRequest.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestConfig.h"

using localserver::ScriptedAnswer;
using testing_support::FramePump;
using testing_support::LocalServerFixture;
using testing_support::LogCapture;

namespace {

// The query stands for the account id that login and registration carry.
class ProbeRequest : public AbstractRequest {
 public:
  ENGINE_TYPE_NAME(ProbeRequest)
  std::string url() const override { return "rest/probe?uniqueId=player-secret"; }
  // New lines, tabs and a two-byte UTF-8 character show whether the body passes through byte for
  // byte, without reformatting or re-encoding.
  std::string Serialize() const override { return "{\n\t\"a\": 1,\n\t\"text\": \"\xC3\xA4\"\n}"; }
};

// Tests script "rest/probe", send one ProbeRequest through the registered host and compare four
// counts: requests received, callbacks, start events and finish events. One exchange may take two
// requests, yet it must give one callback and one event of each kind.
class ServerTransportTest : public testing::Test {
 protected:
  ServerTransportTest() {
    // A process-wide switch. With it off, the body arrives as the plain serialized text that the
    // tests compare; the destructor turns it on again.
    Engine::GlobalSetup::encryptRequests = false;
    The::ResetForTesting();
    // Set after the reset, so the address goes into the config that the sends will use.
    testing_support::RequireConfig().lobbyServerAddress = fixture.BaseUrl();
    platform::GameObject* object = platform::GameObject::Create("Server");
    platform::Object::DontDestroyOnLoad(object);
    host = object->AddComponent<Server>();
    // SendPostRequest() is static and reaches the host through this registration; without it a
    // send does nothing.
    Server::SetInstance(host);
    // The handlers capture this, so the returned subscriptions are kept for the destructor to
    // remove before the counters go away.
    starts = EventManager::OnHttpRequestStart().Subscribe(this, [this](const std::shared_ptr<AbstractRequest>&) {
      ++startEvents;
    });
    finishes = EventManager::OnHttpRequestFinish().Subscribe(
        this, [this](const std::shared_ptr<AbstractRequest>&, const std::shared_ptr<HTTP::Request>&) { ++finishEvents; });
  }
  // The handlers go first, so nothing that happens while the host and the shared state are taken
  // down can call into this object.
  ~ServerTransportTest() override {
    EventManager::OnHttpRequestStart().UnSubscribe(this, starts);
    EventManager::OnHttpRequestFinish().UnSubscribe(this, finishes);
    Server::SetInstance(nullptr);
    The::ResetForTesting();
    Engine::GlobalSetup::encryptRequests = true;
  }

  // Sends the probe and pumps until its callback has run (or the time-out passed).
  void SendAndWait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    // Holding the exchange in last keeps it alive, so its answer and failure can be read after the
    // host has finished with it.
    Server::SendPostRequest(std::make_shared<ProbeRequest>(), [this](const std::shared_ptr<WWWRequest>& exchange) {
      ++callbacks;
      last = exchange;
    });
    // On a time-out only this helper returns, and last stays null.
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [this] { return callbacks > 0; }, timeout));
    // A few frames more: a second callback or finish event would show here.
    pump.Step(3);
  }

  LocalServerFixture fixture;
  FramePump pump;
  LogCapture log;
  // A plain pointer to a component that belongs to its game object. A test that replaces the host
  // must point this at the new one.
  Server* host = nullptr;
  Subscription starts, finishes;
  int startEvents = 0, finishEvents = 0, callbacks = 0;
  std::shared_ptr<WWWRequest> last;
};

TEST_F(ServerTransportTest, SendsTheWireFormThatTheServerAccepts) {
  fixture.server().Script("rest/probe", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  SendAndWait();

  auto requests = fixture.server().Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& sent = requests[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.target, "/rest/probe?uniqueId=player-secret");
  EXPECT_EQ(sent.BodyText(), ProbeRequest().Serialize());
  EXPECT_EQ(sent.Header("Content-Type"), "application/json");
  // An ASSERT, because the next line dereferences the header value.
  ASSERT_TRUE(sent.Header("r"));
  EXPECT_EQ(sent.Header("r")->size() % 2, 0u);
  // The exchange keeps the very value that was sent as "r".
  EXPECT_EQ(sent.Header("r"), last->outsig);
  EXPECT_EQ(sent.Header("sig")->size(), 32u);
  EXPECT_EQ(sent.HeaderCount("Cookie"), 0u);
  // The server checked "sig" with the shared texts.
  EXPECT_EQ(sent.answeredStatus, 200);

  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(startEvents, 1);
  EXPECT_EQ(finishEvents, 1);
  EXPECT_FALSE(last->exception());
  EXPECT_EQ(last->ResponseText(), R"({"_t":"TaskOk"})");
}

// Only the client's prefix is changed, so its "sig" no longer matches what the server works out,
// and the reply is 403 in place of the scripted "TaskOk".
TEST_F(ServerTransportTest, AWrongSignatureIsRefusedAndIsStillAnAnswer) {
  TransportSettings settings = LocalServerFixture::TestTransportSettings();
  settings.requestSignaturePrefix = "xPrefix";
  // Settings must be installed before the send, since the request is signed with them.
  TransportSettings::SetForTesting(settings);
  fixture.server().Script("rest/probe", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  SendAndWait();
  EXPECT_EQ(fixture.server().Requests().size(), 1u) << "an HTTP error status is not resent";
  EXPECT_EQ(last->request->status(), 403);
  // exception() stands for transport failures only. A refused request looks like any other answer
  // here, so callers have to check the status themselves.
  EXPECT_FALSE(last->exception());
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(finishEvents, 1);
}

// The first send is dropped and the second answered. The caller sees just the second result, and
// the failure shows only in the log.
TEST_F(ServerTransportTest, AClosedConnectionIsResentOnceWithTheSameRequest) {
  fixture.server().Script("rest/probe", ScriptedAnswer::CloseWithoutAnswer());
  fixture.server().Script("rest/probe", ScriptedAnswer::Json(R"({"_t":"TaskOk","n":2})"));
  SendAndWait();

  auto requests = fixture.server().Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].body, requests[0].body);
  EXPECT_EQ(requests[1].Header("r"), requests[0].Header("r"));
  // The resend repeats the first wire form, with the same "r" and "sig"; it is not encoded or
  // signed afresh.
  EXPECT_EQ(requests[1].Header("sig"), requests[0].Header("sig"));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(finishEvents, 1);
  EXPECT_FALSE(last->exception());
  EXPECT_EQ(last->ResponseText(), R"({"_t":"TaskOk","n":2})");
  auto infos = log.Texts(platform::LogType::Log);
  // Exactly one entry, at the plain Log level: a failure that the resend makes good is not
  // reported as an error.
  ASSERT_EQ(std::count_if(infos.begin(), infos.end(),
                          [](const std::string& t) { return t.starts_with("Failed to process request to rest/probe error:"); }),
            1);
  // This wording belongs to a failed second send, which didn't happen here.
  EXPECT_FALSE(log.Contains("re-process"));
  EXPECT_FALSE(log.Contains("player-secret")) << "failure logs leave out the query";
}

TEST_F(ServerTransportTest, TwoFailuresEndInOneCallbackWithTheFailure) {
  // This one scripted drop is enough for both sends to fail.
  fixture.server().Script("rest/probe", ScriptedAnswer::CloseWithoutAnswer());
  SendAndWait();

  EXPECT_EQ(fixture.server().Requests().size(), 2u);
  EXPECT_EQ(callbacks, 1);
  // Events count exchanges, not sends: two requests reached the server, but the start was
  // announced once.
  EXPECT_EQ(startEvents, 1);
  EXPECT_EQ(finishEvents, 1);
  ASSERT_TRUE(last->exception());
  EXPECT_TRUE(log.Contains("Failed to process request to rest/probe error:"));
  EXPECT_TRUE(log.Contains("Failed to re-process request to rest/probe error:"));
  EXPECT_FALSE(log.Contains("player-secret"));
}

TEST_F(ServerTransportTest, AnAnswerOverTheSizeLimitIsATransportFailureAndIsResent) {
  TransportSettings settings = LocalServerFixture::TestTransportSettings();
  // The first answer is 1001 bytes, one over this limit, and the second is well under it.
  settings.httpMaxAnswerBytes = 1000;
  TransportSettings::SetForTesting(settings);
  fixture.server().Script("rest/probe", ScriptedAnswer::Json(std::string(1001, ' ')));
  fixture.server().Script("rest/probe", ScriptedAnswer::Json(R"({"_t":"TaskOk","n":2})"));
  SendAndWait();

  EXPECT_EQ(callbacks, 1);
  // The failure of the first send doesn't stay on the exchange once the resend has succeeded.
  EXPECT_FALSE(last->exception());
  EXPECT_EQ(last->ResponseText(), R"({"_t":"TaskOk","n":2})");
  EXPECT_TRUE(log.Contains("Failed to process request to rest/probe error:the answer is larger than 1000 bytes"));
  // The failure is logged twice, by the host with the relative path and by the client with the
  // full address, both without the query.
  EXPECT_TRUE(log.Contains("HttpClient: the answer from " + fixture.BaseUrl() + "rest/probe is larger than 1000 bytes"));
  EXPECT_FALSE(log.Contains("player-secret"));
}

TEST_F(ServerTransportTest, AHungServerTimesOutIntoTheResend) {
  TransportSettings settings = LocalServerFixture::TestTransportSettings();
  // The server holds its first answer back for five seconds, so the one-second limit ends that
  // send long before the answer is due, and the resend gets the second one.
  settings.httpStallTimeoutSeconds = 1;
  TransportSettings::SetForTesting(settings);
  ScriptedAnswer hung = ScriptedAnswer::Json(R"({"_t":"TaskOk"})");
  hung.delay = std::chrono::seconds(5);
  fixture.server().Script("rest/probe", hung);
  fixture.server().Script("rest/probe", ScriptedAnswer::Json(R"({"_t":"TaskOk","n":2})"));
  // Twelve seconds leaves room for the stalled send and the resend on a slow machine.
  SendAndWait(std::chrono::seconds(12));

  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(last->exception());
  EXPECT_EQ(last->ResponseText(), R"({"_t":"TaskOk","n":2})");
  EXPECT_TRUE(log.Contains("Failed to process request to rest/probe error:"));
}

// Callers can't count on a callback: both sends end before an exchange starts, so neither the
// callback nor an event reports them.
TEST_F(ServerTransportTest, NothingHappensWithoutAHostOrWhenEncodingThrows) {
  // An answer is ready, so a request sent by mistake would succeed and show up in the counts.
  fixture.server().Script("rest/probe", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  Server::SetInstance(nullptr);
  Server::SendPostRequest(std::make_shared<ProbeRequest>(), [this](const std::shared_ptr<WWWRequest>&) { ++callbacks; });
  // The host is put back so that the second send gets as far as the encoding.
  Server::SetInstance(host);
  // No lobby server address: the encoding throws, which ends the send with a logged error.
  testing_support::RequireConfig().lobbyServerAddress.reset();
  Server::SendPostRequest(std::make_shared<ProbeRequest>(), [this](const std::shared_ptr<WWWRequest>&) { ++callbacks; });
  // There is no event to wait for when nothing should happen, so a fixed span of real time is
  // pumped instead.
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(150));

  EXPECT_EQ(callbacks, 0);
  // Still zero after the second send, so the encoding comes before the start event is raised.
  EXPECT_EQ(startEvents, 0);
  EXPECT_EQ(finishEvents, 0);
  EXPECT_TRUE(fixture.server().Requests().empty());
  EXPECT_TRUE(log.Contains("no absolute address for rest/probe"));
  EXPECT_FALSE(log.Contains("player-secret"));
}

TEST_F(ServerTransportTest, RegisteringAnotherHostDestroysTheFirstHostsObject) {
  // Registering the current host again must leave it in place; only a different host replaces it.
  Server::SetInstance(host);
  EXPECT_EQ(Server::instance(), host);
  // This reference turns false once the object is destroyed, so it can still be tested then,
  // unlike a plain pointer.
  platform::Ref<platform::GameObject> firstObject = host->gameObject();

  platform::GameObject* object = platform::GameObject::Create("Server 2");
  Server* second = object->AddComponent<Server>();
  Server::SetInstance(second);
  EXPECT_EQ(Server::instance(), second);
  // A frame is stepped before the check, to let the destruction take effect.
  pump.Step();
  EXPECT_FALSE(firstObject) << "the earlier host's object is destroyed";
  // The first host is gone with its object, so the fixture must not keep pointing at it.
  host = second;
}

TEST(HttpRequestHeaders, AHeaderAddedTwiceIsSentOnceWithTheLaterValue) {
  HTTP::Request request("post", "http://127.0.0.1/x", {});
  // Spaces around name and value are trimmed, so this and the next call name the same header.
  request.AddHeader(" Cookie ", " JSESSIONID=a ");
  request.AddHeader("Cookie", "JSESSIONID=b");
  ASSERT_EQ(request.headers.size(), 1u);
  // Both values stay in the entry in the order added, and GetHeader() returns the last one.
  EXPECT_EQ(request.headers[0].second, (std::vector<std::string>{"JSESSIONID=a", "JSESSIONID=b"}));
  EXPECT_EQ(request.GetHeader("Cookie"), "JSESSIONID=b");
}

TEST(HttpRequestAddress, PathAndQueryAreSplitForLogs) {
  struct Case {
    std::string_view uri, path, withoutQuery;
  };
  // The first case drops query and fragment alike. A bare host has the path "/", yet
  // WithoutQuery() adds no slash to it. A relative address stays relative, without a leading
  // slash.
  for (const Case& c : {Case{"https://h:8443/game/rest/authorize?uniqueId=x#f", "/game/rest/authorize",
                             "https://h:8443/game/rest/authorize"},
                        Case{"http://h", "/", "http://h"}, Case{"rest/setup?a=1", "rest/setup", "rest/setup"}}) {
    EXPECT_EQ(HTTP::Request::AbsolutePath(c.uri), c.path) << c.uri;
    EXPECT_EQ(HTTP::Request::WithoutQuery(c.uri), c.withoutQuery) << c.uri;
  }
}

}  // namespace
