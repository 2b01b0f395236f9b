// The first-login tutorial in the running client: with the local server's first-login switch, the city
// opens under the fade with the welcome hint; clicks on the fade close it and the building step's own hint,
// and the construction button is lifted bright above the fade with arrows at its top and right; its click
// opens the construction popup, and once the fade has gone the city looks as it does without a tutorial.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "city/CityView.h"
#include "content/Startup.h"
#include "data/config/ProjectConfig.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"
#include "server/requests/RequestSender.h"
#include "tests/e2e/CityInput.h"
#include "tests/e2e/ClientScript.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"
#include "tutorials/FocusManager.h"
#include "tutorials/Hint.h"
#include "city/BuildingPlacer.h"
#include "city/CityComponents.h"
#include "data/models/CityBuildingModel.h"
#include "platform/render/Camera.h"
#include "presentation/layers/LayerManager.h"
#include "server/FlagManager.h"
#include "server/tasks/TaskManager.h"
#include "server/tasks/TaskSequence.h"

namespace {

namespace fs = std::filesystem;
using platform::Color;
using platform::InputEvents;
using platform::Vector2;
using testing_support::LocalServerFixture;
using testing_support::Picture;

const fs::path kSource = testing_support::SourceRoot();

class FirstLoginTutorialEndToEnd : public ::testing::Test {
 protected:
  FirstLoginTutorialEndToEnd() {
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    world.firstLogin = true;
    world.Load(fixture.server(), kSource / "tools" / "localserver" / "answers");
    EXPECT_TRUE(Engine::ProjectConfig::OverrideValue("serverSelector", fixture.BaseUrl() + "servers"));
  }
  ~FirstLoginTutorialEndToEnd() override {
    pictures.Close();
    testing_support::ResetClientState();
  }

  // Plays the first-login script up to the city, a frame at a time.
  void OpenCity() {
    std::string error;
    auto script = platform::InputScript::Load(kSource / "tools" / "scripts" / "first-login.txt", error);
    ASSERT_TRUE(script) << error;
    StartClient();
    platform::SceneManager::LoadSceneAsync("Loader");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Up to the hint: the script's later lines click the fade, which this test does itself.
    while (platform::InputScript::FindActive("TutorialHint(Clone)") == nullptr &&
           script->Advance() == platform::InputScript::State::Running && std::chrono::steady_clock::now() < end) {
      pump.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(platform::InputScript::FindActive("TutorialHint(Clone)"), nullptr) << script->failure();
  }

  void Click(const Vector2& at) { e2e_test::Click(pump, at); }

  static Color Scaled(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, 1.0f); }

  static Tutorials::FocusTarget* Focused() {
    auto* focus = Tutorials::FocusManager::Singleton();
    return focus != nullptr && focus->HasFocus() ? focus->currentTarget().get() : nullptr;
  }
  // Clicks the centre of what is focused: its element on screen, or the world object under the camera.
  void ClickFocused() {
    Tutorials::FocusTarget* target = Focused();
    ASSERT_NE(target, nullptr);
    platform::Transform* t = target->GetTarget();
    ASSERT_NE(t, nullptr) << target->GetTargetName();
    if (auto* rect = dynamic_cast<platform::RectTransform*>(t)) {
      const platform::Rect r = e2e_test::ScreenRect(rect);
      Click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
      return;
    }
    platform::Vector3 world = t->position();
    if (auto* object = t->gameObject()->GetComponent<CityObject>()) world = object->rendererPosition();
    const platform::Vector3 p = platform::Camera::main()->WorldToScreenPoint(world);
    Click({p.x, p.y});
  }

  testing_support::FramePump pump;
  gui_test::OffscreenPictures pictures;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
};

TEST_F(FirstLoginTutorialEndToEnd, TheHintThenTheLiftedButtonThenThePopupThenThePlainCity) {
  std::string error;
  if (pictures.Open(error) == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
  OpenCity();
  if (HasFatalFailure()) return;
  EXPECT_EQ(fixture.server().RequestsTo("/rest/ui/popupClosed").size(), 0u) << "no welcome popup on a first login";
  pump.Step(70);  // the fade comes all the way in

  platform::GameObject* buttonObject = platform::InputScript::FindActive("BuildingConstructionButton");
  ASSERT_NE(buttonObject, nullptr);
  const platform::Rect button =
      e2e_test::ScreenRect(static_cast<platform::RectTransform*>(buttonObject->transform()));
  ASSERT_GT(button.width, 20.0f);
  // Beside the button, on the city's ground; the button's face away from its label.
  const int besideX = static_cast<int>(button.xMax() + 12.0f);
  const int besideY = static_cast<int>(button.y + button.height * 0.5f);
  const int faceX = static_cast<int>(button.xMax() - 8.0f);
  const int faceY = static_cast<int>(button.y + button.height * 0.5f);

  Picture hint = pictures.Shoot(pump, "first-login-hint.png");
  Tutorials::Hint* bubble = Tutorials::HintManager::Singleton()->entry.hint.get();
  ASSERT_NE(bubble, nullptr);
  const platform::Rect bubbleRect = e2e_test::ScreenRect(bubble->rectTransform());
  EXPECT_GT(hint.InkIn(bubbleRect, Color(0.98f, 0.95f, 0.85f, 1.0f)), 200) << "the bubble carries its text";

  // A click on the fade closes the hint; the building step shows its own hint, and once a second click
  // has closed that one it lifts the button.
  Click({static_cast<float>(besideX), static_cast<float>(besideY)});
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] {
    auto* focus = Tutorials::FocusManager::Singleton();
    return focus->HasFocus() && focus->currentTarget()->cid.context == "Add.wall";
  }));
  pump.Step(10);
  Click({static_cast<float>(besideX), static_cast<float>(besideY)});
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] {
    auto* focus = Tutorials::FocusManager::Singleton();
    return focus->HasFocus() && focus->currentTarget()->GetTargetName() == "BuildingConstructionButton";
  }));
  pump.Step(70);
  Picture lifted = pictures.Shoot(pump, "first-login-highlight.png");
  // The building step points at the button from the top and the right.
  for (const char* arrow : {"ArrowTop", "ArrowRight"}) EXPECT_GT(pictures.DrawnArea(arrow).width, 0.0f) << arrow;
  for (const char* arrow : {"ArrowBottom", "ArrowLeft", "ArrowRightTop"})
    EXPECT_EQ(pictures.DrawnArea(arrow).width, 0.0f) << arrow;

  // Its click opens the construction popup and releases the button.
  Click({static_cast<float>(faceX), static_cast<float>(faceY)});
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("POPUP_BUILDING_CONSTRUCTION(Clone)") != nullptr; }));
  const auto clicks = fixture.server().RequestsTo("/rest/ui/buttonClick");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_NE(clicks[0].BodyText().find("BUILDING_CONSTRUCTION"), std::string::npos);
  // The step goes on to the popup's wall entry; closing the popup hides it and so ends its highlight.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] {
    auto* focus = Tutorials::FocusManager::Singleton();
    return focus->HasFocus() && focus->currentTarget()->GetTargetName() == "Build";
  })) << ::testing::PrintToString(log.Texts(platform::LogType::Error));
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] {
    PopupManager* popups = AppService::PopupManager();
    IngamePopupGeneral* last = popups != nullptr ? popups->GetLastVisiblePopup() : nullptr;
    if (last != nullptr) last->ClosePopup();
    return last == nullptr;
  }));
  pump.Step(80);  // the fade goes all the way out
  EXPECT_FALSE(Tutorials::FocusManager::Singleton()->HasFocus());
  EXPECT_FALSE(Tutorials::FocusManager::Singleton()->uiFade->gameObject()->activeSelf());
  pump.Step(30);
  Picture plain = pictures.Shoot(pump, "first-login-after.png");

  const Color ground = plain.At(besideX, besideY);
  EXPECT_TRUE(Picture::Near(hint.At(besideX, besideY), Scaled(ground, 0.412f), 0.03f))
      << "under the hint the city is darkened by the fade";
  EXPECT_TRUE(Picture::Near(lifted.At(besideX, besideY), Scaled(ground, 0.412f), 0.03f))
      << "beside the lifted button it is dark";
  EXPECT_TRUE(Picture::Near(lifted.At(faceX, faceY), plain.At(faceX, faceY), 0.03f))
      << "the lifted button is as bright as without the fade";
  EXPECT_FALSE(Picture::Near(hint.At(faceX, faceY), plain.At(faceX, faceY), 0.03f)) << "under the hint it was not";
}

TEST_F(FirstLoginTutorialEndToEnd, APlayerClickingWhatIsFocusedBuildsAndFinishesTheWallThenSelectsTheArmy) {
  std::string error;
  if (pictures.Open(error) == nullptr) GTEST_SKIP() << "no offscreen display: " << error;
  OpenCity();
  if (HasFatalFailure()) return;
  const auto focusedIs = [](const std::string& name) {
    return [name] { return Focused() != nullptr && Focused()->GetTargetName() == name; };
  };
  // The two hints, then the construction button, then the wall's entry.
  for (int step = 0; step < 3; ++step) {
    pump.Step(70);
    Tutorials::FocusTarget* target = Focused();
    ASSERT_NE(target, nullptr) << step;
    if (target->GetTargetName().rfind("Hint ", 0) == 0) {
      Tutorials::FocusManager::Singleton()->OnFadedClick();
    } else {
      ClickFocused();
    }
    pump.Step(5);
  }
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, focusedIs("Build")));
  pump.Step(40);
  ClickFocused();

  // The placement: the ghost and YES lifted, the cells left pickable on the faded layer.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, focusedIs("BuildingPlacer")));
  pump.Step(70);
  BuildingPlacer* placer = platform::Object::FindObjectOfType<BuildingPlacer>(true);
  ASSERT_TRUE(placer != nullptr && placer->IsActivated());
  EXPECT_EQ(placer->ev->building->gameObject()->layer(), LayerManager::LayerHighlighted);
  Picture placing = pictures.Shoot(pump, "first-login-placement.png");
  ClickFocused();

  // The wall arrives in construction and is pointed at, then its finish job.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return CityView::View()->GetBuilding("wall", INT_MAX) != nullptr; }));
  CityObjectBuilding* wall = CityView::View()->GetBuilding("wall", INT_MAX);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, focusedIs(wall->gameObject()->name())));
  pump.Step(150);  // the camera glides over it
  ClickFocused();
  // The click opens the wall's menu under the pointer, whose finish job the release takes: its message.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("POPUP_MESSAGE(Clone)") != nullptr; }));
  const auto requestsWith = [this](const std::string& path, const std::string& part) {
    int n = 0;
    for (const auto& request : fixture.server().RequestsTo(path)) n += request.BodyText().find(part) != std::string::npos;
    return n;
  };
  EXPECT_EQ(requestsWith("/rest/ui/buttonClick", "BUILDING_CONSTRUCTION"), 1);
  EXPECT_EQ(requestsWith("/rest/building/buy", "wall"), 1);
  EXPECT_EQ(requestsWith("/rest/ui/jobClick", "BUILDING_UPGRADE_FINISH"), 1);

  // The message's yes finishes the wall; the tutorial goes on to the army.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] {
    platform::GameObject* yes = platform::InputScript::FindActive("buttonYes");
    return yes != nullptr && e2e_test::ScreenRect(static_cast<platform::RectTransform*>(yes->transform())).width > 20.0f;
  }));
  // The finish step's fade catches every click until it has gone all the way out.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [] { return !Tutorials::FocusManager::Singleton()->uiFade->gameObject()->activeSelf(); }));
  pump.Step(40);
  platform::GameObject* yes = platform::InputScript::FindActive("buttonYes");
  ASSERT_NE(yes, nullptr);
  const platform::Rect yesRect = e2e_test::ScreenRect(static_cast<platform::RectTransform*>(yes->transform()));
  Click({yesRect.x + yesRect.width * 0.5f, yesRect.y + yesRect.height * 0.5f});
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] {
    return CityView::View()->GetBuilding("wall", INT_MAX) != nullptr &&
           CityView::View()->GetBuilding("wall", INT_MAX)->level() == 1;
  })) << fixture.server().RequestsTo("/rest/ui/buttonClick").back().BodyText() << " "
       << CityView::View()->GetBuilding("wall", INT_MAX)->level() << ::testing::PrintToString(log.Texts(platform::LogType::Error))
       << ::testing::PrintToString(log.Texts(platform::LogType::Warning));
  EXPECT_EQ(requestsWith("/rest/ui/buttonClick", "wall-finish"), 1);

  // The army step points at the player's army; its click ends the tutorial.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return Focused() != nullptr; }))
      << ::testing::PrintToString(log.Texts(platform::LogType::Error));
  const std::string army = Focused()->GetTargetName();
  pump.Step(150);  // the camera glides over it
  ClickFocused();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return Focused() == nullptr; })) << army;
  for (const std::string& text : log.Texts(platform::LogType::Error))
    EXPECT_EQ(text.find("Focus"), std::string::npos) << text;
}

}  // namespace
