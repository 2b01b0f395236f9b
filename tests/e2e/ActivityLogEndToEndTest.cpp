// The client logged in through tools/scripts/login.txt against the demo world, drawn offscreen: the city's
// activity log lists Alderbrook's constructions, terraforming, craft orders and armies, with the counts on
// its tabs, and a click on a tab shows that tab's rows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/models/CampaignModel.h"
#include "data/core/AppService.h"
#include "platform/backend/Backend.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputScript.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/popups/PopupManager.h"
#include "social/ActivityContainers.h"
#include "social/ActivityLogElements.h"
#include "social/UIActivityLog.h"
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

class ActivityLogEndToEnd : public ::testing::Test {
 protected:
  ActivityLogEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    std::string error;
    backend = e2e_test::OffscreenBackend(error);
    backendError = error;
  }
  ~ActivityLogEndToEnd() override {
    backend.reset();
    testing_support::ResetClientState();
  }

  UIActivityLogTabButton* Tab(const char* name) const {
    platform::GameObject* object = platform::InputScript::FindActive(name);
    return object != nullptr ? object->GetComponent<UIActivityLogTabButton>() : nullptr;
  }
  static int Badge(UIActivityLogTabButton* tab) {
    return tab->_count->activeSelf() ? std::stoi(tab->_textCount->text) : 0;
  }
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

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  std::string backendError;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
  testing_support::TempDir dir;
};

TEST_F(ActivityLogEndToEnd, TheCityLogListsAlderbrooksActivities) {
  if (!backend) GTEST_SKIP() << "no offscreen backend: " << backendError;
  e2e_test::PlayLoginScript(pump, kSource);
  if (HasFatalFailure()) return;
  if (PopupManager* popups = AppService::PopupManager()) popups->CloseAll();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return UIActivityLog::Exists(); }));
  pump.Step(30);

  UIActivityLogTabButton* construction = Tab("TabConstruction");
  ASSERT_NE(construction, nullptr);
  // The farm under construction, the barracks' upgrade and two terraform processes.
  EXPECT_EQ(Badge(construction), 4);
  EXPECT_EQ(Badge(Tab("TabCrafting")), 1) << "one row per building, for its first order";
  EXPECT_GT(Badge(Tab("TabArmies")), 0);
  EXPECT_EQ(Badge(Tab("TabTerraforming")), 2) << "the player's world terraform cells";

  // The log waits closed past the right edge; its handle brings it out.
  platform::GameObject* handle = platform::InputScript::FindActive("ActivityLogHandle");
  ASSERT_NE(handle, nullptr);
  handle->GetComponent<platform::Button>()->onClick.Invoke();
  platform::PointerEventData click;
  construction->OnPointerClick(click);
  pump.Step(30);
  pump.Step(3);
  const std::vector<std::string> drawn = DrawnTexts();
  EXPECT_TRUE(AnyContains(drawn, "LVL 2"));
  EXPECT_TRUE(AnyContains(drawn, "Terraforming"));
  backend->RequestScreenshot((dir.path() / "activity-log.png").string());
  pump.Step();
  testing_support::Picture picture;
  ASSERT_TRUE(picture.Load(dir.path() / "activity-log.png"));
  // The panel is drawn over the city at the right edge.
  EXPECT_GT(picture.InkIn(platform::Rect(1000, 200, 260, 300), platform::Color(0, 0, 0, 1), 0.02f), 100);
  EXPECT_FALSE(log.Contains("[error]"));
}

// The demo's three campaigns (two of the player's, one incoming) on the campaigns tab; a click on the one in
// battle asks to enter it, a click on the one still marching cancels it and its row goes with the campaign.
TEST_F(ActivityLogEndToEnd, TheCampaignRowsReachTheServer) {
  if (!backend) GTEST_SKIP() << "no offscreen backend: " << backendError;
  e2e_test::PlayLoginScript(pump, kSource);
  if (HasFatalFailure()) return;
  if (PopupManager* popups = AppService::PopupManager()) popups->CloseAll();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return UIActivityLog::Exists(); }));
  pump.Step(30);

  UIActivityLogTabButton* campaigns = Tab("TabCampaigns");
  ASSERT_NE(campaigns, nullptr);
  EXPECT_EQ(Badge(campaigns), 3);
  platform::PointerEventData click;
  campaigns->OnPointerClick(click);
  pump.Step(3);
  auto rows = [] {
    return UIActivityLog::Singleton()->gameObject()->GetComponentsInChildren<ActivityCampaignRendererCombat>(true);
  };
  ASSERT_EQ(rows().size(), 3u);
  // The player's campaigns above the incoming ones, not drawn over each other.
  platform::GameObject* ownBlock = platform::InputScript::FindActive("ActivityCampaignsOwn");
  platform::GameObject* incomingBlock = platform::InputScript::FindActive("ActivityCampaignsEnemy");
  ASSERT_NE(ownBlock, nullptr);
  ASSERT_NE(incomingBlock, nullptr);
  EXPECT_LT(incomingBlock->GetComponent<platform::Image>()->rectTransform()->anchoredPosition().y,
            ownBlock->GetComponent<platform::Image>()->rectTransform()->anchoredPosition().y - 100.0f);
  auto find = [&](CampaignState state) -> ActivityCampaignRendererCombat* {
    for (auto* row : rows())
      if (row->campaign != nullptr && row->campaign->attitude == AttitudeKind::Owner && row->campaign->state == state)
        return row;
    return nullptr;
  };
  auto sent = [&](const std::string& target) {
    for (const auto& request : fixture.server().Requests())
      if (request.target == target) return true;
    return false;
  };

  ActivityCampaignRendererCombat* battle = find(CampaignState::PROCESS);
  ASSERT_NE(battle, nullptr);
  EXPECT_TRUE(battle->gameObject()->activeInHierarchy());
  battle->OnPointerClick(click);
  EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return sent("/rest/campaign/click"); }));

  ActivityCampaignRendererCombat* marching = find(CampaignState::MOVE_TO);
  ASSERT_NE(marching, nullptr);
  marching->OnPointerClick(click);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return sent("/rest/campaign/cancel"); }));
  EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return rows().size() == 2u; }))
      << "the cancelled campaign's row goes";
  EXPECT_EQ(Badge(campaigns), 2);
  EXPECT_EQ(find(CampaignState::MOVE_TO), nullptr);
  EXPECT_FALSE(log.Contains("[error]"));
}

}  // namespace
