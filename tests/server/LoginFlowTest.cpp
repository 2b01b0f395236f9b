// The login scenes against the local server with fake account services: the answers of the login (a table),
// the platform sign-ins and their texts, registration, the setup gate, the stored login name, and the view
// manager's way back to the developer login on the desktop.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Login.h"
#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/events/EventManager.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/RectTransform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "presentation/views/ViewManager.h"
#include "server/analytics/FirebaseManager.h"
#include "presentation/login/DebugLoginView.h"
#include "presentation/login/LoginView.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/support/FakePhoneServices.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/localserver/WebSocketEndpoint.h"

namespace {

using localserver::ScriptedAnswer;
using platform::RuntimePlatform;
using testing_support::LocalServerFixture;

// Plays whole sign-ins: a test builds a LoginWorld, opens a login scene, completes the fake
// account steps or clicks the form, and reads the result from the view, the settings, the log and
// the server's recorded requests. A sign-in waits for the setup, then sends /rest/authorize; the
// task in its answer sets the player and is followed by the city request, and a login that got
// through starts the keep-alive pings. The client moves on only while frames are pumped, so Until
// waits for something to happen, and Settle gives unwanted requests time to show up.
constexpr const char* kPlayerTask =
    R"({"_t":"TaskModelUpdate","model":{"_t":"PlayerLocalModel","name":"Edith","modelId":{"_t":"PlayerModelId","id":5}}})";

// An empty result leaves the field out, and with it the comma: Answer("") gives an object holding
// just the task, Answer("Ok", false) one holding just the result.
std::string Answer(const std::string& result, bool task = true) {
  std::string json = "{";
  if (!result.empty()) json += R"("result":")" + result + "\"";
  if (task) json += std::string(result.empty() ? "" : ",") + R"("task":)" + kPlayerTask;
  return json + "}";
}

// One client: the local server, the phone fakes, the request host with the task manager's pass, and the
// login scenes as the client registers them.
class LoginWorld {
 public:
  // The members are built before this body runs, so the server and the socket already have the
  // addresses handed to the client here. The process-wide state is reset first, so that one table
  // row does not see the singletons of the row before it.
  explicit LoginWorld(RuntimePlatform kind) {
    Engine::RegisterAllDecoders();
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    platform::PlayerPrefs::SetStore(nullptr);
    // The platform decides which sign-in road the login takes, so it is set before a scene is
    // registered or opened.
    platform::Application::SetPlatform(kind);
    Engine::ProjectConfig::OverrideServerAddresses(fixture.BaseUrl(), socket.Url());
    platform::GameObject* host = platform::GameObject::Create("Server");
    // The host carries the server component and the task manager's pass, both of which are needed
    // across the scene changes the tests make.
    platform::Object::DontDestroyOnLoad(host);
    Server::SetInstance(host->AddComponent<Server>());
    host->AddComponent<TaskManagerUpdater>();
    platform::GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    RegisterLoginScenes();
    auto& server = fixture.server();
    // Defaults for a login that succeeds. A test changes one by scripting the same path again
    // before the client asks for it.
    server.ScriptOnly("/rest/setup", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    server.ScriptOnly("/rest/city/view", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    server.ScriptOnly("/rest/ping", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    server.ScriptOnly("/rest/commander/saveNotificationToken", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    server.ScriptOnly("/rest/authorize", ScriptedAnswer::Json(Answer("Ok")));
    server.ScriptOnly("/rest/register", ScriptedAnswer::Json(R"({"result":"OK"})"));
  }
  // Runs before the members are destroyed, so the server and the phone fakes still exist while the
  // client is reset. The platform is process-wide and goes back to the editor for the tests that
  // follow.
  ~LoginWorld() {
    testing_support::ResetClientState();
    platform::Application::SetPlatform(RuntimePlatform::LinuxEditor);
  }

  // Loads the scene and runs until its view is current.
  template <class V>
  V* Open(const char* scene) {
    platform::SceneManager::LoadSceneAsync(scene);
    // Any current view ends this wait, so Open fits a fresh world; with a view already showing it
    // could return the old one.
    bool ok = Until([] { return The::viewManager().currentView() != nullptr; });
    EXPECT_TRUE(ok) << scene;
    // Null if the scene brought up another type of view.
    return dynamic_cast<V*>(The::viewManager().currentView());
  }
  // Returns false if the condition was not met in the time allowed, so callers check the result.
  bool Until(const std::function<bool()>& done) { return LocalServerFixture::PumpUntil(pump, done); }
  std::size_t Count(const char* path) { return fixture.server().RequestsTo(path).size(); }
  // Satisfied by more requests than asked for; where the exact number matters, the tests compare
  // Count afterwards.
  bool Sent(const char* path, std::size_t count = 1) {
    return Until([&] { return Count(path) >= count; });
  }
  // Runs frames for a while so that nothing further is on its way.
  void Settle() { LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(150)); }

  // A frame lasts 0.05 s of client time, which the bound on the setup gate below builds on.
  testing_support::FramePump pump{0.05};
  LocalServerFixture fixture;
  localserver::WebSocketEndpoint socket;
  testing_support::FakePhoneServices phones;
  testing_support::LogCapture log;
};

// The Android road up to the login request: Google, then Firebase, both succeeding.
Player::LoginView* SignInOnAndroid(LoginWorld& world, const char* pushToken = nullptr) {
  auto* view = world.Open<Player::LoginView>("Login");
  if (pushToken != nullptr) {
    // The push service hands its token over once the manager has brought messaging up.
    EXPECT_TRUE(world.Until([] { return FirebaseManager::GetInstance() && FirebaseManager::GetInstance()->IsInitialized(); }));
    testing_support::FakeMessaging::RaiseToken(pushToken);
    // The manager must hold the token before the sign-in goes on, so that the login finds it
    // there.
    EXPECT_TRUE(world.Until([] { return FirebaseManager::GetInstance()->GetToken().has_value(); }));
  }
  auto& signIn = world.phones.signIn();
  // The scene asks for the Google sign-in by itself, without a click; the fake can answer once
  // that request is there.
  EXPECT_TRUE(world.Until([&] { return !signIn.googleRequests().empty(); }));
  signIn.CompleteGoogle({platform::SignInStatus::Succeeded, "id-token", ""});
  EXPECT_TRUE(world.Until([&] { return !signIn.firebaseRequests().empty(); }));
  // Firebase has to be given the very token that Google returned.
  EXPECT_EQ(signIn.firebaseRequests().at(0).idToken, "id-token");
  // Returns without waiting for the login request, so callers follow up with Sent. The id and mail
  // given here reappear in the login's address and in the view's Email.
  signIn.CompleteFirebase({platform::SignInStatus::Succeeded, "uid-77", "edith@example.org", ""});
  return view;
}

TEST(LoginFlow, TheLoginAnswersOnTheAndroidRoad) {
  // Logging in and running the task are separate columns, because an Ok without a task starts the
  // keep-alive but requests no city. `token` says whether a push token is raised, not whether it
  // is sent.
  struct Case {
    const char* name;
    std::string answer;
    std::optional<std::string> refusal;  // recorded, never shown on this road
    bool logsIn;                         // keep-alive started
    bool runsTask;                       // the task tree and the city update
    bool token;
    const char* logged = nullptr;
    std::string shown = "";  // what the error label says
  };
  // An unknown or missing result logs in just as Ok does. The banned row carries a task on
  // purpose: it must not run. The UnknownPlayer row has a push token to show that a refused login
  // does not send it.
  const Case cases[] = {
      {"Ok", Answer("Ok"), std::nullopt, true, true, true},
      {"Unknown", Answer("Unknown"), std::nullopt, true, true, false},
      {"no result", Answer(""), std::nullopt, true, true, false},
      {"UnknownPlayer", Answer("UnknownPlayer", false), "Unknown player.", false, false, true},
      {"BannedPlayer", Answer("BannedPlayer"), "This player is banned.", false, false, false},
      {"ServerError", Answer("ServerError", false),
       "Server cannot process your request currently, please try again later.", false, false, false},
      {"no task", Answer("Ok", false), std::nullopt, true, false, false, "no task, result Ok"},
      // An answer that cannot be read is no refusal, but the player is told that the login did not get through.
      {"not an answer", "[1, 2]", std::nullopt, false, false, false, "no model for LoginRequest[firebaseAndroid",
       Player::LoginView::kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoginWorld world(RuntimePlatform::Android);
    world.fixture.server().ScriptOnly("/rest/authorize", ScriptedAnswer::Json(c.answer));
    auto* view = SignInOnAndroid(world, c.token ? "push-token-1" : nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(world.Sent("/rest/authorize"));
    auto login = world.fixture.server().RequestsTo("/rest/authorize").at(0);
    EXPECT_EQ(login.target, "/rest/authorize?authType=firebaseAndroid&uniqueId=uid-77");
    // The login goes out without a cookie, while the city request that follows it must carry one.
    EXPECT_FALSE(login.Header("Cookie"));
    EXPECT_EQ(view->Email, "edith@example.org");

    if (c.runsTask) {
      ASSERT_TRUE(world.Sent("/rest/city/view"));
      ASSERT_NE(The::modelManager().currentPlayer(), nullptr);
      EXPECT_EQ(The::modelManager().currentPlayer()->name, "Edith");
      EXPECT_TRUE(world.fixture.server().RequestsTo("/rest/city/view").at(0).Header("Cookie"));
    }
    // Lets late requests arrive before they are counted; without it, a count of 0 could just mean
    // too early.
    world.Settle();
    if (!c.runsTask) {
      EXPECT_EQ(world.Count("/rest/city/view"), 0u);
    }
    bool tokenSent = world.Count("/rest/commander/saveNotificationToken") > 0;
    // Both are needed: a token the manager holds, and a login whose task ran.
    EXPECT_EQ(tokenSent, c.token && c.runsTask);
    if (tokenSent) {
      EXPECT_NE(world.fixture.server().RequestsTo("/rest/commander/saveNotificationToken").at(0).BodyText().find("push-token-1"),
                std::string::npos);
    }
    // The Android road shows the form after a refusal, and no message.
    EXPECT_EQ(view->registerForm->gameObject()->activeSelf(), c.refusal.has_value());
    EXPECT_EQ(view->uiLabelError->text, c.shown);
    if (c.logged) {
      EXPECT_TRUE(world.log.Contains(c.logged)) << c.logged;
    }

    // Moves client time past the point where a running keep-alive pings; without a login the same
    // stretch must bring no ping.
    world.pump.StepSeconds(15.5);
    if (c.logsIn) {
      EXPECT_TRUE(world.Sent("/rest/ping")) << "the keep-alive runs";
    } else {
      world.Settle();
      EXPECT_EQ(world.Count("/rest/ping"), 0u);
    }
  }
}

TEST(LoginFlow, TheSignInOutcomesAndTheirTexts) {
  using platform::SignInStatus;
  // An empty status means that the step is never reached: after a failed Google step there is no
  // Firebase request to complete.
  struct Case {
    RuntimePlatform kind;
    std::optional<SignInStatus> google, firebase;
    bool gameCenterFails;
    const char* shown;
    const char* logged;
  };
  // The last row completes nothing: on LinuxPlayer the message appears as soon as the scene runs.
  const Case cases[] = {
      {RuntimePlatform::Android, SignInStatus::Cancelled, {}, false, "Google sign in canceled", "Google sign authentication canceled"},
      {RuntimePlatform::Android, SignInStatus::Failed, {}, false, "Google sign in failed", "Google sign authentication failed"},
      {RuntimePlatform::Android, SignInStatus::Succeeded, SignInStatus::Cancelled, false, "Google firebase auth canceled",
       "Firebase authentication canceled"},
      {RuntimePlatform::Android, SignInStatus::Succeeded, SignInStatus::Failed, false, "Google firebase auth failed",
       "Firebase authentication failed"},
      {RuntimePlatform::IPhonePlayer, {}, {}, true, "Game center authentication failed", "Game center authentication failed"},
      {RuntimePlatform::LinuxPlayer, {}, {}, false, "Unknown login device!", "Unknown login device!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    LoginWorld world(c.kind);
    auto* view = world.Open<Player::LoginView>("Login");
    ASSERT_NE(view, nullptr);
    auto& signIn = world.phones.signIn();
    if (c.google) {
      ASSERT_TRUE(world.Until([&] { return !signIn.googleRequests().empty(); }));
      // The detail "why" is handed over in each failing step, but the label must equal the fixed
      // text exactly, so it is not shown to the player.
      signIn.CompleteGoogle({*c.google, "token", "why"});
    }
    if (c.firebase) {
      ASSERT_TRUE(world.Until([&] { return !signIn.firebaseRequests().empty(); }));
      signIn.CompleteFirebase({*c.firebase, "", "", "why"});
    }
    if (c.gameCenterFails) {
      ASSERT_TRUE(world.Until([&] { return signIn.gameCenterRequests() > 0; }));
      signIn.CompleteGameCenter({false, "", "", "why"});
    }
    ASSERT_TRUE(world.Until([&] { return view->uiLabelError->text == c.shown; })) << view->uiLabelError->text;
    EXPECT_TRUE(world.log.Contains(c.logged));
    world.Settle();
    // Counted after Settle, so a login sent shortly after the message would still be caught.
    EXPECT_EQ(world.Count("/rest/authorize"), 0u) << "no login";
  }
}

TEST(LoginFlow, TheGameCentreLoginSendsThePlayerIdAndAPlaceholderMail) {
  LoginWorld world(RuntimePlatform::IPhonePlayer);
  auto* view = world.Open<Player::LoginView>("Login");
  auto& signIn = world.phones.signIn();
  ASSERT_TRUE(world.Until([&] { return signIn.gameCenterRequests() > 0; }));
  signIn.CompleteGameCenter({true, "G:1234", "edith", ""});
  ASSERT_TRUE(world.Sent("/rest/authorize"));
  // The colon in the player id is encoded as %3A.
  EXPECT_EQ(world.fixture.server().RequestsTo("/rest/authorize").at(0).target,
            "/rest/authorize?authType=gameCenterIos&uniqueId=G%3A1234");
  // Game Center supplies no mail here, so one is built from the player's name rather than from the
  // id.
  EXPECT_EQ(view->Email, "edith@gamecenter.skarde.invalid");
}

TEST(LoginFlow, TheEditorLoginShowsItsFormAtOnceAndEveryRefusal) {
  LoginWorld world(RuntimePlatform::LinuxEditor);
  // Stored before the scene opens, because the view fills its input field from it on the way up.
  platform::PlayerPrefs::SetString("PlayerLogin", "stored");
  world.fixture.server().ScriptOnly("/rest/authorize", ScriptedAnswer::Json(Answer("UnknownPlayer", false)));
  auto* view = world.Open<Player::DebugLoginView>("DebugLogin");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->uiInputLogin->text(), "stored");
  EXPECT_TRUE(view->registerForm->gameObject()->activeSelf());

  view->uiInputLogin->SetText("Ann & Bo");
  view->uiButtonLogin->onClick.Invoke();
  ASSERT_TRUE(world.Sent("/rest/authorize"));
  // The & in the name becomes %26; sent as it is, it would end uniqueId after "Ann ".
  EXPECT_EQ(world.fixture.server().RequestsTo("/rest/authorize").at(0).target,
            "/rest/authorize?authType=develop&uniqueId=Ann%20%26%20Bo");
  // The click stores the name as typed, not in its encoded form.
  EXPECT_EQ(platform::PlayerPrefs::GetString("PlayerLogin"), "Ann & Bo");
  EXPECT_EQ(view->Email, "Ann & Bo@develop.skarde.invalid");
  ASSERT_TRUE(world.Until([&] { return !view->uiLabelError->text.empty(); }));
  // This login prints the refusal followed by a line break, where the Android road leaves the
  // label empty for the same answer.
  EXPECT_EQ(view->uiLabelError->text, "Unknown player.\n");
}

TEST(LoginFlow, RegistrationResultsAndTheLoginThatFollowsASuccess) {
  struct Case {
    const char* result;
    const char* shown;  // after the registration, or after the login that follows it
  };
  // The OK row expects the text of a login refusal: a successful registration goes straight on to
  // a login, which is scripted to answer UnknownPlayer, so that text proves the login took place.
  const Case cases[] = {
      {"ERROR", "unknown error\n"},
      {"LOGIN_USED", "This login is already taken.\n"},
      {"EMAIL_USED", "This email is already taken.\n"},
      {"SERVER_FULL", "Server cannot process your request currently, please try again later.\n"},
      {"LOGIN_INVALID", "invalid characters.\n"},
      {"OK", "Unknown player.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    LoginWorld world(RuntimePlatform::LinuxEditor);
    world.fixture.server().ScriptOnly("/rest/register", ScriptedAnswer::Json(std::string(R"({"result":")") + c.result + "\"}"));
    world.fixture.server().ScriptOnly("/rest/authorize", ScriptedAnswer::Json(Answer("UnknownPlayer", false)));
    auto* view = world.Open<Player::DebugLoginView>("DebugLogin");
    view->uiInputLogin->SetText("bo=1");
    view->uiButtonRegister->onClick.Invoke();
    ASSERT_TRUE(world.Sent("/rest/register"));
    auto registration = world.fixture.server().RequestsTo("/rest/register").at(0);
    // The one typed name serves as username, unique id and the first part of the mail; its = is
    // sent as %3D and the @ as %40.
    EXPECT_EQ(registration.target,
              "/rest/register?username=bo%3D1&email=bo%3D1%40develop.skarde.invalid&authType=develop&uniqueId=bo%3D1");
    EXPECT_FALSE(registration.Header("Cookie"));
    ASSERT_TRUE(world.Until([&] { return view->uiLabelError->text == c.shown; })) << view->uiLabelError->text;
    // In the OK row the label already shows the login's answer, so its request must have been
    // recorded by now.
    EXPECT_EQ(world.Count("/rest/authorize"), std::string(c.result) == "OK" ? 1u : 0u);
  }
}

TEST(LoginFlow, AClickWhileARegistrationIsOutIsIgnoredButOneBeforeTheGateIsNot) {
  LoginWorld world(RuntimePlatform::LinuxEditor);
  // The delays open two windows. Both early clicks fall before the setup answer, due after 300 ms,
  // and wait at the gate; the third falls in the 400 ms in which the registrations are unanswered.
  ScriptedAnswer slowSetup = ScriptedAnswer::Json(R"({"_t":"TaskOk"})");
  slowSetup.delay = std::chrono::milliseconds(300);
  world.fixture.server().ScriptOnly("/rest/setup", slowSetup);
  ScriptedAnswer slowRegistration = ScriptedAnswer::Json(R"({"result":"LOGIN_USED"})");
  slowRegistration.delay = std::chrono::milliseconds(400);
  world.fixture.server().ScriptOnly("/rest/register", slowRegistration);
  auto* view = world.Open<Player::DebugLoginView>("DebugLogin");
  view->uiInputLogin->SetText("cy");
  // Before the gate opens nothing is out yet: both clicks count.
  view->uiButtonRegister->onClick.Invoke();
  view->uiButtonRegister->onClick.Invoke();
  ASSERT_TRUE(world.Sent("/rest/register", 2));
  view->uiButtonRegister->onClick.Invoke();  // both are still out
  ASSERT_TRUE(world.Until([&] { return !view->uiLabelError->text.empty(); }));
  world.Settle();
  // Still 2 after settling, so the third click was dropped and not merely put off.
  EXPECT_EQ(world.Count("/rest/register"), 2u);
  EXPECT_EQ(view->uiLabelError->text, "This login is already taken.\n");
}

TEST(LoginFlow, ASignInBeforeTheSetupLogsInAtTheFirstGateCheckAfterIt) {
  LoginWorld world(RuntimePlatform::Android);
  ScriptedAnswer slowSetup = ScriptedAnswer::Json(R"({"_t":"TaskOk"})");
  slowSetup.delay = std::chrono::milliseconds(300);
  world.fixture.server().ScriptOnly("/rest/setup", slowSetup);
  // -1 means the event has not come. The checks at the end would fail on it, so a missing event
  // cannot pass as good timing.
  double setupAt = -1.0;
  double loginAt = -1.0;
  // The callback writes to a local by reference, so it is unsubscribed below before this test's
  // variables go.
  auto after = EventManager::OnSetupAfter().Subscribe(nullptr, [&] { setupAt = platform::Time::unscaledTimeAsDouble(); });
  auto start = EventManager::OnHttpRequestStart().Subscribe(nullptr, [&](const std::shared_ptr<AbstractRequest>& request) {
    // Requests of other kinds raise the same event, so the address picks out the login; it has no
    // leading slash on the client's side.
    if (request && request->url().starts_with("rest/authorize")) loginAt = platform::Time::unscaledTimeAsDouble();
  });
  auto* view = SignInOnAndroid(world);
  ASSERT_NE(view, nullptr);
  // The sign-in is complete but the setup is still out, and the view shows that it is waiting.
  EXPECT_TRUE(view->uiLabelConnecting->gameObject()->activeSelf());
  ASSERT_TRUE(world.Sent("/rest/authorize"));
  EventManager::OnSetupAfter().UnSubscribe(nullptr, after);
  EventManager::OnHttpRequestStart().UnSubscribe(nullptr, start);
  EXPECT_FALSE(view->uiLabelConnecting->gameObject()->activeSelf());
  ASSERT_GE(setupAt, 0.0);
  EXPECT_GE(loginAt, setupAt);
  // Allows one gate interval of 0.1 s plus one frame of 0.05 s, so 0.15 s in all; 1e-9 absorbs
  // rounding.
  EXPECT_LE(loginAt - setupAt, 0.1 + world.pump.delta() + 1e-9);
}

TEST(LoginFlow, TheStoredNameFillsTheFormAndARegistrationStoresTheTypedOne) {
  LoginWorld world(RuntimePlatform::Android);
  platform::PlayerPrefs::SetString("PlayerLogin", "Edith");
  world.fixture.server().ScriptOnly("/rest/authorize", ScriptedAnswer::Json(Answer("UnknownPlayer", false)));
  auto* view = world.Open<Player::LoginView>("Login");
  EXPECT_EQ(view->uiInputLogin->text(), "Edith");
  // On this road the form stays hidden until a refusal, unlike the editor's login, which shows it
  // at once.
  EXPECT_FALSE(view->registerForm->gameObject()->activeSelf());
  auto& signIn = world.phones.signIn();
  ASSERT_TRUE(world.Until([&] { return !signIn.googleRequests().empty(); }));
  signIn.CompleteGoogle({platform::SignInStatus::Succeeded, "t", ""});
  ASSERT_TRUE(world.Until([&] { return !signIn.firebaseRequests().empty(); }));
  signIn.CompleteFirebase({platform::SignInStatus::Succeeded, "uid-1", "e@example.org", ""});
  // The refusal has to be through before the answer is changed to Ok below, or the first login
  // could already succeed.
  ASSERT_TRUE(world.Until([&] { return view->registerForm->gameObject()->activeSelf(); }));

  // OK: a login follows; its success leaves the form until the task tree changes the scene.
  world.fixture.server().ScriptOnly("/rest/authorize", ScriptedAnswer::Json(Answer("Ok")));
  view->uiInputLogin->SetText("Edith the Bold");
  view->uiButtonRegister->onClick.Invoke();
  // No frame has run since the click, so the name is stored on the click itself and not on the
  // server's answer.
  EXPECT_EQ(platform::PlayerPrefs::GetString("PlayerLogin"), "Edith the Bold");
  ASSERT_TRUE(world.Sent("/rest/register"));
  // Just the username comes from the form; the mail and the unique id are those of the Firebase
  // sign-in, which the view has kept.
  EXPECT_EQ(world.fixture.server().RequestsTo("/rest/register").at(0).target,
            "/rest/register?username=Edith%20the%20Bold&email=e%40example.org&authType=firebaseAndroid&uniqueId=uid-1");
  // The first was the refused login, the second follows the registration.
  ASSERT_TRUE(world.Sent("/rest/authorize", 2));
  ASSERT_TRUE(world.Sent("/rest/city/view"));
  EXPECT_TRUE(view->registerForm->gameObject()->activeSelf());
  EXPECT_EQ(view->uiLabelError->text, "");
}

TEST(LoginFlow, TheStatusLineNamesTheLocalPlayerAndAReturnToTheLoginOnTheDesktopIsTheEditorsLogin) {
  LoginWorld world(RuntimePlatform::LinuxEditor);
  auto* view = world.Open<Player::DebugLoginView>("DebugLogin");
  // A plain pointer into the first view's scene, so it is not used again once that view is
  // replaced.
  auto* status = view->GetComponent<LoginStatusLine>()->label.get();
  EXPECT_FALSE(status->gameObject()->activeSelf());
  view->uiInputLogin->SetText("Edith");
  view->uiButtonLogin->onClick.Invoke();
  ASSERT_TRUE(world.Until([&] { return status->gameObject()->activeSelf(); }));
  EXPECT_EQ(status->text, "Logged in as Edith");

  // Back to the login, as the city does after failed requests: the same scene; the second login's keep-alive
  // loop takes the place of the first.
  ASSERT_TRUE(The::viewManager().GotoView(ViewKind::Login));
  // This reference turns false when the view is destroyed, which the plain pointer cannot show.
  // Waiting for a current view alone could end at once with the old one.
  platform::Ref<View> first(view);
  ASSERT_TRUE(world.Until([first] { return !first && The::viewManager().currentView() != nullptr; }));
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name, "DebugLogin");
  auto* again = dynamic_cast<Player::DebugLoginView*>(The::viewManager().currentView());
  ASSERT_NE(again, nullptr);
  world.pump.Step();  // the view's start
  EXPECT_EQ(The::modelManager().currentPlayer(), nullptr) << "a new login view forgets the models";
  again->uiButtonLogin->onClick.Invoke();
  ASSERT_TRUE(world.Sent("/rest/authorize", 2));
  // Drops whatever the first login sent, so the pings counted below belong to the time after the
  // second login.
  world.fixture.server().ClearRequests();
  // Long enough for one ping per loop: had the first login's loop kept running, two would be
  // counted.
  world.pump.StepSeconds(15.5);
  ASSERT_TRUE(world.Sent("/rest/ping"));
  world.Settle();
  EXPECT_EQ(world.Count("/rest/ping"), 1u) << "one keep-alive loop for the session";
}

}  // namespace
