// The client as a player runs it, headless against the local server's demo world: the login script, then a
// wait for the welcome popup the city answer opens, ends with the popup and its translated title and
// message on the picture; its yes button's click brings the answer that closes it and opens an upgrade.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/math/Rect.h"
#include "server/net/TransportSettings.h"
#include "tests/support/Picture.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

std::filesystem::path Root() { return testing_support::SourceRoot(); }

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class WelcomePopupRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(testing_support::ClientExecutable()));
    // The client's own transport settings, so both sides sign alike.
    TransportSettings shared = TransportSettings::FromJson(Read(Root() / "assets" / "ProjectConfig.json"));
    localserver::Options options;
    options.secrets = {shared.requestSignaturePrefix, shared.requestSignatureInfix, shared.answerSignaturePrefix,
                       shared.answerSignatureInfix,   shared.requestAesKey,         shared.requestAesIv};
    server = std::make_unique<localserver::LocalServer>(options);
    server->Start();
    ASSERT_GT(world.Load(*server, Root() / "tools" / "localserver" / "answers"), 0);
  }
  void TearDown() override { server->Stop(); }

  testing_support::ProcessResult Run(const std::string& extraLines, const std::string& picture) {
    // The login script up to the welcome popup over the city (it goes on to close it).
    std::string login = Read(Root() / "tools" / "scripts" / "login.txt");
    const std::string shown = "wait-for CloseButton\n";
    login = login.substr(0, login.find(shown) + shown.size());
    dir.Write("script.txt", login + extraLines);
    return testing_support::RunProcess(
        testing_support::ClientExecutable(),
        {"--headless", "--size", "720x1280", "--settings", (dir / "settings.json").string(), "--assets",
         (Root() / "assets").string(), "--config", "serverSelector=" + server->BaseUrl() + "servers",
         "--input-script", (dir / "script.txt").string(), "--screenshot", (dir / picture).string()});
  }

  std::unique_ptr<localserver::LocalServer> server;
  localserver::DemoWorld world;
  testing_support::TempDir dir;
};

TEST_F(WelcomePopupRun, TheLoginEndsWithTheWelcomeOnThePictureAndItsYesOpensTheUpgrade) {
  const platform::Color panel(0.2f, 0.17f, 0.13f, 1.0f);
  auto shown = Run("wait-for POPUP_MESSAGE(Clone)\nwait 0.6\n", "welcome.png");
  ASSERT_EQ(shown.exitCode, 0) << shown.output;
  EXPECT_NE(shown.output.find("POPUP_MESSAGE.show"), std::string::npos);
  testing_support::Picture picture;
  ASSERT_TRUE(picture.Load(dir / "welcome.png"));
  // The screens are laid out for 1280 units across: on the phone's 720 pixels the popup is drawn at 720/1280 of
  // its size, about the screen's centre.
  EXPECT_TRUE(testing_support::Picture::Near(picture.At(214, 533), panel)) << "the panel at its resting place";
  // The translated title and message: letters in the title's strip and in the message's area.
  EXPECT_GT(picture.InkIn(platform::Rect(225.0f, 533.0f, 270.0f, 29.0f), panel), 20) << "the title";
  EXPECT_GT(picture.InkIn(platform::Rect(225.0f, 571.0f, 270.0f, 93.0f), panel), 20) << "the message";

  // The yes closes the welcome and opens the town hall's upgrade in its place.
  auto closed = Run("wait-for POPUP_MESSAGE(Clone)\nwait 0.6\nclick buttonYes\nwait-for POPUP_BUILDING_UPGRADE(Clone)\nwait 1\n",
                    "closed.png");
  ASSERT_EQ(closed.exitCode, 0) << closed.output;
  EXPECT_NE(closed.output.find("POPUP_BUILDING_UPGRADE.show"), std::string::npos) << closed.output;
  testing_support::Picture after;
  ASSERT_TRUE(after.Load(dir / "closed.png"));
  EXPECT_TRUE(testing_support::Picture::Near(after.At(214, 533), panel)) << "the upgrade's panel at rest";
  int clicks = 0, reports = 0;
  for (const auto& request : server->Requests()) {
    clicks += request.Path() == "/rest/ui/buttonClick";
    reports += request.Path() == "/rest/ui/popupClosed";
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(reports, 1);
}

}  // namespace
