// The whole client from its first scene to a held session against the local server's demo world, driven by
// tools/scripts/login.txt: first in process on the frame pump (what the server sees, in order), then the
// built client, headless, with the same script and pictures of the selection and of the logged-in screen.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "city/CityResourceWidgets.h"
#include "city/CityView.h"
#include "content/Login.h"
#include "content/Startup.h"
#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/models/CityModel.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiGeometry.h"
#include "server/net/Server.h"
#include "server/net/TransportSettings.h"
#include "server/requests/RequestSender.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/Picture.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using localserver::RecordedRequest;

const fs::path kSource = testing_support::SourceRoot();

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The screen rectangle of the first active object of the name (its UI rectangle as the ray cast maps it).
platform::Rect ScreenRect(const char* name) {
  platform::GameObject* object = platform::InputScript::FindActive(name);
  return object != nullptr ? e2e_test::ScreenRect(object->GetComponent<platform::RectTransform>()) : platform::Rect();
}

class LoginEndToEnd : public ::testing::Test {
 protected:
  LoginEndToEnd() {
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    platform::PlayerPrefs::SetStore(nullptr);
    world.Load(fixture.server(), kSource / "tools" / "localserver" / "answers");
    // As --config serverSelector=... sets it.
    EXPECT_TRUE(Engine::ProjectConfig::OverrideValue("serverSelector", fixture.BaseUrl() + "servers"));
    loaded = platform::SceneManager::SubscribeSceneLoaded(
        [this](const platform::Scene& scene, platform::LoadSceneMode) { scenes.push_back(scene.name); });
  }
  ~LoginEndToEnd() override {
    platform::SceneManager::UnsubscribeSceneLoaded(loaded);
    testing_support::ResetClientState();
  }

  // Runs the script on the frame pump (the network moving between frames) until it ends or a minute passes.
  platform::InputScript::State RunScript(platform::InputScript& script) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (script.Advance() == platform::InputScript::State::Running && std::chrono::steady_clock::now() < end) {
      pump.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return script.state();
  }
  std::vector<RecordedRequest> Posts() {
    std::vector<RecordedRequest> posts;
    for (auto& request : fixture.server().Requests())
      if (request.method == "POST") posts.push_back(std::move(request));
    return posts;
  }

  testing_support::FramePump pump;
  // Feeds the script's input in each frame's Input phase, on the client's default screen.
  platform::HeadlessBackend backend{platform::BackendOptions{}};
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
  std::vector<std::string> scenes;
  int loaded = 0;
};

TEST_F(LoginEndToEnd, TheLoginScriptReachesAHeldSessionInProcess) {
  std::string error;
  auto script = platform::InputScript::Load(kSource / "tools" / "scripts" / "login.txt", error);
  ASSERT_TRUE(script) << error;

  StartClient();
  platform::SceneManager::LoadSceneAsync("Loader");
  ASSERT_EQ(RunScript(*script), platform::InputScript::State::Done) << script->failure();
  EXPECT_EQ(scenes, (std::vector<std::string>{"Loader", "ServerSelection", "DebugLogin", "City"}));

  // The selection's GET, then setup and the login without a cookie, then the city with it.
  auto requests = fixture.server().Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().method, "GET");
  EXPECT_EQ(requests.front().Path(), "/servers");
  const std::string cookie = "JSESSIONID=" + fixture.server().sessionId();
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return !fixture.server().RequestsTo("/rest/city/view").empty(); }));
  auto posts = Posts();
  ASSERT_GE(posts.size(), 3u);
  EXPECT_EQ(posts[0].Path(), "/rest/setup");
  EXPECT_FALSE(posts[0].Header("Cookie"));
  EXPECT_EQ(posts[1].target, "/rest/authorize?authType=develop&uniqueId=develop");
  EXPECT_FALSE(posts[1].Header("Cookie"));
  EXPECT_EQ(posts[2].Path(), "/rest/city/view");
  EXPECT_EQ(posts[2].Header("Cookie"), cookie);
  EXPECT_TRUE(fixture.server().RequestsTo("/rest/commander/saveNotificationToken").empty()) << "the desktop has no push token";

  // The models of the login and of the binary city answer.
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [] { return The::modelManager().GetFirst<CityModel>() != nullptr; }));
  ASSERT_NE(The::modelManager().currentPlayer(), nullptr);
  EXPECT_EQ(The::modelManager().currentPlayer()->name, "develop");
  EXPECT_EQ(The::modelManager().GetFirst<CityModel>()->name, "Alderbrook");
  ASSERT_TRUE(CityView::IsCurrent()) << "the script ends on the city";
  EXPECT_EQ(CityView::View()->model()->name, "Alderbrook");
  EXPECT_TRUE(testing_support::LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("CloseButton") == nullptr; }))
      << "the script's last click closes the welcome popup";

  // The socket logs in 5 s after it opened, with the session id; pings follow every 15 s with the cookie.
  // Both wait game time: quarter-second frames reach them in a few hundred frames, so a slow build (the
  // sanitizer one, on a loaded machine) does not run out of wall-clock time first.
  pump.SetDelta(0.25);
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return !world.socket().Texts().empty(); },
                                                             std::chrono::seconds(30)));
  EXPECT_EQ(world.socket().Texts().front(), "{\"jsession\":\"" + fixture.server().sessionId() + "\"}");
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(
      pump, [&] { return fixture.server().RequestsTo("/rest/ping").size() >= 2; }, std::chrono::seconds(60)));
  for (const auto& ping : fixture.server().RequestsTo("/rest/ping")) EXPECT_EQ(ping.Header("Cookie"), cookie);
  EXPECT_GE(platform::Time::timeAsDouble(), 30.0);
  EXPECT_FALSE(log.Contains("[error]"));
}

TEST_F(LoginEndToEnd, TheBuiltClientLogsInHeadlessWithTheSameScript) {
  // The built client signs its requests with the shipped settings: the server takes those here.
  localserver::Options options;
  TransportSettings shipped = TransportSettings::FromJson(ReadText(kSource / "assets" / "ProjectConfig.json"));
  options.secrets = {shipped.requestSignaturePrefix, shipped.requestSignatureInfix, shipped.answerSignaturePrefix,
                     shipped.answerSignatureInfix,   shipped.requestAesKey,         shipped.requestAesIv};
  localserver::LocalServer server(options);
  server.Start();
  localserver::DemoWorld demo;
  demo.Load(server, kSource / "tools" / "localserver" / "answers");

  testing_support::TempDir dir;
  std::string script = ReadText(kSource / "tools" / "scripts" / "login.txt");
  const std::string firstWait = "wait-for ServerButton(Clone)\n";
  auto at = script.find(firstWait);
  ASSERT_NE(at, std::string::npos);
  script.insert(at + firstWait.size(), "screenshot " + (dir.path() / "selection.png").string() + "\n");
  const std::string statusWait = "wait-for StatusLine\n";
  at = script.find(statusWait);
  ASSERT_NE(at, std::string::npos);
  script.insert(at + statusWait.size(), "screenshot " + (dir.path() / "login.png").string() + "\n");
  dir.Write("login.txt", script);

  auto result = testing_support::RunProcess(
      testing_support::ClientExecutable(),
      {"--headless", "--settings", (dir.path() / "settings.json").string(), "--input-script",
       (dir.path() / "login.txt").string(), "--config", "serverSelector=" + server.BaseUrl() + "servers",
       "--screenshot", (dir.path() / "last.png").string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(server.RequestsTo("/rest/authorize").at(0).target, "/rest/authorize?authType=develop&uniqueId=develop");

  // Where the label and the status line are: the same scenes laid out in process on the same screen.
  StartClient();
  platform::SceneManager::LoadSceneAsync("ServerSelection");
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("ServerButton Label") != nullptr; }));
  pump.Step();  // laid out at the end of the frame it appeared in
  platform::Rect labelArea = ScreenRect("ServerButton Label");
  platform::SceneManager::LoadSceneAsync("DebugLogin");
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(
      pump, [] { return platform::Object::FindObjectOfType<LoginStatusLine>() != nullptr; }));
  platform::Object::FindObjectOfType<LoginStatusLine>()->label->gameObject()->SetActive(true);
  platform::Rect statusArea = ScreenRect("StatusLine");
  ASSERT_GT(labelArea.width, 0.0f);
  ASSERT_GT(statusArea.width, 0.0f);

  testing_support::Picture picture;
  ASSERT_TRUE(picture.Load(dir.path() / "selection.png"));
  // The button's own colour at the label's corner; the name's letters differ from it.
  auto buttonColour = picture.At(static_cast<int>(labelArea.x) + 2, static_cast<int>(labelArea.y) + 2);
  EXPECT_GT(picture.InkIn(labelArea, buttonColour), 100) << "the server's name on its button";
  ASSERT_TRUE(picture.Load(dir.path() / "login.png"));
  auto background = picture.At(static_cast<int>(statusArea.x) + 2, static_cast<int>(statusArea.y) + 2);
  EXPECT_GT(picture.InkIn(statusArea, background), 100) << "the status line naming the player";
  // The script ends on the plain city, the camera over the castle.
  ASSERT_TRUE(picture.Load(dir.path() / "last.png"));
  EXPECT_TRUE(testing_support::Picture::Near(picture.At(640, 360), platform::Color(0.72f, 0.2f, 0.16f, 1.0f), 0.08f))
      << "the castle under the screen centre";
}

}  // namespace

TEST_F(LoginEndToEnd, TheCityScreensCountersShowAlderbrooksResourcesAndTickWithItsIncome) {
  std::string error;
  auto script = platform::InputScript::Load(kSource / "tools" / "scripts" / "login.txt", error);
  ASSERT_TRUE(script) << error;
  StartClient();
  platform::SceneManager::LoadSceneAsync("Loader");
  ASSERT_EQ(RunScript(*script), platform::InputScript::State::Done) << script->failure();

  auto shown = [](const char* counter) -> std::string {
    platform::GameObject* object = platform::InputScript::FindActive(counter);
    UICityResource* resource = object != nullptr ? object->GetComponent<UICityResource>() : nullptr;
    return resource != nullptr && resource->_textCurrent ? resource->_textCurrent->text : "<none>";
  };
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return shown("Resource FOOD") != "0"; }));
  EXPECT_EQ(shown("Resource GOLD"), AppService::GetShortNumber(1250)) << "the player's gold";
  const int wood = std::stoi(shown("Resource WOOD"));
  EXPECT_GE(wood, 140);
  // Wood comes at 3600 an hour: one a second.
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(
      pump, [&] { return std::stoi(shown("Resource WOOD")) >= wood + 2; }, std::chrono::seconds(30)));
  EXPECT_LE(std::stoi(shown("Resource WOOD")), 500) << "capped by the storage";
  EXPECT_FALSE(log.Contains("[error]"));
}
