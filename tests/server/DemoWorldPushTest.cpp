// The demo world's pushed frames: files under push/ named "<seconds>-<name>.json" become binary task trees
// in name order, encoded with the schema set the setup carries, and are pushed once the client's socket has
// sent its login frame.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "platform/net/WebSocket.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskFlags.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TovWriter.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

// Loads a small answers folder with two push files and checks them twice: as decoded task trees,
// and as frames arriving on a real web socket. The fixture writes the files before loading the
// world, which turns the push files into binary frames. Decoding those needs the schemas from the
// setup answer, so the setup has to run first. On the socket, nothing may arrive until the client
// has sent its login text.
class DemoWorldPushTest : public ::testing::Test {
 protected:
  DemoWorldPushTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    answers.Write("rest/setup.json", R"({"_t":"TaskSequence","tasks":[]})");
    answers.Write("push/0.2-later.json", R"({"_t":"TaskFlagSet","flag":"later"})");
    answers.Write("push/0-first.json", R"({"_t":"TaskFlagSet","flag":"first"})");
    answers.Write("push/notes.json", R"({"_t":"TaskOk"})");  // no delay: an ordinary answer
    loaded = world.Load(fixture.server(), answers.path());
  }
  ~DemoWorldPushTest() override { The::ResetForTesting(); }

  testing_support::TempDir answers;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
  testing_support::ScopedSchemas restore{nullptr};
  int loaded = 0;
};

TEST_F(DemoWorldPushTest, PushesAreBinaryTreesInNameOrderWithTheSetupsSchemas) {
  // The setup, both pushes and the notes file are counted, although the notes file is not a push.
  EXPECT_EQ(loaded, 4);
  ASSERT_EQ(world.pushes().size(), 2u);
  // The later file was written first, so the order comes from the names: "0-" sorts before "0.2-"
  // because a hyphen comes before a full stop.
  EXPECT_EQ(world.pushes()[0].name, "0-first.json");
  EXPECT_EQ(world.pushes()[0].seconds, 0);
  EXPECT_EQ(world.pushes()[1].name, "0.2-later.json");
  EXPECT_DOUBLE_EQ(world.pushes()[1].seconds, 0.2);

  localserver::RecordedRequest request;
  request.method = "GET";
  request.target = "/rest/setup";
  auto body = fixture.server().Handle(request).answer.body;
  auto setup = Task::decodeRouter.Deserialize(std::string(body.begin(), body.end()));
  ASSERT_TRUE(setup);
  setup->Update();  // the schemas first
  auto first = std::dynamic_pointer_cast<TaskFlagSet>(
      Task::decodeRouter.Deserialize(std::span<const std::uint8_t>(world.pushes()[0].bytes)));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->flag, "first");
  // Without a number of seconds in its name, the file is served under its path like any other
  // answer.
  request.target = "/push/notes";
  EXPECT_EQ(fixture.server().Handle(request).answer.status, 200);
}

TEST_F(DemoWorldPushTest, TheFramesFollowTheSocketsLoginFrameInOrder) {
  // The handlers may run on another thread, so the mutex guards both the flag and the frames. All
  // of these are declared before the socket and so outlive it.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::vector<std::uint8_t>> frames;
  bool open = false;
  platform::WebSocket socket(world.socket().Url());
  platform::WebSocket::Handlers handlers;
  handlers.onOpen = [&] {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  };
  handlers.onMessage = [&](const platform::WebSocketMessage& message) {
    std::lock_guard lock(mutex);
    frames.push_back(message.rawData);
    changed.notify_all();
  };
  socket.SetHandlers(std::move(handlers));
  // Pushing is switched on before the socket even connects, so the empty list after opening shows
  // that the frames wait for the login.
  world.StartPushing();
  socket.ConnectAsync();
  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(15), [&] { return open; }));
  EXPECT_TRUE(frames.empty());
  // The lock is released before sending, because the message handler needs the same mutex to store
  // a frame.
  lock.unlock();
  ASSERT_TRUE(socket.SendText(R"({"jsession":"abc"})"));
  lock.lock();
  // Waiting gives the mutex up until a handler signals. The 15 s limit turns a missing frame into
  // a failure instead of a hang.
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(15), [&] { return frames.size() == 2; }));
  EXPECT_EQ(frames[0], world.pushes()[0].bytes);
  EXPECT_EQ(frames[1], world.pushes()[1].bytes);
  lock.unlock();
  // The handlers hold references to locals of this test, so they are removed before the socket
  // closes and the locals go.
  socket.ClearHandlers();
  socket.CloseAsync();
}

}  // namespace
