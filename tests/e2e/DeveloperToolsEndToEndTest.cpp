// The developer tools in the running client: after the login script has opened Alderbrook with the switches
// `developerTools` and `overlayEnvironment` on, the pointer over the castle hangs the 310 x 300 building panel
// 40 pixels below it, 0.6 black over the city with its text, and the frame-time label, the castle's label and
// the open admin panel hold ink; without the switches the same places show the plain city.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "city/CityComponents.h"
#include "city/CityView.h"
#include "content/DeveloperTools.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Debug.h"
#include "devtools/AdminPanel.h"
#include "devtools/DebugDrawer.h"
#include "devtools/DebugTools.h"
#include "data/core/AppService.h"
#include "platform/backend/Backend.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/GUI.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/Picture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDir.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using testing_support::Picture;

const fs::path kSource = testing_support::SourceRoot();
const platform::Color kAdminPanel(0.08f, 0.08f, 0.1f, 1.0f);

// Pixels of the rectangle (screen pixels, y up) within the tolerance of the colour.
int CountNear(const Picture& picture, const Rect& area, const platform::Color& colour, float tolerance = 0.08f) {
  int count = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x)
      if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height() &&
          Picture::Near(picture.At(x, y), colour, tolerance))
        ++count;
  return count;
}

class DeveloperToolsEndToEnd : public ::testing::TestWithParam<bool> {
 protected:
  DeveloperToolsEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    // The tables are shared once loaded: the switches apply to the next read of the debug table.
    AssetTables::Clear();
    if (GetParam()) {
      EXPECT_TRUE(SO_Debug::OverrideSwitch("developerTools", true));
      EXPECT_TRUE(SO_Debug::OverrideSwitch("overlayEnvironment", true));
    }
    std::string error;
    backend = e2e_test::OffscreenBackend(error);
    skipReason = error;
  }
  ~DeveloperToolsEndToEnd() override {
    SO_Debug::ClearOverrides();
    AssetTables::Clear();
    backend.reset();
    testing_support::ResetClientState();
  }

  void OpenCity() {
    e2e_test::PlayLoginScript(pump, kSource);
    if (::testing::Test::HasFatalFailure()) return;
    // Whatever the demo world shows over the city is closed, as a player would close it.
    auto quiet = [] {
      PopupManager* popups = AppService::PopupManager();
      return CityView::IsCurrent() && (popups == nullptr || popups->GetLastVisiblePopup() == nullptr);
    };
    for (int round = 0; round < 10 && !quiet(); ++round) {
      PopupManager* popups = AppService::PopupManager();
      if (IngamePopupGeneral* last = popups != nullptr ? popups->GetLastVisiblePopup() : nullptr) last->ClosePopup();
      for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pump.Step(3);
      }
    }
    ASSERT_TRUE(quiet());
  }
  Picture Shoot(const std::string& name) {
    backend->RequestScreenshot((dir / name).string());
    pump.Step();
    EXPECT_EQ(backend->screenshotState(), platform::Backend::ScreenshotState::Saved);
    Picture picture;
    EXPECT_TRUE(picture.Load(dir / name));
    return picture;
  }
  void PointAt(Vector2 pointer) {
    platform::InputEvents::MoveMouse(pointer);
    pump.Step(3);
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  std::string skipReason;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::TempDir dir;
};

TEST_P(DeveloperToolsEndToEnd, ThePointerOverTheCastleShowsItsPanelAndTheToolsShowOnlyWithTheSwitches) {
  if (backend == nullptr) GTEST_SKIP() << "no offscreen display: " << skipReason;
  const bool on = GetParam();
  OpenCity();
  ASSERT_TRUE(CityView::IsCurrent());
  CityObjectBuilding* castle = CityView::View()->GetBuilding("CASTLE", INT_MAX);
  ASSERT_NE(castle, nullptr);
  platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  Vector3 onScreen = camera->WorldToScreenPoint(castle->rendererPosition());
  const Vector2 pointer(onScreen.x, onScreen.y);
  Vector3 labelAt = camera->WorldToScreenPoint(castle->rendererPosition() + kBuildingLabelOffset);

  // The plain picture: the pointer in the sky over the top of the city, where no cell lies.
  PointAt({1000.0f, 715.0f});
  Picture plain = Shoot("plain.png");
  PointAt(pointer);
  Picture over = Shoot("over.png");

  // The building panel: 310 x 300, centred on the pointer's x, its top 40 below the pointer (y up here).
  const Rect panel(pointer.x - 155.0f, pointer.y - 40.0f - 300.0f, 310.0f, 300.0f);
  const int cornerX = static_cast<int>(panel.x) + 2;
  const int cornerY = static_cast<int>(panel.y + panel.height) - 2;
  const platform::Color before = plain.At(cornerX, cornerY);
  const platform::Color after = over.At(cornerX, cornerY);
  const Rect fps(10.0f, 691.0f, 220.0f, 28.0f);
  const Rect label(labelAt.x - 100.0f, labelAt.y - 40.0f, 200.0f, 80.0f);
  if (on) {
    const platform::Color shaded(before.r * 0.4f, before.g * 0.4f, before.b * 0.4f, 1.0f);
    EXPECT_TRUE(Picture::Near(after, shaded, 0.04f))
        << "0.6 black over the city: " << after.r << "," << after.g << "," << after.b;
    EXPECT_GT(over.InkIn(Rect(panel.x + 5.0f, panel.y + 5.0f, panel.width - 10.0f, panel.height - 10.0f), shaded, 0.15f), 300)
        << "the panel's rows";
    EXPECT_GT(CountNear(over, fps, kDebugInk), 20) << "the frame-time label";
    // The label sits under the hanging panel while the pointer is on the castle: read it in the plain picture.
    EXPECT_GT(CountNear(plain, label, kDebugInk, 0.2f), 20) << "the castle's label";
    auto* admin = platform::Object::FindObjectOfType<UI_Panel_Admin>();
    ASSERT_NE(admin, nullptr);
    const Rect adminRect = e2e_test::ScreenRect(static_cast<platform::RectTransform*>(admin->transform()));
    EXPECT_GT(CountNear(over, adminRect, kAdminPanel, 0.06f), 5000) << "the open admin panel";
    EXPECT_GT(over.InkIn(adminRect, kAdminPanel), 5000) << "its controls";
    // Every control of every section of the panel lies inside its section.
    const std::set<std::string> sections = {"AdminCity",      "AdminCommander",  "AdminResources",
                                            "AdminSpawnArmy", "AdminTestArmies", "AdminSystem"};
    int checked = 0;
    for (const auto& section : admin->gameObject()->childObjects()) {
      auto* sectionRect = dynamic_cast<platform::RectTransform*>(section->transform());
      if (sectionRect == nullptr || sections.count(section->name()) == 0) continue;
      const Rect outer = e2e_test::ScreenRect(sectionRect);
      for (const auto& control : section->childObjects()) {
        auto* rect = dynamic_cast<platform::RectTransform*>(control->transform());
        if (rect == nullptr) continue;
        const Rect inner = e2e_test::ScreenRect(rect);
        ++checked;
        EXPECT_TRUE(inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
                    inner.x + inner.width <= outer.x + outer.width + 0.5f &&
                    inner.y + inner.height <= outer.y + outer.height + 0.5f)
            << control->name() << " sticks out of " << section->name();
      }
    }
    EXPECT_GT(checked, 30) << "the sections' controls";
  } else {
    EXPECT_TRUE(Picture::Near(after, before)) << "the plain city under the pointer";
    EXPECT_EQ(CountNear(over, fps, kDebugInk), 0);
    EXPECT_EQ(CountNear(plain, label, kDebugInk, 0.2f), 0);
    EXPECT_EQ(platform::Object::FindObjectOfType<UI_Panel_Admin>(true), nullptr);
    EXPECT_EQ(platform::Object::FindObjectOfType<FPSDisplay>(true), nullptr);
    EXPECT_EQ(platform::Object::FindObjectOfType<CityBuildingObjectDebug>(true), nullptr);
    for (const auto& call : platform::GUI::calls()) EXPECT_NE(call.kind, platform::GUI::Call::Kind::Texture);
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, DeveloperToolsEndToEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("On") : std::string("Off"); });

}  // namespace
