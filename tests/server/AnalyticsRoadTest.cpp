// The analytics road end to end: the local server's demo answer to the analytics request carries a
// TaskReportAnalytics, which travels through the transport and the task manager to the FirebaseManager's
// reporter and lands in the desktop analytics log.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/services/PhoneServices.h"
#include "server/analytics/FirebaseManager.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/requests/RequestWithTaskResponse.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/WebSocketEndpoint.h"

using testing_support::LocalServerFixture;

namespace {

// The url has no leading slash, while the server records the request path with one, which is why
// the test's last check asks for "/rest/commander/getAnalyticsEvents".
class AnalyticsEventsRequest : public RequestWithTaskResponse {
 public:
  ENGINE_TYPE_NAME(AnalyticsEventsRequest)
  std::string url() const override { return "rest/commander/getAnalyticsEvents"; }
  std::string GetStringDescription() const override { return "AnalyticsEventsRequest[]"; }
};

std::filesystem::path DemoAnswers() {
  return testing_support::SourceRoot() / "tools" / "localserver" /
         "answers";
}

// Members are built before the constructor body, so both servers already have addresses when these
// are written into the config. They are destroyed after the destructor body, so the servers
// outlive the session, sender and singletons that use them.
class AnalyticsRoadTest : public ::testing::Test {
 protected:
  AnalyticsRoadTest() {
    Engine::RegisterAllDecoders();
    // This flag is global to the process. The destructor sets it back to true, so a later test in
    // the same run doesn't inherit plain requests.
    Engine::GlobalSetup::encryptRequests = false;
    // The reset has to come before the config is touched, because the addresses below are written
    // into the instance that The hands out from here on.
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    platform::PhoneServices::InstallDesktop();
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    The::config()->lobbyServerAddressWebSocket = socketServer.Url();
    platform::GameObject* host = platform::GameObject::Create("Server");
    platform::Object::DontDestroyOnLoad(host);
    Server::SetInstance(host->AddComponent<Server>());
    host->AddComponent<TaskManagerUpdater>();
    // The manager starts only in the next frame, so the test must step the pump once before it
    // expects an initialised service.
    platform::GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
  }
  ~AnalyticsRoadTest() override {
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    The::ResetForTesting();
    Engine::GlobalSetup::encryptRequests = true;
    Engine::ResetSingletonSlots();
  }

  LocalServerFixture fixture;
  localserver::WebSocketEndpoint socketServer;
  testing_support::FramePump pump;
  testing_support::LogCapture log;
};

}  // namespace

TEST_F(AnalyticsRoadTest, TheDemoServersAnalyticsAnswerReachesTheDesktopAnalyticsLog) {
  ASSERT_GT(fixture.server().LoadFolder(DemoAnswers()), 0);
  pump.Step();
  ASSERT_TRUE(FirebaseManager::GetInstance()->IsInitialized()) << "the desktop service is available at once";

  RequestSender::Send(std::make_shared<AnalyticsEventsRequest>());
  // The awaited text is the last of the five expected lines, so the four before it are already in
  // the log when the wait ends.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return log.Contains("Analytics event: game_opened"); }))
      << "the events never reached the analytics log";
  // The session's own lines come first.
  std::vector<std::string> lines = log.Texts(platform::LogType::Log);
  // If the start line is missing, find returns the end and everything is erased, so the comparison
  // below fails on an empty list.
  lines.erase(lines.begin(), std::find(lines.begin(), lines.end(), "Received event: 2"));
  // The minimum keeps resize from padding a short log with empty strings, and lines after the
  // fifth are ignored.
  lines.resize(std::min<std::size_t>(lines.size(), 5));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Received event: 2", "=== city_captured",
                                      "Analytics event: city_captured army_type=heavy_infantry city_name=alderbrook",
                                      "=== game_opened", "Analytics event: game_opened"}));
  // Exactly one request must have arrived, so a resend would fail here even with the right log.
  EXPECT_EQ(fixture.server().RequestsTo("/rest/commander/getAnalyticsEvents").size(), 1u);
}
