// The client logged in through tools/scripts/login.txt against the demo world, drawn offscreen: the city's
// chat panel shows the world chat, lines and reports pushed over the web socket reach it, another player's
// markup is drawn as typed, a sent line comes back with the answer, and the tactics tab shows the figures.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "data/core/AppService.h"
#include "platform/backend/Backend.h"
#include "platform/input/InputScript.h"
#include "platform/render/DrawList.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "presentation/popups/PopupManager.h"
#include "social/ChatContainer.h"
#include "social/CombatPanel.h"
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

namespace fs = std::filesystem;
using testing_support::LocalServerFixture;

const fs::path kSource = testing_support::SourceRoot();

class ChatEndToEnd : public ::testing::Test {
 protected:
  ChatEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    std::string error;
    backend = e2e_test::OffscreenBackend(error);
    backendError = error;
  }
  ~ChatEndToEnd() override {
    backend.reset();
    testing_support::ResetClientState();
  }

  void Push(const std::string& name) {
    for (const auto& push : world.pushes()) {
      if (push.name != name) continue;
      ASSERT_TRUE(world.socket().PushBinary(push.bytes)) << name;
      return;
    }
    FAIL() << "no push " << name;
  }
  int LineCount() const { return window->uiChat->_scrollContent->childCount(); }
  // Every label text of the frame's draw list.
  std::vector<std::string> DrawnTexts() {
    pump.Step();
    std::vector<std::string> texts;
    for (const auto& command : backend->drawList().commands)
      if (command.kind == platform::DrawCommand::Kind::Text) texts.push_back(command.text);
    return texts;
  }
  static bool AnyContains(const std::vector<std::string>& texts, const std::string& fragment) {
    for (const auto& text : texts)
      if (text.find(fragment) != std::string::npos) return true;
    return false;
  }
  testing_support::Picture Shoot(const std::string& name) {
    backend->RequestScreenshot((dir.path() / name).string());
    pump.Step();
    testing_support::Picture picture;
    EXPECT_TRUE(picture.Load(dir.path() / name)) << name;
    return picture;
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  std::string backendError;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  ChatContainer* window = nullptr;
};

TEST_F(ChatEndToEnd, PushedLinesReachTheWindowAndTypedMarkupIsDrawnAsTyped) {
  if (!backend) GTEST_SKIP() << "no offscreen backend: " << backendError;
  e2e_test::PlayLoginScript(pump, kSource);
  if (HasFatalFailure()) return;
  if (PopupManager* popups = AppService::PopupManager()) popups->CloseAll();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] {
    window = ChatContainer::Exists() ? ChatContainer::Singleton() : nullptr;
    return window != nullptr && window->SelectedChatId() == 1 && LineCount() == 3;
  }));
  // The chat starts closed past the left edge; a click on its handle brings it out.
  platform::GameObject* handle = platform::InputScript::FindActive("ChatResizeHandle");
  ASSERT_NE(handle, nullptr);
  handle->GetComponent<platform::Button>()->onClick.Invoke();
  pump.Step(30);
  EXPECT_TRUE(AnyContains(DrawnTexts(), "Welcome to the realm of Skarde!"));

  // After the socket's login frame, the pushed lines and reports, by hand.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return !world.socket().Texts().empty(); },
                                            std::chrono::seconds(30)));
  Push("4-chat-lines.json");
  Push("5-combat-stats.json");
  Push("7-chat-reports.json");
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return LineCount() == 6; }));
  const std::vector<std::string> drawn = DrawnTexts();
  EXPECT_TRUE(AnyContains(drawn, "<color=#FF0000FF>[TARGET]</color>")) << drawn.size();
  EXPECT_TRUE(AnyContains(drawn, "<size=60>gold</size>"));
  EXPECT_TRUE(AnyContains(drawn, "Eira demolished a building"));
  EXPECT_FALSE(AnyContains(drawn, "\xE2\x80\x8B"));

  // A sent line shows once the server's answer files it.
  window->uiChat->_input->SetText("  Well met, <b>Eira</b>!  ");
  window->uiChat->_buttonSubmit->onClick.Invoke();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return LineCount() == 7; }));
  EXPECT_TRUE(AnyContains(DrawnTexts(), "You: Well met, <b>Eira</b>!"));
  EXPECT_TRUE(window->uiChat->_buttonSubmit->IsInteractable());
  pump.Step(5);
  testing_support::Picture worldChat = Shoot("chat-world.png");
  // The panel is drawn over the city on the left.
  EXPECT_GT(worldChat.InkIn(platform::Rect(10, 100, 500, 250), platform::Color(0, 0, 0, 1), 0.02f), 100);

  // The tactics tab: the panel with both commanders' blocks and the combat report.
  platform::GameObject* tab = platform::InputScript::FindActive("ChatTab2");
  ASSERT_NE(tab, nullptr);
  tab->GetComponent<platform::Button>()->onClick.Invoke();
  pump.Step(3);
  EXPECT_EQ(window->SelectedChatId(), 2);
  ASSERT_TRUE(window->uiCombatPanelContainer->gameObject()->activeInHierarchy());
  EXPECT_EQ(window->uiCombatPanelContainer->panels.size(), 2u);
  const std::vector<std::string> tactics = DrawnTexts();
  EXPECT_TRUE(AnyContains(tactics, "Raiders"));
  EXPECT_TRUE(AnyContains(tactics, "First Guard"));
  EXPECT_TRUE(AnyContains(tactics, "12.5"));
  Shoot("chat-tactics.png");

  // The commander who leaves loses the block.
  Push("10-chat-leave.json");
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return window->uiCombatPanelContainer->panels.size() == 1; }));
  EXPECT_FALSE(log.Contains("[error]"));
}

}  // namespace
