// The web socket link end to end against the local server's endpoint on loopback, on the fake real-time
// clock: the login frame after each open, pushed task trees, reconnects, socket replacement, undecodable
// frames, the message size limit and the close at quit.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/config/ProjectConfig.h"
#include "data/events/EventManager.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/binary/TovSerializer.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "foundation/json/JsonValue.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/net/WebSocket.h"
#include "server/FlagManager.h"
#include "server/net/TransportSettings.h"
#include "server/tasks/TaskManager.h"
#include "server/websocket/WebSocketManager.h"
#include "tests/platform/WebSocketRefusingPort.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestConfig.h"
#include "tests/support/TovWriter.h"
#include "tests/support/WebSocketEndpointFixture.h"

using State = WebSocketManager::State;
using testing_support::PumpUntil;

namespace {

std::vector<std::uint8_t> Binary(std::string_view json) {
  auto tree = Engine::JsonObject::Parse(json);
  EXPECT_NE(tree, nullptr) << json;
  auto schemas = testing_support::InferSchemas(*tree);
  // The client reads pushed frames against the registry the latest setup installed.
  Engine::TovSerializer::SetSchemaResponse(schemas);
  return testing_support::TovWriter(schemas).Message(*tree);
}

// Long enough for a frame or a connection to show up on the other thread if one were coming.
void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

class WebSocketManagerTest : public ::testing::Test {
 protected:
  WebSocketManagerTest() {
    Engine::RegisterAllDecoders();
    ResetLink();
    closedSubscription = EventManager::OnWebSocketClosed().Subscribe(this, [this](int count) {
      std::lock_guard lock(closedMutex);
      closedCounts.push_back(count);
    });
  }
  ~WebSocketManagerTest() override {
    EventManager::OnWebSocketClosed().UnSubscribe(this, closedSubscription);
    The::ResetForTesting();
    TransportSettings::ResetForTesting();
    Engine::TovSerializer::SetSchemaResponse(nullptr);
    Engine::ResetSingletonSlots();
  }

  WebSocketManager& link() { return The::webSocketManager(); }
  // A fresh link (the old one closes its socket unheard).
  void ResetLink() {
    The::ResetForTesting();
    testing_support::RequireConfig().lobbyServerAddressWebSocket = server.Url();
  }

  // Logs in and waits until the socket is open and the main thread has started the login wait.
  void OpenWith(std::optional<std::string> id, int acceptedBefore = 0) {
    link().Login(std::move(id));
    ASSERT_TRUE(server.WaitForAccepted(acceptedBefore + 1));
    ASSERT_TRUE(PumpUntil(pump, [&] { return link().GetState() == State::Opened; }));
    pump.Step();
  }
  std::vector<int> ClosedCounts() {
    std::lock_guard lock(closedMutex);
    return closedCounts;
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
  localserver::WebSocketEndpoint server;
  std::mutex closedMutex;
  std::vector<int> closedCounts;
  Subscription closedSubscription;
};

}  // namespace

TEST(WebSocketLoginMessage, CarriesTheIdAsAJsonStringWithoutBlanks) {
  struct Case {
    std::optional<std::string> id;
    const char* message;
  };
  const Case cases[] = {
      {"s-1", R"({"jsession":"s-1"})"},
      {"0A1B2C3D4E5F", R"({"jsession":"0A1B2C3D4E5F"})"},
      {std::nullopt, R"({"jsession":""})"},
      {"", R"({"jsession":""})"},
      // A quote or a backslash in the id cannot change the message's shape.
      {R"(a","admin":"1\)", R"({"jsession":"a\",\"admin\":\"1\\"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(WebSocketManager::LoginMessage(c.id), c.message);
}

TEST_F(WebSocketManagerTest, LogsInFiveSecondsOfRealTimeAfterTheOpenWithTheIdHeldThen) {
  EXPECT_EQ(link().GetState(), State::Uninitialized);
  OpenWith("s-1");
  EXPECT_TRUE(log.Contains("WebSocket_OnOpen"));
  EXPECT_EQ(server.Targets(), std::vector<std::string>{"/ws"});

  // Game time frozen: the wait runs on real time.
  platform::Time::SetTimeScale(0.0f);
  pump.StepSeconds(4.9);
  Settle();
  EXPECT_TRUE(server.Texts().empty());
  link().ClearSessionId();
  pump.StepSeconds(0.2);
  ASSERT_TRUE(server.WaitForTexts(1));
  Settle();
  EXPECT_EQ(server.Texts(), std::vector<std::string>{R"({"jsession":""})"});
  platform::Time::SetTimeScale(1.0f);
}

TEST_F(WebSocketManagerTest, AServerCloseReconnectsOneSecondLaterAndLogsInAgain) {
  struct Case {
    const char* name;
    bool clearId;
    const char* secondLogin;
  };
  const Case cases[] = {{"same id", false, R"({"jsession":"s-1"})"}, {"id cleared", true, R"({"jsession":""})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int accepted = server.AcceptedCount();
    const std::size_t texts = server.Texts().size();
    const std::size_t closedBefore = ClosedCounts().size();
    OpenWith("s-1", accepted);
    pump.StepSeconds(5.1);
    ASSERT_TRUE(server.WaitForTexts(texts + 1));

    if (c.clearId) link().ClearSessionId();
    ASSERT_TRUE(server.CloseNewest());
    // Closed is read only once the close is handled: the count, the event and the queued reconnect.
    ASSERT_TRUE(PumpUntil(pump, [&] { return link().GetState() == State::Closed; }));
    EXPECT_TRUE(log.Contains("WebSocket_OnClose"));
    EXPECT_EQ(link().reloginCount(), 1);
    const std::vector<int> closed = ClosedCounts();
    ASSERT_EQ(closed.size(), closedBefore + 1);
    EXPECT_EQ(closed.back(), 1);
    pump.StepSeconds(0.9);
    Settle();
    EXPECT_EQ(server.AcceptedCount(), accepted + 1);
    pump.StepSeconds(0.2);
    ASSERT_TRUE(server.WaitForAccepted(accepted + 2));
    ASSERT_TRUE(PumpUntil(pump, [&] { return link().GetState() == State::Opened; }));
    EXPECT_EQ(link().reloginCount(), 0);
    pump.Step();
    pump.StepSeconds(5.1);
    ASSERT_TRUE(server.WaitForTexts(texts + 2));
    EXPECT_EQ(server.Texts().back(), c.secondLogin);
    EXPECT_FALSE(log.Contains("WebSocket_OnError"));

    ResetLink();
    ASSERT_TRUE(server.WaitForOpen(0));
  }
}

TEST_F(WebSocketManagerTest, DoneIsIgnoredAndAPushedTreeIsFirstUpdatedByTheNextPass) {
  OpenWith("s-1");
  log.Clear();
  ASSERT_TRUE(server.PushText("DONE"));
  ASSERT_TRUE(server.PushBinary(Binary(R"({"_t":"TaskFlagSet","flag":"PUSHED"})")));
  ASSERT_TRUE(PumpUntil(pump, [] { return The::taskManager().Count() == 1; }));
  // Queued by the socket's thread, not yet run.
  EXPECT_FALSE(The::flagManager().IsActiveFlag("PUSHED"));
  The::taskManager().Update();
  EXPECT_TRUE(The::flagManager().IsActiveFlag("PUSHED"));
  EXPECT_EQ(The::taskManager().Count(), 0);
  EXPECT_EQ(log.Count(), 0u) << (log.Texts().empty() ? "" : log.Texts().front());
}

TEST_F(WebSocketManagerTest, AFrameThatGivesNoTaskIsLoggedAndTheSocketStaysOpen) {
  OpenWith("s-1");
  struct Case {
    const char* name;
    std::vector<std::uint8_t> frame;
    bool binary;
    const char* line;
    platform::LogType type;
  };
  const std::string hello = "hello";
  const Case cases[] = {
      {"bytes that do not decode", {1, 2, 3}, true, "Error:", platform::LogType::Error},
      {"a text other than DONE", {hello.begin(), hello.end()}, false, "Error:", platform::LogType::Error},
      {"a tree that is no task", Binary(R"({"_t":"PlayerModelId","id":3})"), true, "no task for WebSocketManager",
       platform::LogType::Log},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    if (c.binary)
      ASSERT_TRUE(server.PushBinary(c.frame));
    else
      ASSERT_TRUE(server.PushText(std::string(c.frame.begin(), c.frame.end())));
    ASSERT_TRUE(PumpUntil(pump, [&] { return log.Contains(c.line); }));
    // One line of ours (the decoder may add its own reason before it).
    const auto ours = log.Texts(c.type);
    EXPECT_EQ(std::count_if(ours.begin(), ours.end(), [&](const std::string& line) { return line.rfind(c.line, 0) == 0; }),
              1);
    EXPECT_EQ(The::taskManager().Count(), 0);
  }
  // Still the same socket, still open: a valid tree goes through.
  EXPECT_EQ(server.AcceptedCount(), 1);
  EXPECT_EQ(server.OpenCount(), 1);
  EXPECT_EQ(link().GetState(), State::Opened);
  ASSERT_TRUE(server.PushBinary(Binary(R"({"_t":"TaskFlagSet","flag":"AFTER"})")));
  ASSERT_TRUE(PumpUntil(pump, [] { return The::taskManager().Count() == 1; }));
}

TEST_F(WebSocketManagerTest, AMessageOverTheSizeLimitClosesTheSocketWhichThenReconnects) {
  TransportSettings settings;
  settings.webSocketMaxFrameBytes = 1024;
  TransportSettings::SetForTesting(settings);
  OpenWith("s-1");
  // At the limit: read, and logged as a frame that gives no task.
  ASSERT_TRUE(server.PushBinary(std::vector<std::uint8_t>(1024, 7)));
  ASSERT_TRUE(PumpUntil(pump, [&] { return log.Contains("Error:"); }));
  EXPECT_EQ(link().GetState(), State::Opened);

  ASSERT_TRUE(server.PushBinary(std::vector<std::uint8_t>(1025, 7)));
  ASSERT_TRUE(PumpUntil(pump, [&] { return link().GetState() == State::Closed; }));
  EXPECT_TRUE(log.Contains("WebSocket_OnError read: "));
  EXPECT_EQ(The::taskManager().Count(), 0);
  pump.StepSeconds(1.1);
  ASSERT_TRUE(server.WaitForAccepted(2));
  ASSERT_TRUE(PumpUntil(pump, [&] { return link().GetState() == State::Opened; }));
}

TEST_F(WebSocketManagerTest, AnUnreachableServerIsRetriedEverySecondAndOnlyTheFirstErrorsAreLogged) {
  testing_support::RefusingPort refusing;
  testing_support::RequireConfig().lobbyServerAddressWebSocket = refusing.Url();
  link().Login("s-1");
  ASSERT_TRUE(PumpUntil(pump, [&] { return ClosedCounts().size() >= 4; }, std::chrono::milliseconds(10000)));
  EXPECT_EQ(ClosedCounts(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(log.Texts(platform::LogType::Error).size(), 2u);
  for (const std::string& line : log.Texts(platform::LogType::Error))
    EXPECT_EQ(line.rfind("WebSocket_OnError ", 0), 0u) << line;
  // One close line for the series, and the link stays closed.
  const auto texts = log.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "WebSocket_OnClose"), 1);
  EXPECT_EQ(link().GetState(), State::Closed);
  EXPECT_EQ(link().sessionId(), "s-1");
}

TEST_F(WebSocketManagerTest, ALoginWithTheSameIdKeepsTheSocketAndANewIdReplacesItForGood) {
  OpenWith("a");
  const platform::WebSocket* first = link().webSocket();
  link().Login("a");
  EXPECT_EQ(link().webSocket(), first);

  link().Login("b");
  EXPECT_NE(link().webSocket(), first);
  ASSERT_TRUE(server.WaitForAccepted(2));
  ASSERT_TRUE(server.WaitForOpen(1));
  ASSERT_TRUE(PumpUntil(pump, [&] { return link().webSocket()->IsConnected(); }));
  Settle();
  pump.Step();
  // The old socket's close is not heard: no reconnect, no closed event; only the new socket logs in.
  pump.StepSeconds(5.1);
  ASSERT_TRUE(server.WaitForTexts(1));
  Settle();
  pump.StepSeconds(2.0);
  Settle();
  EXPECT_EQ(server.AcceptedCount(), 2);
  EXPECT_EQ(server.Texts(), std::vector<std::string>{R"({"jsession":"b"})"});
  EXPECT_TRUE(ClosedCounts().empty());
  EXPECT_EQ(link().GetState(), State::Opened);
}

TEST_F(WebSocketManagerTest, QuittingClosesTheSocket) {
  platform::GameObject::Create("Hub")->AddComponent<AppService>();
  OpenWith("s-1");
  platform::Application::Quit();
  ASSERT_TRUE(server.WaitForOpen(0));
  // The closed event is raised before the state reads Closed.
  ASSERT_TRUE(PumpUntil(pump, [&] { return link().GetState() == State::Closed; }));
  EXPECT_EQ(ClosedCounts(), std::vector<int>{1});
}
