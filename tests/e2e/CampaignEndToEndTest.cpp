// Campaigns against the demo world: Alderbrook's answer brings three campaigns, the world map draws their
// arrows and tokens (seen in a saved frame), the tokens walk on, and the campaign popup shows the selected
// armies' sums and the speed, and its button asks for the target city.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "city/CityView.h"
#include "data/models/CampaignModel.h"
#include "data/models/ModelManager.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/backend/Backend.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "server/ServerManager.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"
#include "tests/e2e/CityInput.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/Picture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDir.h"
#include "tools/localserver/demo/DemoWorld.h"
#include "worldmap/CampaignPopupFields.h"
#include "worldmap/CampaignRenderer.h"
#include "worldmap/WorldMapView.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LocalServerFixture;

const fs::path kSource = testing_support::SourceRoot();

// Members are destroyed in reverse order, so the pump, declared first, outlives the backend, the
// fixture and the world that the constructor sets up.
class CampaignEndToEnd : public ::testing::Test {
 protected:
  CampaignEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    std::string error;
    backend = e2e_test::OffscreenBackend(error);
    // A constructor cannot use the fatal ASSERT macros, and this check does not stop the test
    // body, so each test asserts the backend again before it goes on.
    EXPECT_NE(backend, nullptr) << error;
  }
  ~CampaignEndToEnd() override {
    // Reset by hand because members are destroyed only after this body: the backend has to go
    // before the client state is reset, not after it.
    backend.reset();
    testing_support::ResetClientState();
  }
  bool LogIn() { return e2e_test::LogInToTheCity(pump); }
  // The request alone yields no picture: the file is read after one more frame has been stepped. A
  // failed load marks the test as failed but still returns the picture, so the caller runs on.
  testing_support::Picture Shot(const std::string& name) {
    backend->RequestScreenshot((dir / name).string());
    pump.Step();
    testing_support::Picture picture;
    EXPECT_TRUE(picture.Load(dir / name));
    return picture;
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::TempDir dir;
};

TEST_F(CampaignEndToEnd, TheMapDrawsTheCitysCampaignsAndTheirTokensWalkOn) {
  ASSERT_NE(backend, nullptr);
  ASSERT_TRUE(LogIn());
  int campaigns = 0;
  The::modelManager().ForEachCopy<CampaignModel>([&](const std::shared_ptr<CampaignModel>&) { ++campaigns; });
  EXPECT_EQ(campaigns, 3) << "Alderbrook's answer registers three campaigns";

  The::serverManager().ViewValley(-13, -6, 7, 14);
  // The view is not there as soon as the call returns, so frames are pumped until it is current;
  // the extra step afterwards gives it one whole frame before its renderers are read.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return WorldMapView::IsCurrent(); }));
  pump.Step();
  WorldMapView* view = WorldMapView::View();
  ASSERT_EQ(view->campaignRenderers.size(), 3u) << "the view and its map drew them once each";
  CampaignRenderer* own = nullptr;
  // Picks the march by state and attitude instead of by key, so the test does not depend on how
  // the map is keyed. If several matched, the last one visited would be used.
  for (auto& [key, renderer] : view->campaignRenderers) {
    ASSERT_TRUE(renderer) << key;
    if (renderer->_model->state == CampaignState::MOVE_TO && renderer->_model->attitude == AttitudeKind::Owner)
      own = renderer.get();
  }
  ASSERT_NE(own, nullptr);
  // Kept as the baseline for the end of the test, and used below to index the arrow ahead: at step
  // 1 that is entry 2, so the route must reach at least one entry past the token.
  const int step = own->_model->currentStep;
  ASSERT_GE(step, 1);

  // The camera over the own march's token: its picture is there, the token's red shield.
  platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  const platform::Vector3 token = own->campaignToken->transform()->position();
  // Keeps the token's x and y so that it lies straight ahead of the camera. The camera must not
  // move between the shot and the WorldToScreenPoint calls, or the points would no longer match
  // the saved frame.
  camera->transform()->SetPosition(platform::Vector3(token.x, token.y, -2.0f));
  testing_support::Picture frame = Shot("campaigns.png");
  const platform::Vector3 at = camera->WorldToScreenPoint(token + platform::Vector3(-0.3f, -0.3f, 0.0f));
  EXPECT_TRUE(testing_support::Picture::Near(frame.At(static_cast<int>(at.x), static_cast<int>(at.y)),
                                             platform::Color(200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f), 0.08f))
      << "the token's shield at its tile";
  const platform::Vector3 ahead =
      camera->WorldToScreenPoint(own->steps[static_cast<std::size_t>(step + 1)].second->transform()->position());
  // A square of 24 by 24 pixels centred on the arrow, with the pixel at (5, 5) serving as the
  // background colour that the ink is told apart from.
  EXPECT_GT(frame.InkIn(platform::Rect(ahead.x - 12, ahead.y - 12, 24, 24), frame.At(5, 5)), 20)
      << "the arrow ahead of the token";

  // Three seconds a tile: the token is a step further after four seconds of game time.
  pump.StepWith(0.25, 16);
  // 16 frames of 0.25 s make 4 s. That crosses one 3 s boundary if the token was less than 2 s
  // into its tile, and would cross a second one at 2 s or more.
  EXPECT_EQ(own->_model->currentStep, step + 1);
}

TEST_F(CampaignEndToEnd, TheCampaignPopupSumsTheSelectedArmiesAndAsksForItsTarget) {
  ASSERT_NE(backend, nullptr);
  ASSERT_TRUE(LogIn());
  // The popup's task is built here from JSON and handed to the task manager directly, so no server
  // answer is needed to open it.
  auto task = Task::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(R"({
      "_t":"TaskPopup","popupType":"POPUP_CAMPAIGN","popupId":"campaign",
      "armies":[{"isSelected":true,"units":[{"type":"knight","amount":5}],"heroes":[{"type":"hero","amount":1}]},
                {"isSelected":true,"units":[{"type":"knight","amount":3},{"type":"archer","amount":2}]},
                {"isSelected":false,"units":[{"type":"archer","amount":40}]}],
      "speed":"FASTER2","targetInfo":{"cityId":2}})")));
  ASSERT_NE(task, nullptr);
  The::taskManager().Add(task);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return platform::InputScript::FindActive("POPUP_CAMPAIGN(Clone)") != nullptr; }));
  pump.StepWith(0.25, 4);
  platform::GameObject* object = platform::InputScript::FindActive("POPUP_CAMPAIGN(Clone)");
  auto* list = object->GetComponentInChildren<GuiListCampaignUnits>();
  ASSERT_NE(list, nullptr);
  // Knights add up to 5 + 3 = 8 over the two selected armies and archers to 2; the 40 archers of
  // the unselected army are left out. The whole map is compared, so an entry for the hero would
  // fail too.
  EXPECT_EQ(list->_selectedUnits, (GuiListCampaignUnits::Sums{{"knight", 8}, {"archer", 2}}));
  auto* speed = object->GetComponentInChildren<GuiFieldCampaignSpeedSlider>();
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->text->text, "200%");
  auto* modifier = object->GetComponentInChildren<CampaignSpeedModifierGuiFieldLabel>();
  ASSERT_NE(modifier, nullptr);
  EXPECT_EQ(modifier->_label->text, "200%");

  // Counted first because earlier requests to this path may already be recorded: the wait looks
  // for growth, and the last entry is then the one the button caused.
  const std::size_t before = fixture.server().RequestsTo("/rest/city/view").size();
  object->GetComponent<GuiPopupCampaign>()->buttonViewCity->onClick.Invoke();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(
      pump, [&] { return fixture.server().RequestsTo("/rest/city/view").size() > before; }));
  EXPECT_NE(fixture.server().RequestsTo("/rest/city/view").back().BodyText().find("\"id\":2"), std::string::npos)
      << fixture.server().RequestsTo("/rest/city/view").back().BodyText();
}

}  // namespace
