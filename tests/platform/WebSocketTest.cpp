// The web-socket client against the local server's endpoint on loopback: frames both ways, how every
// attempt ends (an error before the close only for failures), and callbacks that stop at ClearHandlers or
// with the handle.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/WebSocket.h"
#include "tests/platform/WebSocketRefusingPort.h"
#include "tests/support/LogCapture.h"
#include "tools/localserver/WebSocketEndpoint.h"

using platform::WebSocket;
using platform::WebSocketFrameKind;
using platform::WebSocketMessage;

namespace {

// Records what the callbacks report, from the worker thread.
class Recorder {
 public:
  // The lambdas capture this, so the recorder must outlive any callback that may still run. The
  // tests that make their own recorder declare it ahead of the socket or drop the socket first.
  WebSocket::Handlers Handlers() {
    return {
        .onOpen = [this] { Add("open"); },
        .onMessage =
            [this](const WebSocketMessage& message) {
              // The message and its event go in under one lock, so a waiter that has counted two
              // "message" events also finds two entries in messages_.
              std::lock_guard lock(mutex_);
              messages_.push_back(message);
              AddLocked("message");
            },
        .onError =
            [this](const std::string& message) {
              std::lock_guard lock(mutex_);
              errors_.push_back(message);
              AddLocked("error");
            },
        .onClose = [this] { Add("close"); },
    };
  }

  // Counts over the whole recording, not since the last call: an event that came before the call
  // satisfies it at once. It gives up after five seconds and returns false. Tests that open a
  // further connection use a recorder of their own, since an earlier "open" would answer the wait.
  bool WaitFor(const std::string& event, std::size_t count = 1) {
    std::unique_lock lock(mutex_);
    // The predicate is evaluated under the lock before sleeping, so a notification sent earlier is
    // not lost.
    return changed_.wait_for(lock, std::chrono::seconds(5),
                             [&] { return std::count(events_.begin(), events_.end(), event) >= static_cast<long>(count); });
  }
  // Returns a copy made under the lock, so a test can compare it while the worker goes on
  // appending.
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<WebSocketMessage> Messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  std::vector<std::string> Errors() {
    std::lock_guard lock(mutex_);
    return errors_;
  }

 private:
  void Add(const std::string& event) {
    std::lock_guard lock(mutex_);
    AddLocked(event);
  }
  // The caller must hold mutex_. The message and error callbacks already do, and std::mutex may
  // not be locked twice by one thread, so they come here and not through Add.
  void AddLocked(const std::string& event) {
    events_.push_back(event);
    changed_.notify_all();
  }

  // Guards the three vectors below; changed_ is notified with it held.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
  std::vector<WebSocketMessage> messages_;
  std::vector<std::string> errors_;
};

// Time for anything still under way on the worker to show up.
void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

class WebSocketTest : public ::testing::Test {
 protected:
  // Handlers are set before ConnectAsync so that the open event cannot be missed. The checks are
  // EXPECT, as ASSERT cannot be used in a function that returns a value; the socket is returned
  // even when the wait failed.
  std::unique_ptr<WebSocket> Open(const std::string& path = "/ws") {
    auto socket = std::make_unique<WebSocket>(server.Url(path));
    socket->SetHandlers(recorder.Handlers());
    socket->ConnectAsync();
    EXPECT_TRUE(recorder.WaitFor("open"));
    // The server's side is waited for too, because pushes, closes and drops act on its end of the
    // connection.
    EXPECT_TRUE(server.WaitForOpen(1));
    return socket;
  }

  testing_support::LogCapture log;
  localserver::WebSocketEndpoint server;
  Recorder recorder;
};

}  // namespace

TEST_F(WebSocketTest, TextAndBinaryFramesTravelBothWays) {
  auto socket = Open("/push?x=1");
  EXPECT_TRUE(socket->IsAlive());
  EXPECT_TRUE(socket->IsConnected());
  EXPECT_EQ(server.Targets(), std::vector<std::string>{"/push?x=1"});

  EXPECT_TRUE(socket->SendText(R"({"jsession":"s-1"})"));
  ASSERT_TRUE(server.WaitForTexts(1));
  EXPECT_EQ(server.Texts(), std::vector<std::string>{R"({"jsession":"s-1"})"});

  ASSERT_TRUE(server.PushText("DONE"));
  // 0 would end a C string and 255 is never valid in UTF-8, so these bytes show that a binary
  // frame is not handled as text on its way.
  ASSERT_TRUE(server.PushBinary({0, 1, 255, 'a'}));
  ASSERT_TRUE(recorder.WaitFor("message", 2));
  const auto messages = recorder.Messages();
  EXPECT_EQ(messages[0].kind, WebSocketFrameKind::Text);
  EXPECT_EQ(messages[0].text, "DONE");
  EXPECT_EQ(messages[0].rawData, (std::vector<std::uint8_t>{'D', 'O', 'N', 'E'}));
  EXPECT_EQ(messages[1].kind, WebSocketFrameKind::Binary);
  // A binary frame has no text at all, which is distinct from an empty text; a text frame carries
  // both the text and its bytes.
  EXPECT_EQ(messages[1].text, std::nullopt);
  EXPECT_EQ(messages[1].rawData, (std::vector<std::uint8_t>{0, 1, 255, 'a'}));
  EXPECT_EQ(platform::WebSocketFrameKindName(messages[1].kind), "Binary");
  EXPECT_TRUE(recorder.Errors().empty());
}

TEST_F(WebSocketTest, AFailedAttemptIsAnErrorThenAClose) {
  server.SetDeclineHandshakes(true);
  // Lives until the end of the test, so the port stays reserved while the attempts run.
  testing_support::RefusingPort refusing;
  struct Case {
    std::string name;
    std::string url;
    std::string errorFragment;
  };
  const Case cases[] = {
      {"handshake declined", server.Url("/ws"), "handshake"},
      {"connection refused", refusing.Url("/ws"), "connect"},
      {"tls against a plain server", "wss://127.0.0.1:" + std::to_string(server.port()) + "/ws", "tls"},
      {"not a web socket address", "http://127.0.0.1/ws", "invalid"},
      {"no host", "ws:///ws", "invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recorder for each attempt, because the whole event list is compared.
    Recorder attempt;
    WebSocket socket(c.url);
    socket.SetHandlers(attempt.Handlers());
    socket.ConnectAsync();
    // The close is the last event expected, so once it is there the error before it has been
    // recorded as well.
    ASSERT_TRUE(attempt.WaitFor("close"));
    EXPECT_EQ(attempt.Events(), (std::vector<std::string>{"error", "close"}));
    ASSERT_EQ(attempt.Errors().size(), 1u);
    EXPECT_NE(attempt.Errors()[0].find(c.errorFragment), std::string::npos) << attempt.Errors()[0];
    EXPECT_FALSE(socket.IsAlive());
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_FALSE(socket.SendText("late"));
  }
  EXPECT_EQ(server.AcceptedCount(), 0);
  // A lower bound: the plain handshake must be declined, while the count leaves open whether the
  // TLS attempt adds to it.
  EXPECT_GE(server.DeclinedCount(), 1);
}

TEST_F(WebSocketTest, OrderlyClosesFromEitherSideAreNoErrorButALostConnectionIs) {
  {
    auto socket = Open();
    ASSERT_TRUE(server.CloseNewest());
    ASSERT_TRUE(recorder.WaitFor("close"));
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"open", "close"}));
    EXPECT_FALSE(socket->IsAlive());
  }
  {
    // The fixture's recorder already holds an "open" and a "close" from the block above, which
    // would satisfy these waits at once.
    Recorder own;
    WebSocket socket(server.Url());
    socket.SetHandlers(own.Handlers());
    socket.ConnectAsync();
    ASSERT_TRUE(own.WaitFor("open"));
    socket.CloseAsync();
    ASSERT_TRUE(own.WaitFor("close"));
    EXPECT_EQ(own.Events(), (std::vector<std::string>{"open", "close"}));
    EXPECT_TRUE(server.WaitForOpen(0));
  }
  {
    Recorder lost;
    WebSocket socket(server.Url());
    socket.SetHandlers(lost.Handlers());
    socket.ConnectAsync();
    ASSERT_TRUE(lost.WaitFor("open"));
    ASSERT_TRUE(server.WaitForOpen(1));
    // The connection goes without a closing exchange, so an error is expected between "open" and
    // "close", unlike in the two blocks above.
    ASSERT_TRUE(server.DropNewest());
    ASSERT_TRUE(lost.WaitFor("close"));
    EXPECT_EQ(lost.Events(), (std::vector<std::string>{"open", "error", "close"}));
  }
}

TEST_F(WebSocketTest, ACloseWhileConnectingEndsTheAttemptWithoutAnError) {
  WebSocket socket(server.Url());
  socket.SetHandlers(recorder.Handlers());
  socket.ConnectAsync();
  socket.CloseAsync();
  ASSERT_TRUE(recorder.WaitFor("close"));
  // The close races with the connection, so both {"close"} and {"open", "close"} are right. The
  // checks therefore cover the last event and the absence of an error, not the full list.
  const auto events = recorder.Events();
  EXPECT_EQ(events.back(), "close");
  EXPECT_EQ(std::count(events.begin(), events.end(), "error"), 0);
  EXPECT_FALSE(socket.IsAlive());
}

TEST_F(WebSocketTest, NoCallbackArrivesAfterClearHandlersOrOnceTheHandleIsGone) {
  auto socket = Open();
  socket->ClearHandlers();
  ASSERT_TRUE(server.PushText("unheard"));
  ASSERT_TRUE(server.CloseNewest());
  ASSERT_TRUE(server.WaitForOpen(0));
  // A callback that must not come cannot be waited for, so the test waits for the server to see
  // the connection end and then allows a short pause.
  Settle();
  EXPECT_EQ(recorder.Events(), std::vector<std::string>{"open"});

  // A handle dropped while open closes its connection in the background and reports nothing.
  auto second = std::make_unique<WebSocket>(server.Url());
  Recorder dropped;
  second->SetHandlers(dropped.Handlers());
  second->ConnectAsync();
  ASSERT_TRUE(dropped.WaitFor("open"));
  ASSERT_TRUE(server.WaitForOpen(1));
  // Destroys the handle while its handlers are still set, so the silence checked below comes from
  // the handle's end and not from ClearHandlers.
  second.reset();
  EXPECT_TRUE(server.WaitForOpen(0));
  Settle();
  EXPECT_EQ(dropped.Events(), std::vector<std::string>{"open"});
}
