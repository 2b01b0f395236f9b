// The client logged in through tools/scripts/login.txt against the demo world, drawn offscreen, with the
// demo's combat pushes handed over by hand: the mover walks its steps and its emblem goes with it, raiders
// arriving on the guards' cell take the enemy's place beside them, their losses show in the kill feed, and
// once they are killed the guards stand at the cell's centre again.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <thread>

#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "city/CityView.h"
#include "content/Startup.h"
#include "data/core/AppService.h"
#include "presentation/popups/PopupManager.h"
#include "data/config/ProjectConfig.h"
#include "data/models/ModelManager.h"
#include "foundation/core/The.h"
#include "platform/backend/Backend.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UiGeometry.h"
#include "presentation/widgets/UI_Text.h"
#include "server/requests/RequestSender.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"
#include "tests/e2e/CityCombatEndToEnd.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

using testing_support::LocalServerFixture;

using e2e_test::ScreenRect;

bool Inside(const platform::Rect& area, const platform::Vector3& point) {
  return point.x >= area.x && point.x <= area.x + area.width && point.y >= area.y && point.y <= area.y + area.height;
}

class ArmiesFollowThePushes : public e2e_test::CityCombatEndToEnd {
 protected:
  void Settle() {
    for (int frame = 0; frame < 600; ++frame) {
      bool moving = false;
      for (const auto& [key, ref] : combat->entities()) moving = moving || (ref.get() != nullptr && ref->IsRendererMoving());
      if (!moving) return;
      pump.Step();
    }
  }
  static platform::Vector3 Offset(AbstractCombatEntity* view) {
    return view->rendererTransform()->position() - view->CurrentCell()->worldPosition();
  }
};

TEST_F(ArmiesFollowThePushes, TheArmiesWalkMeetFightAndPart) {
  if (!backend) GTEST_SKIP() << "no offscreen backend: " << backendError;
  EnterCity();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return View(103) != nullptr; })) << [&] {
    std::string lines;
    for (const auto& line : log.Texts()) lines += line + "\n";
    return lines + std::to_string(combat->entities().size());
  }();
  CityGrid* grid = CityView::View()->cityGrid();
  // The popups the script leaves open out of the way, and the camera over the armies.
  ClearTheViewOver(grid, 3, 3);

  // The mover's first step: it walks to (2, 1) and its emblem goes with it.
  AbstractCombatEntity* mover = View(103);
  Push("3-mover-step.json");
  EXPECT_EQ(mover->currentLocation(), grid->GetCell(2, 1));
  Settle();
  const platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  auto* emblemRect = dynamic_cast<platform::RectTransform*>(mover->emblem->transform());
  auto banner = [&](int x, int y) {
    return camera->WorldToScreenPoint(grid->GetCell(x, y)->worldPosition() + platform::Vector3(0.0f, 0.8f, 0.0f));
  };
  testing_support::Picture walked = Shoot("walked.png");
  const platform::Rect emblemArea = ScreenRect(emblemRect);
  ASSERT_GT(emblemArea.width, 0.0f);
  EXPECT_LT(std::abs(emblemArea.x + emblemArea.width / 2 - banner(2, 1).x), emblemArea.width / 4);
  EXPECT_FALSE(Inside(emblemArea, banner(1, 1)));
  // The emblem is drawn over the cell the mover walked to, not over the one it left.
  const platform::Color ground = walked.At(static_cast<int>(emblemArea.x) - 2, static_cast<int>(emblemArea.y) - 2);
  EXPECT_GT(walked.InkIn(emblemArea, ground, 0.1f), static_cast<int>(emblemArea.width * emblemArea.height / 3));
  const float centre = emblemArea.x + emblemArea.width / 2;
  EXPECT_LT(std::abs(centre - banner(2, 1).x), std::abs(centre - banner(1, 1).x) / 4);

  // Raiders arrive on the guards' cell: the guards step to the own place, the raiders to the enemy's.
  Push("5-raiders-arrive.json");
  Settle();
  AbstractCombatEntity* guard = View(101);
  AbstractCombatEntity* raiders = View(202);
  ASSERT_NE(guard, nullptr);
  ASSERT_NE(raiders, nullptr);
  EXPECT_EQ(guard->currentLocation(), grid->GetCell(2, 5));
  EXPECT_EQ(raiders->currentLocation(), grid->GetCell(2, 5));
  EXPECT_NEAR(Offset(guard).x, -0.2298f, 1e-3f);
  EXPECT_NEAR(Offset(guard).z, -0.2298f, 1e-3f);
  EXPECT_NEAR(Offset(raiders).x, 0.2298f, 1e-3f);
  EXPECT_NEAR(Offset(raiders).z, 0.2298f, 1e-3f);

  // Their losses: "-3" in the enemy's red over the cell.
  Push("6-mover-step.json");
  Push("7-units-killed.json");
  KillFeedRenderer* popup = nullptr;
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] {
    popup = CityView::View()->uiKillFeed->gameObject()->GetComponentInChildren<KillFeedRenderer>();
    return popup != nullptr;
  }));
  EXPECT_EQ(popup->_amountText->_text, "-3");
  const platform::Rect feedArea = ScreenRect(dynamic_cast<platform::RectTransform*>(popup->transform()));
  testing_support::Picture feed = Shoot("killfeed.png");
  int red = 0;
  for (int y = static_cast<int>(feedArea.y); y < static_cast<int>(feedArea.y + feedArea.height); ++y) {
    for (int x = static_cast<int>(feedArea.x); x < static_cast<int>(feedArea.x + feedArea.width); ++x) {
      const platform::Color c = feed.At(x, y);
      if (c.r > 0.6f && c.g < 0.3f && c.b < 0.3f) ++red;
    }
  }
  EXPECT_GT(red, 20) << "the loss in the enemy's red inside the popup";
  EXPECT_EQ(View(101)->GetEntityObject()->CountTroops(), 29);

  // The mover's last step ends its order; the raiders are killed and the guards stand at the centre again.
  Push("9-mover-step.json");
  Push("10-raiders-killed.json");
  Settle();
  EXPECT_EQ(View(202), nullptr);
  EXPECT_EQ(mover->currentLocation(), grid->GetCell(4, 1));
  EXPECT_FALSE(mover->GetEntityObject()->armyModel()->ContainsOrder());
  EXPECT_LT(Offset(View(101)).magnitude(), 1e-3f);
  EXPECT_LT(Offset(View(102)).magnitude(), 1e-3f);
  Shoot("parted.png");
  EXPECT_FALSE(log.Contains("[error]"));
}

}  // namespace
