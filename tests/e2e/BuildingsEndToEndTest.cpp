// Alderbrook's buildings end to end: the client logs in with tools/scripts/login.txt against the demo world,
// drawn by the offscreen SDL backend; the foodfarm's bar fills at its point on the building canvas and the
// foodfarm goes up a level when it runs out, and the townhall's job timer asks the server for its jobs.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "city/CityComponents.h"
#include "city/CityView.h"
#include "content/Startup.h"
#include "data/config/ProjectConfig.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/The.h"
#include "foundation/json/JsonValue.h"
#include "platform/backend/Backend.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UiGeometry.h"
#include "server/requests/RequestSender.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LocalServerFixture;
using testing_support::Picture;

const fs::path kSource = testing_support::SourceRoot();
const platform::Color kBarFill(0.25f, 0.85f, 0.3f, 1.0f);  // the progress bar's fill in the content

using e2e_test::ScreenRect;

class BuildingsEndToEnd : public ::testing::Test {
 protected:
  BuildingsEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    // The demo world's times are the system's: the client's clock starts there too.
    pump.SetUtc(std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count());
    std::string error;
    backend = e2e_test::OffscreenBackend(error);
    EXPECT_NE(backend, nullptr) << error;
  }
  ~BuildingsEndToEnd() override {
    backend.reset();
    testing_support::ResetClientState();
  }

  bool RunScript(platform::InputScript& script) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (script.Advance() == platform::InputScript::State::Running && std::chrono::steady_clock::now() < end) {
      pump.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return script.state() == platform::InputScript::State::Done;
  }
  // Runs the game a quarter second a frame until the condition holds (at most 150 s of game time), so the
  // countdowns end after a bounded number of frames however slow a frame is; the local server's answers
  // get a moment of real time each frame.
  template <class Condition>
  bool Advance(Condition done) {
    for (int frame = 0; frame < 600 && !done(); ++frame) {
      pump.StepWith(0.25);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  Picture Shoot(const std::string& name) {
    backend->RequestScreenshot((dir / name).string());
    pump.Step();
    EXPECT_EQ(backend->screenshotState(), platform::Backend::ScreenshotState::Saved);
    Picture picture;
    EXPECT_TRUE(picture.Load(dir / name));
    return picture;
  }
  static CityObjectBuilding* Building(std::int64_t id) {
    if (!CityView::IsCurrent()) return nullptr;
    return CityView::View()->GetBuilding(std::make_shared<BuildingModelId>(id, 1));
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::TempDir dir;
};

TEST_F(BuildingsEndToEnd, TheFoodfarmsBarFillsAndTheFoodfarmGoesUpWhileTheTownhallsJobsAreAskedFor) {
  ASSERT_NE(backend, nullptr);
  std::string error;
  auto script = platform::InputScript::Load(kSource / "tools" / "scripts" / "login.txt", error);
  ASSERT_TRUE(script) << error;
  StartClient();
  platform::SceneManager::LoadSceneAsync("Loader");
  ASSERT_TRUE(RunScript(*script)) << script->failure();

  CityObjectBuilding* foodfarm = Building(2);
  ASSERT_NE(foodfarm, nullptr);
  EXPECT_EQ(foodfarm->state(), BuildingState::BUILDING);
  ASSERT_NE(foodfarm->GetProgressRenderer(), nullptr);
  CityObjectBuilding* barracks = Building(3);
  ASSERT_NE(barracks, nullptr);
  ASSERT_NE(barracks->model()->craftOrders, nullptr);
  EXPECT_EQ(barracks->model()->craftOrders->size(), 2u);

  // The bar stands over the foodfarm, filled by the share of its 60 s that has passed.
  pump.Step();
  auto* barRect = foodfarm->GetProgressRenderer()->gameObject()->GetComponent<platform::RectTransform>();
  const platform::Rect bar = ScreenRect(barRect);
  ASSERT_GT(bar.width, 0.0f);
  const platform::Vector3 anchor = platform::Camera::main()->WorldToScreenPoint(foodfarm->rendererPosition());
  EXPECT_NEAR(bar.x + bar.width / 2, anchor.x, 2.0f) << "centred over the building";
  const float raise = CityView::GuiLogic()->armyEmblemIconDistance.Evaluate(platform::Camera::main()->fieldOfView);
  EXPECT_NEAR(bar.y + bar.height / 2, anchor.y + raise, 2.0f) << "raised by the emblem distance";
  // 20 of 60 s were left when the city opened: two thirds and a little more have passed.
  const float fill = foodfarm->GetProgressRenderer()->_progress->percentage();
  EXPECT_GE(fill, 0.66f);
  EXPECT_LT(fill, 0.8f);
  const int y = static_cast<int>(bar.y + bar.height / 2);
  Picture during = Shoot("during.png");
  EXPECT_TRUE(Picture::Near(during.At(static_cast<int>(bar.x + bar.width * 0.15f), y), kBarFill, 0.08f))
      << "the filled part";
  EXPECT_FALSE(Picture::Near(during.At(static_cast<int>(bar.x + bar.width * 0.9f), y), kBarFill, 0.08f))
      << "the part still to come";

  // At 0 the foodfarm stands at level 2 with neither bar nor scaffold.
  ASSERT_TRUE(Advance([&] { return foodfarm->state() == BuildingState::OK; }));
  EXPECT_EQ(foodfarm->level(), 2);
  Picture after = Shoot("after.png");
  EXPECT_FALSE(Picture::Near(after.At(static_cast<int>(bar.x + bar.width * 0.15f), y), kBarFill, 0.08f))
      << "the bar is gone";

  // The townhall's job timer is due 30 s after the city's answer: its update reaches the server once.
  ASSERT_TRUE(Advance([&] { return !fixture.server().RequestsTo("/rest/building/updateJobs").empty(); }));
  const auto asked = fixture.server().RequestsTo("/rest/building/updateJobs");
  ASSERT_EQ(asked.size(), 1u);
  auto body = Engine::JsonObject::Parse(std::string(asked[0].body.begin(), asked[0].body.end()));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetObject("buildingId")->GetLong("buildingId"), 4);
  pump.Step(30);
  EXPECT_EQ(fixture.server().RequestsTo("/rest/building/updateJobs").size(), 1u) << "once";
  CityObjectBuilding* townhall = Building(4);
  ASSERT_NE(townhall, nullptr);
  EXPECT_TRUE(townhall->model()->jobStates == nullptr || townhall->model()->jobStates->taskJobUpdate == nullptr);
}

}  // namespace
