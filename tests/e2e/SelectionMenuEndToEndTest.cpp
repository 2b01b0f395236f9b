// The selection menu in the running client: after the login script has opened Alderbrook, a tap on the
// castle shows its job buttons in the picture, the UPGRADE button sends its job and the castle's bar
// appears, and a tap on bare ground puffs and closes the menu.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "city/CityComponents.h"
#include "city/CityView.h"
#include "content/Startup.h"
#include "data/config/ProjectConfig.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Selectable.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/UiGeometry.h"
#include "city/RaycastHitResults.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/selection/SelectionButtons.h"
#include "server/requests/RequestSender.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/e2e/CityInput.h"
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
using testing_support::LocalServerFixture;

const fs::path kSource = testing_support::SourceRoot();
const platform::Color kButtonFace(0.24f, 0.2f, 0.16f, 1.0f);  // the menu button's face in the content

// The screen rectangle of a UI rectangle as the ray cast maps it.
platform::Rect ScreenRect(platform::RectTransform* rect) {
  auto* canvas = rect != nullptr ? rect->gameObject()->GetComponentInParent<platform::Canvas>() : nullptr;
  platform::UiProjection projection;
  if (canvas == nullptr || !platform::UiProjection::For(*rect, *canvas, projection)) return {};
  std::array<Vector3, 4> corners;
  rect->GetLocalCorners(corners);
  Vector2 low, high;
  projection.Project(corners[0], low);
  projection.Project(corners[2], high);
  return platform::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

class SelectionMenuEndToEnd : public ::testing::Test {
 protected:
  SelectionMenuEndToEnd() {
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    world.Load(fixture.server(), kSource / "tools" / "localserver" / "answers");
    EXPECT_TRUE(Engine::ProjectConfig::OverrideValue("serverSelector", fixture.BaseUrl() + "servers"));
  }
  ~SelectionMenuEndToEnd() override {
    pictures.Close();
    testing_support::ResetClientState();
  }

  // Logs in with the shipped script until the city takes input.
  void OpenCity() {
    e2e_test::PlayLoginScript(pump, kSource);
    if (::testing::Test::HasFatalFailure()) return;
    // Each popup that shows is closed, as a player would, until the welcome's closing report is out and the
    // city takes input again.
    ASSERT_TRUE(e2e_test::CloseThePopupsUntilTheCityTakesInput<GuiStateCity>(pump, fixture));
    pump.Step(5);
  }

  // A press and release of the left button without moving.
  void Click(const Vector2& at) { e2e_test::Click(pump, at); }
  Vector2 OnScreen(const Vector3& world) const {
    Vector3 p = platform::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  static SelectionButton* Button(SelectionButtonsPacker* ring, const std::string& jobId) {
    for (const auto& button : ring->buttons) {
      if (button.get() != nullptr && button->GetButtonId() == jobId) return button.get();
    }
    return nullptr;
  }
  static platform::Rect FaceOf(SelectionButton* button) {
    return ScreenRect(dynamic_cast<platform::RectTransform*>(button->_background->transform()));
  }

  testing_support::FramePump pump;
  gui_test::OffscreenPictures pictures;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
};

TEST_F(SelectionMenuEndToEnd, ATapOnTheCastleShowsItsJobsUpgradeStartsItsBarAndBareGroundPuffsTheMenuAway) {
  std::string error;
  if (pictures.Open(error) == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
  OpenCity();
  CityObjectBuilding* castle = CityView::View()->GetBuilding("CASTLE", INT_MAX);
  ASSERT_NE(castle, nullptr);
  ASSERT_TRUE(SelectionButtons::Exists());
  SelectionButtons* menu = SelectionButtons::Singleton();
  SelectionButtonsPacker* lower = menu->_buttonsLower.get();

  Click(OnScreen(castle->rendererPosition()));
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_EQ(menu->currentBuilding.get(), castle);
  SelectionButton* info = Button(lower, "INFO");
  SelectionButton* upgrade = Button(lower, "UPGRADE");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(upgrade, nullptr);
  pump.Step(60);  // the buttons glide out to their places

  testing_support::Picture shown = pictures.Shoot(pump, "menu.png");
  for (SelectionButton* button : {info, upgrade}) {
    const platform::Rect face = FaceOf(button);
    ASSERT_GT(face.width, 20.0f) << button->GetButtonId();
    EXPECT_TRUE(testing_support::Picture::Near(
        shown.At(static_cast<int>(face.x + face.width * 0.1f), static_cast<int>(face.y + face.height * 0.5f)),
        kButtonFace, 0.08f))
        << button->GetButtonId() << "'s face is drawn";
  }
  const platform::Rect infoFace = FaceOf(info);
  const platform::Rect upgradeFace = FaceOf(upgrade);
  EXPECT_GT(std::abs(infoFace.x - upgradeFace.x), infoFace.width * 0.5f) << "side by side on the ring";

  // UPGRADE sends its job, which opens the upgrade popup; its build button starts the construction and the
  // castle's bar appears.
  Click({upgradeFace.x + upgradeFace.width * 0.5f, upgradeFace.y + upgradeFace.height * 0.5f});
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return !fixture.server().RequestsTo("/rest/ui/jobClick").empty(); }));
  const auto sent = fixture.server().RequestsTo("/rest/ui/jobClick");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].BodyText().find("\"UPGRADE\""), std::string::npos) << sent[0].BodyText();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return platform::InputScript::FindActive("buttonUpgrade") != nullptr; }));
  pump.StepSeconds(1.0);  // the popup's opening animation
  platform::InputScript::FindActive("buttonUpgrade")->GetComponent<platform::Button>()->onClick.Invoke();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return castle->GetProgressRenderer() != nullptr; }));
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("POPUP_BUILDING_UPGRADE(Clone)") == nullptr; }));

  // The menu open again on the castle, a tap on bare ground puffs and closes it.
  for (int i = 0; i < 2 && !menu->IsOpen(); ++i) Click(OnScreen(castle->rendererPosition()));
  ASSERT_TRUE(menu->IsOpen());
  std::optional<Vector2> ground;
  const float width = static_cast<float>(platform::Screen::width());
  const float height = static_cast<float>(platform::Screen::height());
  for (float x = width * 0.1f; x < width * 0.9f && !ground; x += width * 0.05f) {
    for (float y = height * 0.1f; y < height * 0.9f && !ground; y += height * 0.05f) {
      RaycastHitResults pick(Vector2(x, y));
      if (!pick.ContainsBuildings() && !pick.ContainsArmies() && pick.ContainsCityCells() &&
          !AppService::IsOverUI({x, y}))
        ground = Vector2(x, y);
    }
  }
  ASSERT_TRUE(ground.has_value()) << "bare ground on screen";
  Click(*ground);
  EXPECT_FALSE(menu->IsOpen());
  pictures.Shoot(pump, "puff.png");
  EXPECT_GT(pictures.DrawnArea("Puff").width, 0.0f) << "the puff is drawn";
  pump.StepSeconds(1.0);
  pictures.Shoot(pump, "after.png");
  EXPECT_EQ(pictures.DrawnArea("Puff").width, 0.0f) << "and removes itself";
}

}  // namespace
