// The demo world's time placeholders: "{{nowMs+N}}" is the UTC time at which the answer is served, plus N,
// in plain and in binary answers alike, and a text that only looks like one stays as it is.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"
#include "foundation/tasks/TaskProcess.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TovWriter.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

// Writes three small answer files to a temporary folder, loads them and requests them through the
// server's Handle. The answers follow the system clock, so a test reads NowMs around the request
// and expects the served time, less its offset, to lie between the two readings. NowMs therefore
// counts in the placeholders' own unit, whole milliseconds.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class DemoWorldTimesTest : public ::testing::Test {
 protected:
  DemoWorldTimesTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    folder.Write("rest/setup.json", R"({"_t":"TaskSequence","tasks":[]})");
    folder.Write("rest/plain.json",
                 R"({"due":{{nowMs+30000}},"past":{{nowMs-500}},"now":{{nowMs}},"text":"{{nowMs+x}}"})");
    // Requested below as /rest/timed: the whole ".bin.json" ending falls away, just as ".json"
    // does for the plain files.
    folder.Write("rest/timed.bin.json", R"({"_t":"TaskProcess","tillTime":{{nowMs+20000}}})");
    // The files must be on disk before this call; the count is one for each file written above,
    // the binary one included.
    EXPECT_EQ(world.Load(fixture.server(), folder.path()), 3);
  }
  ~DemoWorldTimesTest() override { The::ResetForTesting(); }

  localserver::ScriptedAnswer Get(const std::string& target) {
    localserver::RecordedRequest request;
    request.method = "GET";
    request.target = target;
    return fixture.server().Handle(request).answer;
  }

  testing_support::FramePump pump;
  testing_support::LocalServerFixture fixture;
  testing_support::TempDir folder;
  localserver::DemoWorld world;
  testing_support::ScopedSchemas restore{nullptr};
};

TEST_F(DemoWorldTimesTest, APlainAnswerCarriesTheTimeItWasServedAt) {
  // With readings of 1000 and 1004, "due" must lie in 31000 to 31004 and "past" in 500 to 504.
  const std::int64_t before = NowMs();
  const localserver::ScriptedAnswer answer = Get("/rest/plain");
  const std::int64_t after = NowMs();
  auto json = Engine::JsonObject::Parse(std::string(answer.body.begin(), answer.body.end()));
  ASSERT_NE(json, nullptr);
  EXPECT_GE(json->GetLong("due"), before + 30000);
  EXPECT_LE(json->GetLong("due"), after + 30000);
  EXPECT_GE(json->GetLong("past"), before - 500);
  EXPECT_LE(json->GetLong("past"), after - 500);
  EXPECT_GE(json->GetLong("now"), before);
  EXPECT_EQ(json->GetString("text"), "{{nowMs+x}}") << "no number: left as it is";
}

TEST_F(DemoWorldTimesTest, ABinaryAnswerIsEncodedWithTheTimeOfEachRequest) {
  const localserver::ScriptedAnswer setup = Get("/rest/setup");
  auto schemas = Task::decodeRouter.Deserialize(std::string(setup.body.begin(), setup.body.end()));
  ASSERT_NE(schemas, nullptr);
  // No frame runs between this and the next request, so the test counts on Add alone to put the
  // setup into effect.
  The::taskManager().Add(schemas);

  // Read after the load and the setup, so a time fixed at either of those moments would normally
  // fall below the lower bound.
  const std::int64_t before = NowMs();
  const localserver::ScriptedAnswer answer = Get("/rest/timed");
  auto task = Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(answer.body));
  // Null both when decoding failed and when another kind of task came out, so the one check below
  // covers both.
  auto process = std::dynamic_pointer_cast<TaskProcess>(task);
  ASSERT_NE(process, nullptr);
  EXPECT_GE(process->tillTime, before + 20000);
  EXPECT_LE(process->tillTime, NowMs() + 20000);
}

}  // namespace
