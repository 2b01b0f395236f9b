/*
 * Checks the log from both ends: what subscribers receive and how a line is written for stderr.
 * The first three tests create a capture, log through the static calls and then compare what it
 * collected. The last calls the formatter directly with a fixed time and terminal flag, so it
 * needs neither a clock nor a real terminal.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
  // Fatal on mismatch, since the lines below index up to 2.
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
    // This nested line reaches neither this handler again nor the capture, which ends up holding
    // only "outer".
    platform::Log::Info("from handler");
  });
  platform::Log::Info("outer");
  // The handler refers to the local counter, so it must go before the test returns.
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
  // Joining first makes the count final: 4 threads of 250 lines give 1000.
  for (auto& th : threads) th.join();
  EXPECT_EQ(capture.Count(), 1000u);
}

TEST(Log, StderrLinesCarryTheSecondsAndShowColourTagsOnlyOnATerminal) {
  struct Case {
    std::string_view message;
    bool terminal;
    std::string_view shown;
  };
  // Hex pairs become decimal on a terminal, so #102030 gives 16;32;48. An unclosed colour still
  // loses its tag, but a tag lacking its ">" stays as text.
  const Case cases[] = {
      {"<color=red>LoginRequest</color>.ProcessResponse: no model", false, "LoginRequest.ProcessResponse: no model"},
      {"<color=#FF0000FF>[TARGET]</color> a <color=blue>b</color>", false, "[TARGET] a b"},
      {"<color=red>LoginRequest</color>.x", true, "\033[31mLoginRequest\033[0m.x"},
      {"<color=#102030>c</color>", true, "\033[38;2;16;32;48mc\033[0m"},
      // An unknown colour shows the word plainly; other markup and a lone "<" are text.
      {"<color=teal>t</color> <b>bold</b> 1 < 2", true, "t <b>bold</b> 1 < 2"},
      {"<color=red>cut", false, "cut"},
      {"a <color=red", false, "a <color=red"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Seconds are rounded to three decimals and padded to eight characters: 12.3456 becomes two
    // spaces and 12.346.
    EXPECT_EQ(platform::Log::EchoLine(LogType::Log, c.message, 12.3456, c.terminal),
              "  12.346 [info] " + std::string(c.shown) + "\n");
  }
  EXPECT_EQ(platform::Log::EchoLine(LogType::Error, "x", 0.0, false), "   0.000 [error] x\n");
}
