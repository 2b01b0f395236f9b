// Application services, the main-thread dispatcher, the frame loop's phase order and the clocks.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/Runtime.h"
#include "platform/core/Application.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::Application;

// Each test gets its own pump, and the tests rely on a fresh start. Several change process-wide
// state such as the platform or the time scale without putting it back, while others read absolute
// values such as frame 1 or 1.5 seconds.
class ApplicationServices : public ::testing::Test {
 protected:
  // Every Step moves the clock half a second, which is exact in binary, so the sums compare
  // exactly.
  testing_support::FramePump pump{0.5};
};

TEST_F(ApplicationServices, OpenUrlOpensOnlyHttpAndHttpsAddresses) {
  std::vector<std::string> opened;
  // Records each address instead of opening it, so a refusal can be shown to never reach the
  // opener.
  Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  struct Case {
    const char* url;
    bool accepted;
  };
  // Several refused rows hold an accepted scheme at the front or further in, so neither a prefix
  // check nor a substring search would pass. The scheme is matched without regard to case, a
  // scheme with nothing after it is refused, and so is a line break inside an otherwise good
  // address.
  const Case cases[] = {
      {"http://example.org/a?b=c", true},
      {"https://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"mailto:someone@example.org", false},
      {"", false},
      {"http://", false},
      {" https://example.org", false},
      {"https://example.org/\n--help", false},
      {"xdg-open https://example.org", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A new capture per row keeps the count of errors to that row alone.
    testing_support::LogCapture log;
    opened.clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
    EXPECT_EQ(opened.size(), c.accepted ? 1u : 0u);
    EXPECT_EQ(log.Texts(platform::LogType::Error).size(), c.accepted ? 0u : 1u);
  }
}

TEST_F(ApplicationServices, TheDesktopIsTheEditorUntilToldOtherwise) {
  EXPECT_EQ(Application::platform(), platform::RuntimePlatform::LinuxEditor);
  EXPECT_TRUE(Application::isEditor());
  // isEditor and isMobilePlatform both follow from the platform set here, with no frame needed in
  // between.
  Application::SetPlatform(platform::RuntimePlatform::IPhonePlayer);
  EXPECT_FALSE(Application::isEditor());
  EXPECT_TRUE(Application::isMobilePlatform());
  EXPECT_FLOAT_EQ(platform::Screen::dpi(), 96.0f);
  EXPECT_TRUE(Application::absoluteURL().empty());
}

TEST_F(ApplicationServices, PostedCallbacksRunOnTheMainThreadInPostingOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  // One list per posting thread. The callbacks all run on the main thread, so the lists need no
  // lock, and order is checked per poster only: how the threads interleave is left open.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> offMain{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // t and i are captured by value because the callback runs long after this loop has ended.
      for (int i = 0; i < kEach; ++i)
        platform::MainThread::Post([&, t, i] {
          if (!platform::MainThread::IsMainThread()) ++offMain;
          seen[static_cast<size_t>(t)].push_back(i);
        });
    });
  // After the joins all 4 * 200 = 800 callbacks are queued, so the single Step below has to drain
  // the whole queue.
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(seen[0].empty());  // nothing runs before the frame
  pump.Step();
  EXPECT_EQ(offMain.load(), 0);
  for (const auto& perThread : seen) {
    ASSERT_EQ(perThread.size(), static_cast<size_t>(kEach));
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(perThread[static_cast<size_t>(i)], i);
  }
}

TEST_F(ApplicationServices, ACallbackPostedWhileTheQueueRunsWaitsForTheNextFrame) {
  std::vector<int> frames;
  // The outer callback runs in frame 1 and posts the inner one while the queue is being drained.
  // The inner one runs in frame 2, so a callback that keeps reposting itself cannot hold a frame
  // open.
  platform::MainThread::Post([&] {
    frames.push_back(platform::Time::frameCount());
    platform::MainThread::Post([&] { frames.push_back(platform::Time::frameCount()); });
  });
  pump.Step(2);
  // The first entry is 1, not 0: the frame count has already moved on when the queue runs.
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(ApplicationServices, PhasesRunInTheirFixedOrderAndHookChangesWaitForTheNextPhase) {
  using platform::FramePhase;
  std::vector<std::string> order;
  // Listed in the exact reverse of the running order, so hooks run in order of registration would
  // fail the check.
  const std::pair<FramePhase, const char*> phases[] = {
      {FramePhase::EndOfFrame, "end"},        {FramePhase::Render, "render"},
      {FramePhase::LateUpdate, "late"},       {FramePhase::Routines, "routines"},
      {FramePhase::Update, "update"},         {FramePhase::SceneLoading, "scenes"},
      {FramePhase::MainThreadQueue, "queue"}, {FramePhase::Http, "http"},
      {FramePhase::Input, "input"},
  };
  for (const auto& [phase, name] : phases)
    platform::Runtime::AddHook(phase, [&order, name = std::string(name)] { order.push_back(name); });
  int late = 0;
  int selfRemoving = 0;
  // The hook captures selfRemoving by reference, since AddHook returns the id only after the
  // lambda is made. It changes the Update list from inside that list's own pass.
  selfRemoving = platform::Runtime::AddHook(FramePhase::Update, [&] {
    order.push_back("once");
    platform::Runtime::RemoveHook(selfRemoving);
    platform::Runtime::AddHook(FramePhase::Update, [&] { ++late; });
  });
  pump.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"input", "http", "queue", "scenes", "update", "once", "routines",
                                             "late", "render", "end"}));
  // The hook added during Update missed the rest of that pass and first runs in the second frame.
  EXPECT_EQ(late, 0);
  order.clear();
  pump.Step();
  EXPECT_EQ(std::count(order.begin(), order.end(), "once"), 0);
  EXPECT_EQ(late, 1);
}

TEST_F(ApplicationServices, ClocksFollowTheStepsAndTheTimeScale) {
  pump.Step(2);
  platform::Time::SetTimeScale(0.5f);
  pump.Step(2);
  EXPECT_EQ(platform::Time::frameCount(), 4);
  // Two frames at full scale give 1.0 and two at half scale give 2 * 0.5 * 0.5 = 0.5. The unscaled
  // and realtime clocks ignore the scale and reach 2.0.
  EXPECT_DOUBLE_EQ(platform::Time::timeAsDouble(), 1.5);
  EXPECT_DOUBLE_EQ(platform::Time::unscaledTimeAsDouble(), 2.0);
  EXPECT_DOUBLE_EQ(platform::Time::realtimeSinceStartupAsDouble(), 2.0);
  EXPECT_FLOAT_EQ(platform::Time::deltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(platform::Time::unscaledDeltaTime(), 0.5f);
  EXPECT_EQ(platform::Time::UtcNowMilliseconds(), testing_support::FramePump::kDefaultUtcMilliseconds + 2000);

  // The first value is UTC in milliseconds, the second the local offset in minutes. The next step
  // adds 500 ms, so UTC reads 1500 and local time 7201500.
  pump.SetUtc(1000, 120);
  pump.Step();
  EXPECT_EQ(platform::Time::UtcNowMilliseconds(), 1500);
  EXPECT_EQ(platform::Time::LocalNowMilliseconds(), 1500 + 120 * 60 * 1000);

  testing_support::LogCapture log;
  // A negative scale is refused with one log entry, and the 0.5 set earlier stays in force.
  platform::Time::SetTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.5f);
  EXPECT_EQ(log.Count(), 1u);
}

TEST_F(ApplicationServices, ResetReturnsToACleanState) {
  Application::SetPlatform(platform::RuntimePlatform::Android);
  // Quit only raises a request: the step below still runs both callbacks.
  Application::Quit();
  platform::Time::SetTimeScale(3.0f);
  int calls = 0;
  platform::Runtime::AddHook(platform::FramePhase::Update, [&] { ++calls; });
  platform::MainThread::Post([&] { ++calls; });
  pump.Step();
  // Still queued when Reset is called, so it shows that Reset drops pending callbacks as well as
  // hooks.
  platform::MainThread::Post([&] { ++calls; });
  platform::Runtime::Reset();
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(Application::platform(), platform::RuntimePlatform::LinuxEditor);
  EXPECT_EQ(platform::Time::frameCount(), 0);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
  platform::Runtime::Step(0.1);
  // The hook and the first post made 2 before the reset. A surviving hook or queued callback would
  // have raised it in the last step.
  EXPECT_EQ(calls, 2);
}

}  // namespace
