// The city camera in the running client: after the login script has opened Alderbrook, a mouse drag of 200
// pixels carries the castle 200 pixels across the picture, and a two-finger spread zooms in on it.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>

#include "city/CityComponents.h"
#include "city/CityView.h"
#include "presentation/input/InputController.h"
#include "data/core/AppService.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/popups/IngamePopup.h"
#include "content/Startup.h"
#include "data/config/ProjectConfig.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "city/MoveCamOverMap.h"
#include "server/requests/RequestSender.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::InputEvents;
using platform::Vector2;
using platform::Vector3;

const fs::path kSource = testing_support::SourceRoot();

class CityCameraEndToEnd : public ::testing::Test {
 protected:
  CityCameraEndToEnd() {
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    world.Load(fixture.server(), kSource / "tools" / "localserver" / "answers");
    EXPECT_TRUE(Engine::ProjectConfig::OverrideValue("serverSelector", fixture.BaseUrl() + "servers"));
  }
  ~CityCameraEndToEnd() override {
    platform::Input::SetSimulateMouseWithTouches(true);
    pictures.Close();
    testing_support::ResetClientState();
  }

  // Logs in with the shipped script until the plain city shows.
  void OpenCity() {
    e2e_test::PlayLoginScript(pump, kSource);
    if (::testing::Test::HasFatalFailure()) return;
    // Whatever the demo world shows over the city (the welcome, and what its answers open) is closed, as a
    // player would close it, until the city takes the input again and nothing more comes.
    auto cityHasInput = [] {
      PopupManager* popups = AppService::PopupManager();
      return CityView::IsCurrent() && std::dynamic_pointer_cast<GuiStateCity>(CityView::View()->guiState()) != nullptr &&
             (popups == nullptr || popups->GetLastVisiblePopup() == nullptr);
    };
    for (int round = 0; round < 10; ++round) {
      PopupManager* popups = AppService::PopupManager();
      if (IngamePopupGeneral* last = popups != nullptr ? popups->GetLastVisiblePopup() : nullptr) last->ClosePopup();
      testing_support::LocalServerFixture::PumpUntil(pump, cityHasInput, std::chrono::seconds(2));
      // An answer to the close may open the next popup a few frames later: settled means quiet for a while.
      for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pump.Step(3);
      }
      if (cityHasInput()) break;
    }
    ASSERT_TRUE(cityHasInput());
    ASSERT_TRUE(GuiState::inputController()->CanDrag({1.0f, 1.0f})) << "the gestures reach the city's state";
    pump.Step(5);
  }

  Vector2 CastleOnScreen() {
    Vector3 p = platform::Camera::main()->WorldToScreenPoint(castle->rendererPosition());
    return {p.x, p.y};
  }

  testing_support::FramePump pump;
  gui_test::OffscreenPictures pictures;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
  CityObjectBuilding* castle = nullptr;
};

TEST_F(CityCameraEndToEnd, DragCarriesTheCastleAndASpreadZoomsInOnIt) {
  std::string error;
  if (pictures.Open(error) == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
  OpenCity();
  ASSERT_TRUE(CityView::IsCurrent());
  castle = CityView::View()->GetBuilding("CASTLE", INT_MAX);
  ASSERT_NE(castle, nullptr);
  auto renderers = castle->GetComponentsInChildren<platform::MeshRenderer>();
  ASSERT_FALSE(renderers.empty());
  for (platform::MeshRenderer* r : renderers) r->gameObject()->SetName("CastleLook");

  testing_support::Picture before = pictures.Shoot(pump, "before.png");
  const platform::Rect areaBefore = pictures.DrawnArea("CastleLook");
  const Vector2 start = CastleOnScreen();
  const platform::Color castleColour = before.At(static_cast<int>(start.x), static_cast<int>(start.y));
  ASSERT_GT(areaBefore.width, 0.0f);

  // The left button held on the castle, 200 pixels to the right in steps of 10.
  Vector2 pointer = start;
  InputEvents::MoveMouse(pointer);
  pump.Step();
  InputEvents::PressMouseButton(0);
  pump.Step();
  for (int i = 0; i < 20; ++i) {
    pointer.x += 10.0f;
    InputEvents::MoveMouse(pointer);
    pump.Step();
  }
  InputEvents::ReleaseMouseButton(0);
  pump.Step(2);

  testing_support::Picture dragged = pictures.Shoot(pump, "dragged.png");
  const Vector2 moved = CastleOnScreen();
  EXPECT_NEAR(moved.x - start.x, 200.0f, 2.0f);
  EXPECT_NEAR(moved.y - start.y, 0.0f, 2.0f);
  EXPECT_TRUE(testing_support::Picture::Near(dragged.At(static_cast<int>(moved.x), static_cast<int>(moved.y)), castleColour))
      << "the castle's colour where it went";
  const platform::Rect areaDragged = pictures.DrawnArea("CastleLook");
  // The drawn box goes along; its raised faces, nearer the camera than the ground, a little further.
  EXPECT_NEAR(areaDragged.x + areaDragged.width / 2 - (areaBefore.x + areaBefore.width / 2), 200.0f, 10.0f);

  // Two fingers over the castle spread from 100 to 300 pixels apart.
  platform::Input::SetSimulateMouseWithTouches(false);
  Vector2 a(moved.x - 50.0f, moved.y), b(moved.x + 50.0f, moved.y);
  InputEvents::TouchDown(1, a);
  InputEvents::TouchDown(2, b);
  pump.Step();
  for (int i = 0; i < 10; ++i) {
    a.x -= 10.0f;
    b.x += 10.0f;
    InputEvents::TouchMove(1, a);
    InputEvents::TouchMove(2, b);
    pump.Step();
  }
  InputEvents::TouchUp(1);
  InputEvents::TouchUp(2);
  MoveCamOverMap* mover = CityView::View()->uiMoveCamOverMap.get();
  ASSERT_NE(mover, nullptr);
  for (int i = 0; i < 60 && mover->zoomToTarget; ++i) pump.Step();
  EXPECT_FALSE(mover->zoomToTarget);
  EXPECT_LT(platform::Camera::main()->fieldOfView, 20.0f);

  pictures.Shoot(pump, "spread.png");
  const platform::Rect areaSpread = pictures.DrawnArea("CastleLook");
  EXPECT_GT(areaSpread.width, areaDragged.width * 1.3f);
  EXPECT_GT(areaSpread.height, areaDragged.height * 1.3f);
  EXPECT_FALSE(log.Contains("can't find point on a plane"));
}

}  // namespace
