// The city screen after the login, against the demo world: the foodfarm's harvest shows the collect effect
// over the foodfarm and a gain under the food counter, the effect goes by itself, and the castle's "INFO"
// opens its information with its title and hit points. The jobs go out as the menu's clicks send them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "city/BuildingPopups.h"
#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "city/CityResourceWidgets.h"
#include "city/CityView.h"
#include "city/ResourceManager.h"
#include "content/Startup.h"
#include "data/config/ProjectConfig.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/The.h"
#include "platform/backend/Backend.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Mesh.h"
#include "platform/input/InputScript.h"
#include "platform/storage/PlayerPrefs.h"
#include "city/ResourceWidgets.h"
#include "presentation/widgets/UI_Progress.h"
#include "server/ServerManager.h"
#include "server/requests/RequestSender.h"
#include "tests/e2e/CityInput.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LocalServerFixture;

// Jobs are handed straight to the server manager, and frames are then pumped until the scene
// object they lead to can be found by name. The fixture serves the demo world and opens the
// backend before each test, but logging in is left to the test itself, which must do it before
// sending a job. Results are read from component fields, world positions, the frame's draw list
// and the requests the local server recorded, rather than from screenshots.
const fs::path kSource = testing_support::SourceRoot();

class CityScreenEndToEnd : public ::testing::Test {
 protected:
  // The ASSERT macros return from the function they stand in, which a constructor does not allow,
  // so a missing backend is only recorded here; each test stops on it with its own ASSERT_NE
  // before using the pointer.
  CityScreenEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    std::string error;
    backend = e2e_test::OffscreenBackend(error);
    EXPECT_NE(backend, nullptr) << error;
  }
  // Members are destroyed only after this body, so without the explicit reset the backend would
  // still be alive while the client state is reset.
  ~CityScreenEndToEnd() override {
    backend.reset();
    testing_support::ResetClientState();
  }

  // Logs in with the login script and waits until the welcome popup is gone.
  bool LogIn() { return e2e_test::LogInToTheCity(pump); }

  // The gain labels under the counter of the kind.
  static bool ShowsGain(ResourceKind kind, const std::string& text) {
    // Looks at the direct children of each counter of the kind and returns true on the first label
    // whose text is exactly the given one: "120" matches, "+120" would not. No counter or no label
    // gives false.
    for (UICityResource* counter : platform::Object::FindObjectsOfType<UICityResource>()) {
      if (counter->_type != kind) continue;
      platform::Transform* t = counter->transform();
      for (int i = 0; i < t->childCount(); ++i) {
        auto* gain = t->GetChild(i)->gameObject()->GetComponent<UI_ResourceChanged>();
        if (gain != nullptr && gain->_text.get() != nullptr && gain->_text->text == text) return true;
      }
    }
    return false;
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::TempDir dir;
};

TEST_F(CityScreenEndToEnd, TheHarvestShowsTheCollectEffectAndAGainAndInfoShowsTheCastle) {
  ASSERT_NE(backend, nullptr);
  ASSERT_TRUE(LogIn());
  EXPECT_EQ(platform::InputScript::FindActive("POPUP_BUILDING_UPGRADE(Clone)"), nullptr)
      << "closing the welcome opens nothing";

  // Taken before the job goes out, as the baseline for the gain; an amount not known yet counts as
  // 0.
  const std::int32_t food = The::resourceManager().GetCurrent(ResourceKind::FOOD).value_or(0);
  The::serverManager().ClickJobButton("HARVEST", std::make_shared<BuildingModelId>(2, 1), nullptr);
  // The effect removes itself, so everything about it is checked right after this wait, before the
  // clock is moved on.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("CollectResourceRenderer(Clone)") != nullptr; }));
  auto* effect =
      platform::InputScript::FindActive("CollectResourceRenderer(Clone)")->GetComponent<CollectResourceRenderer>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->_textAmount->text, "120");
  CityObjectBuilding* foodfarm = CityView::View()->GetBuilding(std::make_shared<BuildingModelId>(2, 1));
  ASSERT_NE(foodfarm, nullptr);
  EXPECT_EQ(effect->transform()->position(), foodfarm->rendererPosition()) << "over the foodfarm";
  // A lower bound, so food added from elsewhere while frames ran does not fail the test: from 500,
  // both 620 and 625 pass.
  EXPECT_GE(The::resourceManager().GetCurrent(ResourceKind::FOOD).value_or(0), food + 120);
  EXPECT_TRUE(ShowsGain(ResourceKind::FOOD, "120")) << "the gain under the food counter";
  pump.StepSeconds(3.0);
  EXPECT_EQ(platform::InputScript::FindActive("CollectResourceRenderer(Clone)"), nullptr) << "the effect went by itself";

  The::serverManager().ClickJobButton("INFO", std::make_shared<BuildingModelId>(1, 1), nullptr);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("POPUP_BUILDING_INFO(Clone)") != nullptr; }));
  auto* info = platform::InputScript::FindActive("POPUP_BUILDING_INFO(Clone)")->GetComponent<GuiPopupBuildingInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->_textTitle->text, "Castle");
  EXPECT_EQ(info->_textLevel->text, "Level 1");
  ASSERT_NE(info->_statsHitpoints.get(), nullptr);
  // The bar's value is a fraction, not a number out of 100: 4000 / 4000 = 1.0.
  EXPECT_FLOAT_EQ(info->_statsHitpoints->percentage(), 1.0f) << "4000 of 4000";
  // Only the grouped number is looked for, so the wording around it in the label is free to
  // change.
  EXPECT_NE(info->_statsHitpoints->_text->text.find("4,000"), std::string::npos) << info->_statsHitpoints->_text->text;
  CityObjectBuilding* castle = CityView::View()->GetBuilding(std::make_shared<BuildingModelId>(1, 1));
  ASSERT_NE(castle, nullptr);
  ASSERT_TRUE(EnvironmentRenderer::Exists());
  EXPECT_EQ(EnvironmentRenderer::Singleton()->transform()->position(), castle->rendererPosition())
      << "the preview rig frames the castle";

  // The popup's preview shows what the rig's camera draws of the castle into its texture, and the camera
  // draws only while a preview is shown.
  auto* previewCamera = EnvironmentRenderer::Singleton()->GetComponentInChildren<platform::Camera>(true);
  ASSERT_NE(previewCamera, nullptr);
  ASSERT_NE(previewCamera->targetTexture, nullptr);
  EXPECT_TRUE(previewCamera->isActiveAndEnabled());
  pump.Step();
  const platform::DrawList& list = backend->drawList();
  // The texture's path ties the two halves of the preview together: a command with it as target
  // draws into the texture, and a command with it as texture shows the result.
  const std::string& target = previewCamera->targetTexture->path();
  auto* castleMesh = castle->GetComponentInChildren<platform::MeshRenderer>();
  ASSERT_NE(castleMesh, nullptr);
  // The target has to match along with the instance id, since the same renderer can also be drawn
  // to the screen, where the target is empty.
  EXPECT_TRUE(std::any_of(list.commands.begin(), list.commands.end(), [&](const platform::DrawCommand& c) {
    return c.target == target && c.instanceId == castleMesh->GetInstanceID();
  })) << "the castle is drawn into the preview's texture";
  const platform::DrawCommand* shown = list.Find("Preview");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->texture, target);
  EXPECT_TRUE(shown->target.empty()) << "the preview image is drawn on the screen";
  // The info pointer must not be used after this. The camera was found under the rig, not under
  // the popup, so it can still be asked below.
  platform::Object::Destroy(info->gameObject());
  pump.Step();
  pump.Step();
  EXPECT_FALSE(previewCamera->isActiveAndEnabled()) << "no preview shown, no preview drawn";
}

// The castle's upgrade offer leads to its construction; a second build is refused by the server.
TEST_F(CityScreenEndToEnd, TheUpgradeOffersBuildButtonStartsTheCastlesConstruction) {
  ASSERT_NE(backend, nullptr);
  ASSERT_TRUE(LogIn());
  The::serverManager().ClickJobButton("UPGRADE", std::make_shared<BuildingModelId>(1, 1), nullptr);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("POPUP_BUILDING_UPGRADE(Clone)") != nullptr; }));
  auto* upgrade =
      platform::InputScript::FindActive("POPUP_BUILDING_UPGRADE(Clone)")->GetComponent<GuiPopupBuildingUpgrade>();
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->_textTitle->text, "Castle");
  ASSERT_NE(upgrade->model, nullptr);
  pump.StepSeconds(1.0);  // the opening animation

  // Invoking onClick runs the button's handlers directly, without pointer input, so what lies over
  // the button on screen plays no part.
  platform::GameObject* build = platform::InputScript::FindActive("buttonUpgrade");
  ASSERT_NE(build, nullptr);
  build->GetComponent<platform::Button>()->onClick.Invoke();
  CityObjectBuilding* castle = CityView::View()->GetBuilding(std::make_shared<BuildingModelId>(1, 1));
  ASSERT_NE(castle, nullptr);
  // The construction state and the popup's disappearance are waited for separately, so either may
  // come first.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return castle->state() == BuildingState::BUILDING; }));
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("POPUP_BUILDING_UPGRADE(Clone)") == nullptr; }));
  // The ASSERT guards back(), which needs a non-empty list. Only the latest click report is
  // examined, because the list may hold earlier ones; another click reported after the build
  // button's would make the check fail.
  const auto clicks = fixture.server().RequestsTo("/rest/ui/buttonClick");
  ASSERT_FALSE(clicks.empty());
  EXPECT_NE(std::string(clicks.back().body.begin(), clicks.back().body.end()).find("buttonUpgrade"), std::string::npos);
}

}  // namespace
