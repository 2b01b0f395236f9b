/*
 * Checks the two results of a log call: the lines that reach the platform log, gathered by a
 * capture, and the logger's own bounded list of recorded messages. That list is static and
 * outlives a test, so the fixture empties it before each one. Dumps of nested maps and lists are
 * checked without the fixture.
 */
#include <gtest/gtest.h>

#include "foundation/core/Logger.h"
#include "tests/support/LogCapture.h"

using Engine::DumpList;
using Engine::DumpMap;
using Engine::ErrorKind;
using Engine::Logger;

namespace {

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override { Logger::ClearErrors(); }
  testing_support::LogCapture capture;
};

TEST_F(LoggerTest, RepeatedMessageIsRecordedOnceButWrittenEveryTime) {
  Logger::LogError("boom");
  Logger::LogError("boom");
  // The same text as a warning adds no second record: the single entry keeps the kind of the first
  // call.
  Logger::LogWarning("boom");
  auto errors = Logger::Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ErrorKind, ErrorKind::Error);
  EXPECT_EQ(capture.Texts(platform::LogType::Error).size(), 2u);
  EXPECT_EQ(capture.Texts(platform::LogType::Warning).size(), 1u);
}

TEST_F(LoggerTest, KeepsTheLastElevenMessagesWithTheirKinds) {
  // Thirteen messages with "last" against room for eleven: m0 and m1 drop out, so m2 is at the
  // front.
  for (int i = 0; i < 12; ++i) Logger::Log("m" + std::to_string(i));
  Logger::w("last");
  auto errors = Logger::Errors();
  ASSERT_EQ(errors.size(), 11u);
  EXPECT_EQ(errors.front().Message, "m2");
  EXPECT_EQ(errors.back().Message, "last");
  EXPECT_EQ(errors.back().ErrorKind, ErrorKind::Warning);
  EXPECT_EQ(errors.front().ErrorKind, ErrorKind::Debug);
}

TEST_F(LoggerTest, LineWritesHyphensWithoutRecording) {
  Logger::Line();
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{std::string(37, '-')});
  EXPECT_TRUE(Logger::Errors().empty());
}

TEST(LoggerDump, DumpsMapsListsAndNull) {
  EXPECT_EQ(Logger::GetDump(nullptr), "null");
  DumpMap simple{{"a", "1"}, {"b", DumpList{"2", "3"}}};
  EXPECT_EQ(Logger::GetDump(&simple), "a=1. b=[2, 3]. ");
  DumpMap emptyList{{"k", DumpList{}}};
  EXPECT_EQ(Logger::GetDump(&emptyList), "k=[]. ");
  // Inside a list, a nested list prints only as Array and an empty value as nothing.
  DumpMap nested{{"m", DumpMap{{"x", "y"}}},
                 {"l", DumpList{DumpMap{{"p", "q"}}, DumpList{"z"}, Engine::DumpValue{}, "t"}}};
  EXPECT_EQ(Logger::GetDump(&nested), "m=x=y. . l=[p=q. , Array, , t]. ");
}

}  // namespace
