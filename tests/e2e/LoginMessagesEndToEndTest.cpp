// What the login screen tells the player on the way, drawn offscreen: the return from the city after the
// server went away ("Connection to the server was lost."), a login attempt under way, a login that got no
// answer, and one whose answer could not be read; the button stays usable after each, and the log names the
// address (without its query) and where an answer went wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "city/CityView.h"
#include "foundation/core/The.h"
#include "platform/backend/Backend.h"
#include "content/Startup.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputScript.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/login/DebugLoginView.h"
#include "presentation/views/ViewManager.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Picture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDir.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

using localserver::RecordedRequest;
using localserver::ScriptedAnswer;
using Player::LoginView;
using testing_support::LocalServerFixture;

const std::filesystem::path kSource = testing_support::SourceRoot();

// The cast gives null while another kind of view, or none, is current, so tests can poll this
// until the login screen is up.
Player::DebugLoginView* LoginScreen() {
  return dynamic_cast<Player::DebugLoginView*>(The::viewManager().currentView());
}

// A label under a hidden parent counts as not shown, even if its own object is switched on; so
// does a null label.
bool Shown(const platform::Text* label) { return label != nullptr && label->gameObject()->activeInHierarchy(); }

class LoginMessagesEndToEnd : public ::testing::Test {
 protected:
  LoginMessagesEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    // The result may be null, with the reason left in backendError; each test checks this first
    // and skips itself.
    backend = e2e_test::OffscreenBackend(backendError);
  }
  ~LoginMessagesEndToEnd() override {
    // The backend goes before the client state is reset; left to member destruction, it would
    // outlive that state.
    backend.reset();
    testing_support::ResetClientState();
  }

  // The request alone writes nothing: the frame stepped after it produces the file. Each picture
  // therefore moves the client on by one frame.
  testing_support::Picture Shoot(const std::string& name) {
    backend->RequestScreenshot((dir.path() / name).string());
    pump.Step();
    testing_support::Picture picture;
    EXPECT_TRUE(picture.Load(dir.path() / name)) << name;
    return picture;
  }
  // The pixels of the label's rectangle that differ from its corner: its text's ink.
  static int InkOf(const testing_support::Picture& picture, const platform::Text* label) {
    platform::Rect area = e2e_test::ScreenRect(label->gameObject()->GetComponent<platform::RectTransform>());
    // One pixel inside the corner stands for the background: an area starting at (10.6, 20.2) is
    // sampled at (11, 21). This holds only while no letter covers that pixel.
    return picture.InkIn(area, picture.At(static_cast<int>(area.x) + 1, static_cast<int>(area.y) + 1));
  }
  bool Logged(const std::string& fragment) const { return log.Contains(fragment); }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  std::string backendError;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
  testing_support::TempDir dir;
};

TEST_F(LoginMessagesEndToEnd, AServerThatWentAwayIsToldAndALoginWithoutAnswerSaysSoAndCanBeTriedAgain) {
  if (!backend) GTEST_SKIP() << "no offscreen backend: " << backendError;
  e2e_test::PlayLoginScript(pump, kSource);
  // An ASSERT inside the helper returns from the helper alone, so the test has to stop itself.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return CityView::IsCurrent(); }));

  // The server stops while the city is shown: the failed keep-alives send the player back to the login.
  pump.SetDelta(0.25);
  fixture.server().Stop();
  // Listening ends before the open connection is dropped, so a reconnect finds nothing to reach.
  world.socket().StopListening();
  world.socket().DropNewest();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return LoginScreen() != nullptr; }, std::chrono::seconds(60)));
  pump.Step(3);
  Player::DebugLoginView* view = LoginScreen();
  ASSERT_NE(view, nullptr);
  // These raw pointers are used through both rounds below, which relies on a failed login leaving
  // the same view in place.
  platform::Text* error = view->uiLabelError.get();
  platform::Text* attempt = view->uiLabelAttempt.get();
  ASSERT_NE(error, nullptr);
  ASSERT_NE(attempt, nullptr);
  EXPECT_EQ(error->text, LoginView::kConnectionLost);
  EXPECT_FALSE(Shown(attempt));
  testing_support::Picture lost = Shoot("connection-lost.png");
  EXPECT_GT(InkOf(lost, error), 100) << "the reason is drawn";

  // "Log in" while the server is away: the attempt is told at once, then how it ended.
  log.Clear();
  // The second round shows that a failed attempt can be repeated. The click empties the error
  // text, so the wait for kNoAnswer cannot be met by the first round's message.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(view->uiButtonLogin->IsInteractable());
    view->uiButtonLogin->onClick.Invoke();
    // No frame is pumped between the click and these checks: the click handler itself must show
    // the attempt and clear the old error.
    EXPECT_TRUE(Shown(attempt));
    EXPECT_EQ(attempt->text, LoginView::kLoggingIn);
    EXPECT_EQ(error->text, "");
    if (round == 0) {
      testing_support::Picture trying = Shoot("logging-in.png");
      EXPECT_GT(InkOf(trying, attempt), 100) << "the attempt is drawn";
    }
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return error->text == LoginView::kNoAnswer; }));
    EXPECT_FALSE(Shown(attempt));
    EXPECT_TRUE(view->uiButtonLogin->IsInteractable()) << "the button stays usable";
  }
  testing_support::Picture failed = Shoot("no-answer.png");
  EXPECT_GT(InkOf(failed, error), 100);
  // The colon directly after the path shows that the query was left out of the address.
  EXPECT_TRUE(Logged("no answer from " + fixture.BaseUrl() + "rest/authorize: "));
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("uniqueId="), std::string::npos) << line;
}

TEST_F(LoginMessagesEndToEnd, ALoginAnswerThatCannotBeReadIsToldAndLoggedWithWhereItWentWrong) {
  if (!backend) GTEST_SKIP() << "no offscreen backend: " << backendError;
  struct Case {
    ScriptedAnswer answer;
    std::string logged;  // after the address
  };
  const std::vector<Case> cases = {
      {ScriptedAnswer::Json(R"({"result":"Ok","task":{"_t":"TaskSeq)"), "rest/authorize: "},
      {ScriptedAnswer::Json("{\n\"result\": \"Ok\",\n\"task\" {}\n}"), "(line 3)"},
      {ScriptedAnswer::Text("text/html", "<html>Bad gateway</html>", 502), "expecting \"{\" at position 0"},
      {ScriptedAnswer::Text("text/plain", "busy", 503), "unsupported format text/plain"},
  };
  // The handler captures by value, so the shared index lets the loop below choose the answer for
  // each attempt. The clamp keeps an index past the end on the last case.
  auto next = std::make_shared<std::size_t>(0);
  fixture.server().Respond("/rest/authorize", [cases, next](const RecordedRequest&) {
    return cases[std::min(*next, cases.size() - 1)].answer;
  });
  StartClient();
  platform::SceneManager::LoadSceneAsync("Loader");
  std::string error;
  // The script stops at the login button without clicking it, since the loop makes every attempt
  // itself.
  auto script = platform::InputScript::Parse(
      "wait-for ServerButton(Clone)\nclick ServerButton(Clone)\nwait-for LoginButton\nwait 0.5\n", error);
  ASSERT_TRUE(script) << error;
  // The condition also drives the script, advancing it on each check. It ends on failure as well
  // as success, so the state is asserted afterwards.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [&] { return script->Advance() != platform::InputScript::State::Running; }, std::chrono::seconds(60)));
  ASSERT_EQ(script->state(), platform::InputScript::State::Done) << script->failure();
  Player::DebugLoginView* view = LoginScreen();
  ASSERT_NE(view, nullptr);

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].logged);
    *next = i;
    // Every case looks for the same address, so lines kept from an earlier one would satisfy the
    // check.
    log.Clear();
    ASSERT_TRUE(view->uiButtonLogin->IsInteractable());
    view->uiButtonLogin->onClick.Invoke();
    // All cases end in the same message; the wait is meaningful only because a click clears the
    // previous one.
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return view->uiLabelError->text == LoginView::kUnreadable; }));
    EXPECT_FALSE(Shown(view->uiLabelAttempt.get()));
    EXPECT_TRUE(Logged(fixture.BaseUrl() + "rest/authorize")) << "the address is named";
    EXPECT_TRUE(Logged(cases[i].logged));
    if (i == 0) {
      testing_support::Picture picture = Shoot("unreadable.png");
      EXPECT_GT(InkOf(picture, view->uiLabelError.get()), 100);
    }
  }
  // The loop checks the button before each click, which leaves the state after the last case to be
  // checked here.
  EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return view->uiButtonLogin->IsInteractable(); }));
}

}  // namespace
