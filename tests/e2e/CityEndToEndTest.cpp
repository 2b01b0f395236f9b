// The city after the login, drawn by the SDL backend offscreen: tools/scripts/login.txt run in process
// against the demo world ends on Alderbrook; pixels at the projected centres of cells show its water and
// sand and the castle its colour, and after the switch to the hex display and its fade, the hex tint.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "content/Startup.h"
#include "data/config/ProjectConfig.h"
#include "foundation/core/The.h"
#include "platform/backend/Backend.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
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
using platform::Color;

const fs::path kSource = testing_support::SourceRoot();

// The demo's colours: the ground sprites' and the castle's looks; the hex tint of a free cell over grass.
const Color kWater(46 / 255.0f, 110 / 255.0f, 196 / 255.0f, 1.0f);
const Color kSand(222 / 255.0f, 199 / 255.0f, 128 / 255.0f, 1.0f);
const Color kCastle(0.72f, 0.2f, 0.16f, 1.0f);
const Color kGrass(0.36f, 0.56f, 0.27f, 1.0f);

class CityEndToEnd : public ::testing::Test {
 protected:
  CityEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
  }
  ~CityEndToEnd() override {
    backend.reset();
    testing_support::ResetClientState();
  }

  bool Open() {
    std::string error;
    backend = e2e_test::OffscreenBackend(error, 1280, 720);
    if (backend == nullptr) ADD_FAILURE() << "no offscreen SDL backend: " << error;
    return backend != nullptr;
  }

  testing_support::Picture Shoot(const std::string& name) {
    backend->RequestScreenshot((dir.path() / name).string());
    pump.Step();
    EXPECT_EQ(backend->screenshotState(), platform::Backend::ScreenshotState::Saved);
    testing_support::Picture picture;
    EXPECT_TRUE(picture.Load(dir.path() / name));
    return picture;
  }

  // The colour drawn at the projected centre of a world point.
  static Color At(const testing_support::Picture& picture, const platform::Vector3& world) {
    const platform::Vector3 screen = platform::Camera::main()->WorldToScreenPoint(world);
    return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  testing_support::FramePump pump;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::TempDir dir;
  std::unique_ptr<platform::Backend> backend;
};

TEST_F(CityEndToEnd, AfterTheLoginTheCityShowsItsGroundAndCastleAndTheHexDisplayTintsItsCells) {
  ASSERT_TRUE(Open());
  e2e_test::PlayLoginScript(pump, kSource);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(
      pump, [] { return platform::InputScript::FindActive("CloseButton") == nullptr; }));
  pump.Step(5);
  ASSERT_TRUE(CityView::IsCurrent());
  CityGrid* grid = CityView::View()->cityGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->Width(), 16);

  testing_support::Picture city = Shoot("city.png");
  using testing_support::Picture;
  EXPECT_TRUE(Picture::Near(At(city, grid->GetCell(0, 5)->worldPosition()), kWater, 0.05f)) << "water at x 0";
  EXPECT_TRUE(Picture::Near(At(city, grid->GetCell(1, 5)->worldPosition()), kSand, 0.05f)) << "sand at x 1";
  CityObjectBuilding* castle = CityView::View()->GetBuilding("CASTLE", 99);
  ASSERT_NE(castle, nullptr);
  EXPECT_TRUE(Picture::Near(At(city, castle->rendererPosition()), kCastle, 0.05f)) << "the castle";
  const Color plain = At(city, grid->GetCell(12, 1)->worldPosition());
  EXPECT_TRUE(Picture::Near(plain, kGrass, 0.05f)) << "a free grass cell";

  // The hex display fades in over the following frames; a free cell takes the empty hex's tint.
  grid->SetCellMode(CellMode::Hex);
  pump.StepSeconds(3.0);
  testing_support::Picture hex = Shoot("hex.png");
  const Color tinted = At(hex, grid->GetCell(12, 1)->worldPosition());
  EXPECT_FALSE(Picture::Near(tinted, plain, 0.05f)) << "the hex overlay over the grass";
  EXPECT_GT(tinted.r + tinted.g + tinted.b, plain.r + plain.g + plain.b) << "the empty hex lightens the ground";
  EXPECT_TRUE(Picture::Near(At(hex, castle->rendererPosition()), kCastle, 0.05f)) << "the castle above its hexes";
}

}  // namespace
