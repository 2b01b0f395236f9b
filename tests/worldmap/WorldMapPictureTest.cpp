// The world map as the player sees it after the open-world request around Alderbrook: the SDL backend
// offscreen draws the demo world's tiles in their atlas colours, and at size 40 the background image comes
// in front of the segments.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/WorldMap.h"
#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/backend/Backend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "server/ServerManager.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"
#include "tests/worldmap/WorldMapClient.h"
#include "tools/localserver/demo/DemoWorldMap.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapView.h"

namespace {

using testing_support::LocalServerFixture;
using testing_support::Picture;

// Renders the demo world through a real offscreen backend and compares single pixels of the saved
// picture with the colours expected for their tiles. The map is requested from the loopback
// server, the pump runs until its answers have arrived, and only then is the picture taken and
// sampled through the camera. The draw order at a far zoom is read from the backend's draw list
// instead of from pixels.
const platform::Color kForest(40 / 255.0f, 115 / 255.0f, 50 / 255.0f, 1.0f);
const platform::Color kDeep(25 / 255.0f, 50 / 255.0f, 140 / 255.0f, 1.0f);
const platform::Color kOpenLand(140 / 255.0f, 190 / 255.0f, 100 / 255.0f, 1.0f);
const platform::Color kWater(65 / 255.0f, 130 / 255.0f, 230 / 255.0f, 1.0f);

// The backend starts empty and is made inside the test, because its creation can fail on a machine
// without an offscreen display and the test then has to be skipped.
class WorldMapPicture : public ::testing::Test {
 protected:
  // The map answers are scripted before the test sends its first request.
  WorldMapPicture() { localserver::DemoWorldMap::Script(fixture.server()); }
  // Runs before the members are destroyed, so the backend goes while the client, the pump and the
  // directory still stand.
  ~WorldMapPicture() override { backend.reset(); }
  Picture Shoot(const std::string& name) {
    backend->RequestScreenshot((dir.path() / name).string());
    // The screenshot is only requested above; it takes this frame to be drawn and saved.
    pump.Step();
    EXPECT_EQ(backend->screenshotState(), platform::Backend::ScreenshotState::Saved);
    Picture picture;
    EXPECT_TRUE(picture.Load(dir.path() / name));
    return picture;
  }
  // Uses the camera as it is now, so a picture has to be sampled before the camera moves or zooms;
  // afterwards the tile would map to another pixel.
  platform::Color At(const Picture& picture, int x, int y) {
    platform::Vector3 screen =
        platform::Camera::main()->WorldToScreenPoint(WorldMapView::View()->LogicToWorld(x, y));
    return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  // The order of these members counts: the client needs the server fixture and must come after the
  // pump, whose start resets the runtime.
  LocalServerFixture fixture;
  testing_support::FramePump pump;
  worldmap_test::WorldMapClient client{fixture};
  std::unique_ptr<platform::Backend> backend;
  testing_support::TempDir dir;
};

TEST_F(WorldMapPicture, TheDemoWorldAroundAlderbrookInItsAtlasColours) {
  platform::BackendOptions options;
  options.width = 1280;
  options.height = 720;
  options.offscreen = true;
  std::string error;
  backend = platform::Backend::Create(platform::Backend::Kind::Sdl, options, error);
  if (!backend) GTEST_SKIP() << "no offscreen display: " << error;

  The::serverManager().ViewValley(-13, -6, 7, 14);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return WorldMapView::IsCurrent(); }));
  WorldMap& map = *WorldMapView::View()->uiValleyMap.get();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] {
    // The old wall lies outside the open-world rectangle: its segment's own request brought it.
    return map.GetTileByPosition(MapPosition(-20, -8)) == WorldMapTile::Wall1111;
  })) << fixture.server().RequestsTo("/rest/map").size() << " map requests; "
      << Engine::EnumToString(map.GetTileByPosition(MapPosition(-20, -8)));
  // The wall proves only that its own segment was answered; this leaves time for other answers to
  // arrive and be drawn.
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(200));

  Picture picture = Shoot("worldmap.png");
  EXPECT_TRUE(Picture::Near(At(picture, -8, 4), kForest, 0.05f)) << "the forest west of Alderbrook";
  EXPECT_TRUE(Picture::Near(At(picture, -15, 6), kOpenLand, 0.05f)) << "open land at x -15";
  // The tolerance of 0.05 is about 13 steps of 255, while deep water and shore differ by 40 in red
  // alone (25 against 65), so one pixel cannot pass for both.
  EXPECT_TRUE(Picture::Near(At(picture, 6, 0), kDeep, 0.05f)) << "the lake's deep middle";
  EXPECT_TRUE(Picture::Near(At(picture, 8, 0), kWater, 0.05f)) << "its shore";

  // Zoomed out to 40: the background image is in front of the segments.
  platform::Camera::main()->orthographicSize = 40.0f;
  // The draw list describes a drawn frame, so frames have to pass at the new size before it is
  // read.
  pump.Step(2);
  const auto& commands = backend->drawList().commands;
  const int image = backend->drawList().IndexOf("WorldImage");
  const int segment = backend->drawList().IndexOf("WorldMapSegment[0,0]");
  // A missing entry must fail here: a negative segment index would let the comparison below
  // succeed without any segment drawn.
  ASSERT_GE(image, 0);
  ASSERT_GE(segment, 0);
  // Later commands are painted over earlier ones, so the higher index is the one in front.
  EXPECT_GT(image, segment);
  EXPECT_FALSE(commands.empty());
}

}  // namespace
