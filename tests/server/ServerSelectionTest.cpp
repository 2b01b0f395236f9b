// Start-up on the frame pump against the local server: the first scene's loader and its waits, then the
// server selection: retries by game time after network errors, "no connection" after six of them, the
// configured addresses after an HTTP error status, and one button per listed server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ServerSelection.h"
#include "data/config/ProjectConfig.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "server/startup/Loader.h"
#include "server/startup/ServerSelector.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using localserver::ScriptedAnswer;
using testing_support::LocalServerFixture;

// Tests queue answers for "/servers" on the local server, open the selection scene and step frames
// until a condition holds. They then compare what the server received, what was logged, and which
// scene or addresses resulted. Answers must be scripted before OpenSelection(), because the
// selector begins fetching on its first frame.
class ServerSelectionTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the local server already has an address to put
  // into the override.
  ServerSelectionTest() {
    The::ResetForTesting();
    // BaseUrl() ends in a slash, so this gives the path "/servers" that Gets() counts.
    Engine::ProjectConfig::OverrideValue("serverSelector", fixture.BaseUrl() + "servers");
    RegisterServerSelectionScene();
    for (const char* login : {"Login", "DebugLogin"})
      platform::SceneManager::RegisterScene(login, [] { platform::GameObject::Create("login scene"); });
  }
  // Overrides and The's state outlive the fixture object. Left in place, they would hand the next
  // test the address of a server that is gone.
  ~ServerSelectionTest() override {
    Engine::ProjectConfig::ClearOverrides();
    The::ResetForTesting();
  }

  // Loads the selection scene; the selector starts fetching on its first frame.
  void OpenSelection() {
    platform::SceneManager::LoadSceneAsync("ServerSelection");
    // A failed ASSERT leaves only this helper, not the calling test, and startTime then keeps its
    // 0.0.
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return platform::SceneManager::GetActiveScene().name == "ServerSelection"; }));
    // Game time is read once the scene is active, as the zero point for measuring the retry waits.
    startTime = platform::Time::timeAsDouble();
  }
  // Counted on the server's side, so a request that was dropped without an answer is included.
  std::size_t Gets() { return fixture.server().RequestsTo("/servers").size(); }
  // Keeps log order and takes only exact matches of the four texts, so unrelated log output can't
  // upset a comparison of the whole sequence.
  std::vector<std::string> SelectorLines() {
    std::vector<std::string> lines;
    for (const auto& text : log.Texts()) {
      for (const char* wanted : {"trying to connect", "retrying connection", "connection error", "default server choose"})
        if (text == wanted) lines.push_back(text);
    }
    return lines;
  }
  // The exact name leaves out other buttons, and a template without the "(Clone)" suffix. The
  // result keeps the order of the object search, which the click test relies on when it takes
  // buttons[1].
  std::vector<platform::Button*> ServerButtons() {
    std::vector<platform::Button*> buttons;
    for (auto* button : platform::Object::FindObjectsOfType<platform::Button>())
      if (button->gameObject()->name() == "ServerButton(Clone)") buttons.push_back(button);
    return buttons;
  }
  // This waits rather than just looks: frames are pumped until the scene is active, and false
  // means that the wait ran out.
  bool SceneIs(const char* name) {
    return LocalServerFixture::PumpUntil(pump, [name] { return platform::SceneManager::GetActiveScene().name == name; });
  }

  testing_support::FramePump pump;
  LocalServerFixture fixture;
  testing_support::LogCapture log;
  double startTime = 0.0;
};

// Tries fall at about 0, 1 and 2 seconds of game time, so the third request can't arrive before
// two full waits have passed.
TEST_F(ServerSelectionTest, TwoNetworkFailuresAreRetriedASecondOfGameTimeApartThenTheListGivesButtons) {
  // Script() answers are used in the order they were added: two drops, then the list for the third
  // try.
  fixture.server().Script("/servers", ScriptedAnswer::CloseWithoutAnswer());
  fixture.server().Script("/servers", ScriptedAnswer::CloseWithoutAnswer());
  fixture.server().Script("/servers", ScriptedAnswer::Json(R"({"servers":[{"name":"Home","ip":"http://a/","webSock":"ws://a"}]})"));
  OpenSelection();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return Gets() >= 3; }));
  double elapsed = platform::Time::timeAsDouble() - startTime;
  // Each frame spent waiting on the loopback answer also moves game time, so only the lower bound is tight;
  // retries two seconds apart would take at least 4 s.
  EXPECT_GE(elapsed, 2.0);
  EXPECT_LT(elapsed, 4.0);
  // The third request has been received at this point, but its answer may still be on the way, so
  // frames go on until the buttons exist.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return !ServerButtons().empty(); }));
  // One line for the first try and one per retry: three tries give 1 + 2 lines, with no closing
  // line because the list arrived.
  EXPECT_EQ(SelectorLines(), (std::vector<std::string>{"trying to connect", "retrying connection", "retrying connection"}));
  for (const auto& request : fixture.server().RequestsTo("/servers")) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_FALSE(request.Header("Cookie")) << "a plain GET";
    EXPECT_FALSE(request.Header("sig"));
  }
}

// Six drops in a row mean five waits of a second between them, then the label instead of another
// wait.
TEST_F(ServerSelectionTest, SixNetworkFailuresShowNoConnectionAndNoSeventhTry) {
  // One ScriptOnly() call covers all the tries, so a seventh would be answered and counted as
  // well.
  fixture.server().ScriptOnly("/servers", ScriptedAnswer::CloseWithoutAnswer());
  OpenSelection();
  // The label is reached through the selector's field, which works while its object is still
  // inactive.
  auto* label = platform::Object::FindObjectOfType<Player::ServerSelector>()->errorLabel.get();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->gameObject()->activeSelf());
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return label->gameObject()->activeSelf(); }));
  EXPECT_EQ(label->text, "no connection");
  EXPECT_EQ(Gets(), 6u);
  EXPECT_EQ(SelectorLines().back(), "connection error");
  // Three seconds is longer than the one-second retry wait, so a further try would have shown up
  // by now.
  pump.StepSeconds(3.0);
  EXPECT_EQ(Gets(), 6u);
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name, "ServerSelection") << "the client stays";
}

// The tries are used up as with dropped connections, but an answer with an error status shows that
// a server is reachable, so start-up goes on to the login.
TEST_F(ServerSelectionTest, AnHttpErrorStatusGoesOnWithTheConfiguredAddresses) {
  fixture.server().ScriptOnly("/servers", ScriptedAnswer::Text("text/plain", "down for maintenance", 503));
  // A copy taken before the scene runs, to show afterwards that the configured address was left as
  // it was.
  const auto lobby = The::config()->lobbyServerAddress;
  OpenSelection();
  ASSERT_TRUE(SceneIs("DebugLogin")) << "the editor's login on the desktop";
  EXPECT_EQ(Gets(), 6u) << "an error status is retried like a network error";
  EXPECT_EQ(SelectorLines().back(), "default server choose");
  EXPECT_EQ(The::config()->lobbyServerAddress, lobby);
}

TEST_F(ServerSelectionTest, AServerGivenOnTheCommandLineIsTheServerAndTheListIsNotAsked) {
  // As --server (or SKARDE_SERVER through scripts/run) sets it; the query is kept out of the log.
  Engine::ProjectConfig::OverrideServerAddresses("http://game.example:9000/lobby/?token=abc", std::nullopt);
  // The constructor's set-up ran before this address was given, so the reset and the scene
  // registrations are repeated with the override in place.
  The::ResetForTesting();
  RegisterServerSelectionScene();
  for (const char* login : {"Login", "DebugLogin"})
    platform::SceneManager::RegisterScene(login, [] { platform::GameObject::Create("login scene"); });
  OpenSelection();
  ASSERT_TRUE(SceneIs("DebugLogin"));
  // The constructor pointed the list address at the local server, so a fetch would be counted
  // here.
  EXPECT_EQ(Gets(), 0u);
  EXPECT_TRUE(log.Contains("ServerSelector: going on with the server given on the command line, "
                           "http://game.example:9000/lobby/"));
  EXPECT_FALSE(log.Contains("token=abc"));
  // The query is left out of the log only; the address in the config keeps it, token included.
  EXPECT_EQ(The::config()->lobbyServerAddress, "http://game.example:9000/lobby/?token=abc");
}

// The server sees exactly the tries the retry rule makes: a try that the server drops after five error
// answers is not sent again by the HTTP client behind the selector's back.
TEST_F(ServerSelectionTest, FiveErrorStatusesThenADroppedConnectionMakeSixTriesAndNoConnection) {
  // These take up tries one to five, which makes the dropped connection the sixth and last.
  for (int i = 0; i < 5; ++i) {
    fixture.server().Script("/servers", ScriptedAnswer::Text("text/plain", "busy", 503));
  }
  fixture.server().Script("/servers", ScriptedAnswer::CloseWithoutAnswer());
  OpenSelection();
  auto* label = platform::Object::FindObjectOfType<Player::ServerSelector>()->errorLabel.get();
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return label->gameObject()->activeSelf(); }));
  // The last try decides the ending: six error statuses lead to the login, but a drop in sixth
  // place shows the label.
  EXPECT_EQ(label->text, "no connection") << "the last try ended without an answer";
  pump.StepSeconds(3.0);
  // A hidden resend of the dropped request would make this seven.
  EXPECT_EQ(Gets(), 6u);
  EXPECT_EQ(SelectorLines(),
            (std::vector<std::string>{"trying to connect", "retrying connection", "retrying connection",
                                      "retrying connection", "retrying connection", "retrying connection",
                                      "connection error"}));
}

TEST_F(ServerSelectionTest, EachServerGetsAButtonInOrderAndAClickTakesItsAddresses) {
  // The escapes put real tabs and new lines into the body, one tab even inside a name, where
  // strict JSON doesn't allow it. They have to be removed before parsing for "Northern" to come
  // out.
  fixture.server().ScriptOnly("/servers", ScriptedAnswer::Json("{\n\t\"servers\": [\n\t\t{\"name\": \"North\tern\", "
                                                               "\"ip\": \"http://north/\", \"webSock\": \"ws://north\"},\n"
                                                               "\t\t{\"name\": \"South\", \"ip\": \"http://south/\", "
                                                               "\"webSock\": \"ws://south/ws\"},\n"
                                                               "\t\t{\"name\": \"NoSocket\", \"ip\": \"http://x/\"},\n"
                                                               "\t\t{\"name\": \"Late\", \"ip\": \"http://y/\", \"webSock\": \"ws://y\"}]}"));
  OpenSelection();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return !ServerButtons().empty(); }));
  auto buttons = ServerButtons();
  // Of four entries the third has no "webSock". Making stops there instead of skipping it, so
  // "Late" gets no button although it is complete.
  ASSERT_EQ(buttons.size(), 2u) << "the entry without a socket address ends the making";
  std::vector<std::string> names;
  for (auto* button : buttons) names.push_back(button->GetComponentInChildren<platform::Text>()->text);
  EXPECT_EQ(names, (std::vector<std::string>{"Northern", "South"})) << "new lines and tabs go, in names too";

  // Invoke() runs the click listeners directly. The addresses are checked before another frame is
  // pumped, so the handler must store them at once; only the scene change may take frames.
  buttons[1]->onClick.Invoke();
  EXPECT_EQ(The::config()->lobbyServerAddress, "http://south/");
  EXPECT_EQ(The::config()->lobbyServerAddressWebSocket, "ws://south/ws");
  EXPECT_TRUE(SceneIs("DebugLogin"));
}

TEST_F(ServerSelectionTest, TheLoadersBarFillsFromItsFirstFramesThroughTheHalfSecondWaitAndTheLoad) {
  fixture.server().ScriptOnly("/servers", ScriptedAnswer::Json(R"({"servers":[]})"));
  platform::SceneManager::RegisterScene("First", [] {
    auto* loader = platform::GameObject::Create("Loader")->AddComponent<Loader>();
    auto* bar = platform::GameObject::Create("Bar")->AddComponent<platform::Slider>();
    platform::Object::DontDestroyOnLoad(bar->gameObject());  // kept so the test can read it afterwards
    loader->progress = bar;
  });
  platform::SceneManager::LoadSceneAsync("First");
  ASSERT_TRUE(SceneIs("First"));
  auto* bar = platform::Object::FindObjectOfType<platform::Slider>();
  std::vector<float> values;
  // Keeps each reported value in order, so the checks below can judge the whole course of the bar
  // and not just its end.
  bar->onValueChanged.AddListener([&](float value) { values.push_back(value); });

  platform::Time::SetTimeScale(0.0f);
  // Four times the half-second wait, stepped with game time at a standstill.
  pump.StepSeconds(2.0);
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name, "First") << "the first wait is game time";
  EXPECT_TRUE(values.empty()) << "while game time stands the bar stands too";
  platform::Time::SetTimeScale(1.0f);
  pump.Step(3);
  ASSERT_FALSE(values.empty()) << "the bar moves in the first frames of the wait";
  EXPECT_GT(bar->value(), 0.02f);
  // The wait fills half the bar in half a second, so the value roughly equals the seconds waited:
  // three frames plus 0.4 s lands between 0.4 and 0.5.
  pump.StepSeconds(0.4);
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name, "First");
  EXPECT_GT(bar->value(), 0.4f) << "the wait fills the first half";
  EXPECT_LT(bar->value(), 0.5f);
  ASSERT_TRUE(SceneIs("ServerSelection"));
  EXPECT_GE(values.back(), 0.75f) << "the load fills the rest";
  EXPECT_LE(values.back(), 1.0f);
  // Strictly greater, so reporting the same value twice in a row would fail too.
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]) << "never back, at " << i;
  // More than 25 changes, most of them within half a second, can't come from a bar that jumps in a
  // few large steps.
  EXPECT_GT(values.size(), 25u) << "it moves on every frame of the wait";
}

TEST_F(ServerSelectionTest, RetryWaitsHoldWhileGameTimeStands) {
  fixture.server().ScriptOnly("/servers", ScriptedAnswer::CloseWithoutAnswer());
  OpenSelection();
  // The first request has arrived here, but its failure may not have reached the selector yet.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return Gets() >= 1 && log.Contains("trying to connect"); }));
  platform::Time::SetTimeScale(0.0f);
  // Real time lets the dropped connection be noticed; the stepped seconds after it would then set
  // off a retry if the wait ignored the time scale.
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(300));
  pump.StepSeconds(3.0);
  EXPECT_EQ(Gets(), 1u);
  platform::Time::SetTimeScale(1.0f);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return Gets() >= 2; }));
}

}  // namespace
