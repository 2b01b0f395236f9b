// The world map's input: the camera's zoom and clamp, pinch and pan through the default state, and the
// states driven by touches against the demo world: the tile click's body, terraforming and back, and a tap
// where the map has no tile.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/json/JsonValue.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Selectable.h"
#include "presentation/selection/SelectionButtons.h"
#include "tests/worldmap/WorldMapInputFixture.h"
#include "worldmap/GuiStateWorldMap.h"
#include "worldmap/WorldMapActions.h"
#include "worldmap/WorldMapSegment.h"

namespace {

using platform::Vector2;
using platform::Vector3;
using Offset = GuiStateWorldMapDefault::Offset;
using worldmap_test::Chunk;
using worldmap_test::WorldMapInput;

TEST(WorldMapCamera, ZoomHalvesPerHalfDeltaWithinFourToAHundred) {
  struct Case {
    float size, delta, expected;
  };
  for (const Case& c : {Case{10.0f, 0.5f, 5.0f}, Case{5.0f, 0.5f, 4.0f}, Case{60.0f, -0.5f, 100.0f},
                        Case{10.0f, 0.0f, 10.0f}, Case{10.0f, -0.25f, 10.0f * std::sqrt(2.0f)}}) {
    EXPECT_NEAR(GuiStateWorldMapDefault::ZoomedSize(c.size, c.delta), c.expected, 1e-4f) << c.size << " " << c.delta;
  }
}

TEST(WorldMapCamera, ThePositionStaysWithinTheEdgesPlusOffsetsAndAnInvertedRangeTakesItsMidpoint) {
  // Tiles of 1, world 0..99 x 0..49: left and bottom edges (-0.5, -49.5), right and top (99.5, 0.5); aspect 2,
  // size 5, offsets 7 give x in [2.5, 96.5] and y in [-51.5, 2.5].
  const Vector3 low(-0.5f, -49.5f, 0.0f), high(99.5f, 0.5f, 0.0f);
  struct Case {
    Vector3 position, d, expected;
  };
  for (const Case& c : {Case{{50.0f, -25.0f, -2.0f}, {1.0f, 1.0f, 0.0f}, {51.0f, -24.0f, -2.0f}},
                        Case{{0.0f, 0.0f, -2.0f}, {}, {2.5f, 0.0f, -2.0f}},
                        Case{{90.0f, -50.0f, -2.0f}, {10.0f, -10.0f, 5.0f}, {96.5f, -51.5f, -2.0f}},
                        Case{{10.0f, 0.0f, -2.0f}, {-100.0f, 100.0f, 0.0f}, {2.5f, 2.5f, -2.0f}}}) {
    const Vector3 at = GuiStateWorldMapDefault::ClampedPosition(c.position, c.d, low, high, 5.0f, 2.0f, Offset(7.0f));
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.position.x << "," << c.position.y;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.position.x << "," << c.position.y;
    EXPECT_EQ(at.z, c.expected.z) << "depth never changes";
  }
  // World 0..9 both ways at size 20: the view is wider and taller than the world plus the offsets.
  const Vector3 at = GuiStateWorldMapDefault::ClampedPosition({-30.0f, 30.0f, -2.0f}, {}, {-0.5f, -9.5f, 0.0f},
                                                              {9.5f, 0.5f, 0.0f}, 20.0f, 2.0f, Offset(7.0f));
  EXPECT_NEAR(at.x, 4.5f, 1e-4f);
  EXPECT_NEAR(at.y, -4.5f, 1e-4f);
  // Each side has its own offset.
  const Vector3 sides = GuiStateWorldMapDefault::ClampedPosition({-100.0f, 100.0f, 0.0f}, {}, low, high, 5.0f, 2.0f,
                                                                 Offset(1.0f, 2.0f, 3.0f, 4.0f));
  EXPECT_NEAR(sides.x, -0.5f + 10.0f - 3.0f, 1e-4f) << "left";
  EXPECT_NEAR(sides.y, 0.5f - 5.0f + 1.0f, 1e-4f) << "up";
}

class WorldMapGestures : public WorldMapInput {
 protected:
  void SetUp() override {
    // Open land all around, the camera in the middle of the world: no clamp reaches it.
    ASSERT_TRUE(Open(Chunk(-8, 8, -8, 8), [] { platform::Camera::main()->orthographicSize = 10.0f; }));
    camera().transform()->SetPosition(Vector3(2.0f, -3.0f, -2.0f));
    camera().orthographicSize = 10.0f;
    ASSERT_TRUE(state());
  }
  Vector3 WorldAt(const Vector2& screen) { return camera().ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.0f)); }
};

TEST_F(WorldMapGestures, APinchKeepsTheWorldPointUnderTheFingersAndStillFingersChangeNothing) {
  // The fingers spread from 100 to 200 pixels apart while their midpoint moves: delta 0.5, the size halves.
  const Vector2 p1(600.0f, 300.0f), p2(800.0f, 300.0f), d1(-40.0f, 10.0f), d2(60.0f, 10.0f);
  const Vector3 before = WorldAt((p1 - d1 + p2 - d2) / 2.0f);
  state()->Drag(p1, d1, p2, d2);
  EXPECT_NEAR(camera().orthographicSize, 5.0f, 1e-4f);
  const Vector3 after = WorldAt((p1 + p2) / 2.0f);
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  EXPECT_EQ(camera().transform()->position().z, -2.0f);

  // Still fingers, and two fingers on one point: no zoom, no move, nothing undefined.
  const Vector3 position = camera().transform()->position();
  for (const Vector2& other : {Vector2(900.0f, 500.0f), Vector2(700.0f, 400.0f)}) {
    state()->Drag(Vector2(700.0f, 400.0f), Vector2(0.0f, 0.0f), other, Vector2(0.0f, 0.0f));
    EXPECT_EQ(camera().orthographicSize, 5.0f);
    EXPECT_EQ(camera().transform()->position(), position);
  }
}

TEST_F(WorldMapGestures, APanFollowsTheFingerAndStopsAtTheWorldsEdge) {
  const Vector2 finger(900.0f, 500.0f), delta(60.0f, -30.0f);
  const Vector3 under = WorldAt(finger - delta);
  state()->Drag(finger, delta);
  const Vector3 now = WorldAt(finger);
  EXPECT_NEAR(now.x, under.x, 1e-3f) << "the point the finger held is under it again";
  EXPECT_NEAR(now.y, under.y, 1e-3f);

  // The map's bounds -64..63 with tiles of 1: the right edge 63.5, less half the view's width, plus 7.
  state()->AddCameraPosition(Vector3(1000.0f, 1000.0f, 0.0f));
  EXPECT_NEAR(camera().transform()->position().x, 63.5f - 10.0f * camera().aspect() + 7.0f, 1e-3f);
  EXPECT_NEAR(camera().transform()->position().y, 64.5f - 10.0f + 7.0f, 1e-3f)
      << "the top edge of row -64 is 64.5, less the half height, plus 7";
  // Zooming out clamps the position at the new size.
  state()->SetCameraZoom(-0.5f);
  EXPECT_NEAR(camera().orthographicSize, 20.0f, 1e-4f);
  EXPECT_NEAR(camera().transform()->position().x, 63.5f - 20.0f * camera().aspect() + 7.0f, 1e-3f);
}

class WorldMapStates : public WorldMapInput {
 protected:
  void SetUp() override {
    // At size 50 the camera makes no segments of its own: only the chunk's tiles 0..15 exist.
    ASSERT_TRUE(Open(Chunk(0, 15, 0, 15), [] { platform::Camera::main()->orthographicSize = 50.0f; }));
  }
  // The job clicks' job ids and tiles, as "jobId x,y".
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const auto& request : JobClicks()) {
      auto body = Engine::JsonObject::Parse(request.BodyText());
      auto id = body->GetObject("modelId");
      out.push_back(body->GetString("jobId") + " " + std::to_string(id->GetLong("x")) + "," +
                    std::to_string(id->GetLong("y")));
    }
    return out;
  }
  void ClickToggle() {
    auto* toggle = platform::InputScript::FindActive("ToggleWorldTerraformMode");
    ASSERT_NE(toggle, nullptr);
    auto at = platform::InputScript::ScreenCentre(*toggle);
    ASSERT_TRUE(at);
    platform::InputEvents::MoveMouse(*at);
    pump.Step();
    platform::InputEvents::PressMouseButton(0);
    pump.Step();
    platform::InputEvents::ReleaseMouseButton(0);
    pump.Step(2);
  }
  bool EverySegmentShowsTerraforming(bool shown) {
    for (auto& [origin, segment] : map().chunkMaps)
      if (segment && segment->showsTerraforming() != shown) return false;
    return !map().chunkMaps.empty();
  }
};

TEST_F(WorldMapStates, ATapSendsTheTilesActionsClickWithExactlyTheTileAndNoContext) {
  EXPECT_EQ(view().guiState()->ToString(), "GuiStateValleyDefault");
  Tap(OnScreen(3, 4));
  ASSERT_TRUE(view().selectedTile());
  EXPECT_EQ(*view().selectedTile(), MapPosition(3, 4));
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return !JobClicks().empty(); }));
  EXPECT_EQ(JobClicks()[0].BodyText(),
            Engine::JsonObject::Parse(
                R"({"jobId":"GetActions","modelId":{"_t":"WorldMapTileModelId","x":3,"y":4,"worldmapId":1}})")
                ->ToString());
  // The demo world offers open land's actions; the menu opens with them.
  SelectionButtons* menu = SelectionButtons::Singleton();
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return menu->IsOpen(); }));
  ASSERT_EQ(menu->_buttonsLower->buttons.size(), 2u);
  EXPECT_EQ(menu->_buttonsLower->buttons[0]->GetButtonId(), "SETTLE");
}

TEST_F(WorldMapStates, TerraformingShowsItsColoursAsksForItsActionsAndTheToggleLeavesIt) {
  ClickToggle();
  ASSERT_TRUE(std::dynamic_pointer_cast<GuiStateWorldMapTerraforming>(view().guiState()));
  EXPECT_EQ(view().guiState()->ToString(), "GuiStateValleyDefault");
  EXPECT_TRUE(EverySegmentShowsTerraforming(true));
  // Tile (0, 4) lies in a demo range: the menu opens with its terraforming actions.
  Tap(OnScreen(0, 4));
  SelectionButtons* menu = SelectionButtons::Singleton();
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return menu->IsOpen(); }));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"GetTerraformingActions 0,4"}));

  ClickToggle();
  ASSERT_TRUE(std::dynamic_pointer_cast<GuiStateWorldMapDefault>(view().guiState()));
  EXPECT_FALSE(std::dynamic_pointer_cast<GuiStateWorldMapTerraforming>(view().guiState()));
  EXPECT_TRUE(EverySegmentShowsTerraforming(false));
  EXPECT_FALSE(menu->IsOpen()) << "a switch closes the menu";
  Tap(OnScreen(1, 4));
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return JobClicks().size() == 2; }));
  EXPECT_EQ(Sent()[1], "GetActions 1,4");
  EXPECT_EQ(view().onSelectedTileChanged.Count(), 2u) << "the released state left; the panel and the new state";
}

TEST_F(WorldMapStates, ATapWhereTheMapHasNoTileClearsTheSelectionAndSendsNothing) {
  Tap(OnScreen(3, 4));
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return JobClicks().size() == 1; }));
  Tap(OnScreen(-20, 4));
  EXPECT_EQ(view().selectedTile(), nullptr);
  testing_support::LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(200));
  EXPECT_EQ(JobClicks().size(), 1u);
}

}  // namespace
