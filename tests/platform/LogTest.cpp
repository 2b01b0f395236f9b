#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/Log.h"
#include "tests/support/LogCapture.h"

using platform::LogType;

TEST(Log, SubscribersSeeEveryLevelInOrder) {
  testing_support::LogCapture capture;
  platform::Log::Info("a");
  platform::Log::Warning("b");
  platform::Log::Error("c");
  auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].type, LogType::Log);
  EXPECT_EQ(lines[1].type, LogType::Warning);
  EXPECT_EQ(lines[2].type, LogType::Error);
  EXPECT_EQ(lines[2].text, "c");
}

TEST(Log, HandlerThatLogsDoesNotRecurse) {
  testing_support::LogCapture capture;
  int calls = 0;
  int id = platform::Log::Subscribe([&](std::string_view, std::string_view, LogType) {
    ++calls;
    platform::Log::Info("from handler");
  });
  platform::Log::Info("outer");
  platform::Log::Unsubscribe(id);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"outer"});
}

TEST(Log, ManyThreadsLoseNoLine) {
  testing_support::LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 250; ++i) platform::Log::Info("x");
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(capture.Count(), 1000u);
}
