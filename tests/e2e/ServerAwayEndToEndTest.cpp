// The whole client while its server goes away and comes back: logged in to the city against the demo world,
// the server stops (HTTP and web socket), the failed keep-alives send the player back to the login, the login
// screen asks for the setup at a growing interval while nobody answers, and once the server is back the setup
// arrives, "Log in" opens the city again, with one keep-alive loop and one socket logged in with the session.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "city/CityView.h"
#include "data/models/CityModel.h"
#include "data/models/ModelManager.h"
#include "foundation/core/The.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "presentation/login/DebugLoginView.h"
#include "presentation/views/ViewManager.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

using testing_support::LocalServerFixture;

class ServerAwayEndToEnd : public ::testing::Test {
 protected:
  ServerAwayEndToEnd() { e2e_test::ServeDemoWorld(fixture, world, testing_support::SourceRoot()); }
  ~ServerAwayEndToEnd() override { testing_support::ResetClientState(); }

  // Plays the script on the frame pump (the network moving between frames) until it ends or a minute passes.
  platform::InputScript::State Play(std::string_view text) {
    std::string error;
    auto script = platform::InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    if (!script) return platform::InputScript::State::Failed;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (script->Advance() == platform::InputScript::State::Running && std::chrono::steady_clock::now() < end) {
      pump.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(script->state(), platform::InputScript::State::Done) << script->failure();
    return script->state();
  }
  // Runs frames, a little wall-clock time apart so the network moves, for this much unscaled time; calls
  // `each` after every frame.
  template <class Each>
  void RunFor(double seconds, Each each) {
    const double end = platform::Time::unscaledTimeAsDouble() + seconds;
    while (platform::Time::unscaledTimeAsDouble() < end) {
      pump.Step();
      each();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::size_t LinesWith(std::string_view fragment) const {
    std::size_t count = 0;
    for (const std::string& line : log.Texts()) count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }
  std::string SocketLogin() { return "{\"jsession\":\"" + fixture.server().sessionId() + "\"}"; }

  testing_support::FramePump pump;
  // Feeds the scripts' input in each frame's Input phase, on the client's default screen.
  platform::HeadlessBackend backend{platform::BackendOptions{}};
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
};

TEST_F(ServerAwayEndToEnd, TheCityReturnsToTheLoginWhichWaitsCalmlyAndLogsInAgainOnceTheServerIsBack) {
  e2e_test::PlayLoginScript(pump, testing_support::SourceRoot());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return CityView::IsCurrent(); }));
  // Quarter-second frames: the keep-alive and the socket's login wait game and real time.
  pump.SetDelta(0.25);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return !world.socket().Texts().empty(); },
                                            std::chrono::seconds(30)));
  EXPECT_EQ(world.socket().Texts().back(), SocketLogin());

  const std::size_t textsBefore = world.socket().Texts().size();

  // The server goes away: requests are refused, the socket is lost and cannot connect again.
  fixture.server().Stop();
  world.socket().StopListening();
  world.socket().DropNewest();
  ASSERT_TRUE(world.socket().WaitForOpen(0));
  // Two failed keep-alives (each counted twice) make more than three failures in a row.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [] { return dynamic_cast<Player::DebugLoginView*>(The::viewManager().currentView()) != nullptr; },
      std::chrono::seconds(60)));
  log.Clear();

  // A minute on the login screen with nobody answering: the setup is asked for again after each failure,
  // at a growing interval, not every second.
  std::vector<double> failures;
  std::size_t seen = 0;
  RunFor(60.0, [&] {
    const std::size_t now = LinesWith("ServerManager: setup not received");
    for (; seen < now; ++seen) failures.push_back(platform::Time::unscaledTimeAsDouble());
  });
  EXPECT_GE(failures.size(), 4u) << "it keeps asking";
  EXPECT_LE(failures.size(), 9u) << "about once a second would be sixty";
  for (std::size_t i = 2; i < failures.size(); ++i)
    EXPECT_GE(failures[i] - failures[i - 1], failures[1] - failures[0] - 0.3) << "the wait never shrinks, " << i;
  EXPECT_FALSE(log.Contains("ServerManager: setupReceived = true"));

  // The server comes back: the next try gets the setup.
  fixture.server().ClearRequests();
  fixture.server().Start();
  world.socket().ResumeListening();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return log.Contains("ServerManager: setupReceived = true"); },
                                            std::chrono::seconds(30)));
  EXPECT_EQ(fixture.server().RequestsTo("/rest/setup").size(), 1u);

  // "Log in" with the name the field kept opens the city again.
  ASSERT_EQ(Play("wait-for LoginButton\nclick LoginButton\nwait-for CityView\n"), platform::InputScript::State::Done);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return CityView::IsCurrent(); }));
  ASSERT_EQ(fixture.server().RequestsTo("/rest/authorize").size(), 1u);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return The::modelManager().GetFirst<CityModel>() != nullptr; }));
  EXPECT_EQ(The::modelManager().GetFirst<CityModel>()->name, "Alderbrook");

  // One socket, logged in with the session of the new login.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump,
      [&] {
        const auto texts = world.socket().Texts();
        return texts.size() > textsBefore && texts.back() == SocketLogin();
      },
      std::chrono::seconds(30)));
  EXPECT_TRUE(world.socket().WaitForOpen(1));

  // One keep-alive loop: its pings are fifteen seconds apart.
  fixture.server().ClearRequests();
  std::vector<double> pings;
  RunFor(50.0, [&] {
    while (pings.size() < fixture.server().RequestsTo("/rest/ping").size())
      pings.push_back(platform::Time::timeAsDouble());
  });
  EXPECT_GE(pings.size(), 3u);
  for (std::size_t i = 1; i < pings.size(); ++i) EXPECT_GE(pings[i] - pings[i - 1], 14.0) << i;
  EXPECT_EQ(world.socket().OpenCount(), 1);
}

}  // namespace
