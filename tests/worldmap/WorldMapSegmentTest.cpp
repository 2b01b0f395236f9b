// Segments on their own: the quad layout, the atlas coordinates, and fills (coverage, terraforming ranges,
// tiles) against a small fixture atlas; and the single-cell object drawn from the same atlas.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Templates.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Valley.h"
#include "data/assets/ValleyComponents.h"
#include "data/models/WorldMapModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/data/AssetHub.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapSegment.h"

namespace {

using platform::Vector2;
using platform::Vector3;

// Four sprites in a 256 x 256 texture: Transparent, Default, Water1111 and Tree1 (no rocks).
std::shared_ptr<platform::SpriteAtlas> FixtureAtlas() {
  // The atlas is built in memory, so these tests choose exactly which tiles exist and which are
  // missing.
  auto atlas = std::make_shared<platform::SpriteAtlas>("Fixture");
  auto add = [&](const char* name, float x, float y) {
    atlas->Add(std::make_shared<platform::Sprite>(name, "fixture.png", platform::Rect(x, y, 32.0f, 32.0f)));
  };
  add("Transparent", 0.0f, 0.0f);
  add("Default", 32.0f, 0.0f);
  // Its x and y differ, and Tree1 has them swapped, so coordinates with the axes mixed up would
  // not compare equal.
  add("Water1111", 64.0f, 128.0f);
  add("Tree1", 128.0f, 64.0f);
  return atlas;
}

// Decodes a bare chunk without a surrounding model, so the world's bounds have to come from the
// map the fixture sets up.
std::shared_ptr<WorldMapDataChunk> Chunk(std::string_view json) {
  return WorldMapDataChunk::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(json)));
}

// The map here never receives a model; it only lends its bounds and the shared atlas data to the
// segments.
class Segments : public ::testing::Test {
 protected:
  Segments() {
    // Registered before any test decodes a chunk.
    Engine::RegisterAllDecoders();
    The::ResetForTesting();
    map = platform::GameObject::Create("Map")->AddComponent<WorldMap>();
    // Set by hand and wide enough that the edges matter only where a test narrows them.
    map->minX = map->minY = -64;
    map->maxX = map->maxY = 63;
  }
  ~Segments() override { The::ResetForTesting(); }

  // A 4 x 2 segment of 1 x 1 tiles at the origin.
  WorldMapSegment* Make(std::int32_t minX = 0, std::int32_t minY = 0) {
    // The game object owns the component, so the returned pointer must not be deleted. Each call
    // makes a separate segment, which lets loops start every case unfilled.
    auto* segment = platform::GameObject::Create("Segment")->AddComponent<WorldMapSegment>();
    segment->chunkWidth = 4;
    segment->chunkHeight = 2;
    segment->valleyCellAtlas = FixtureAtlas();
    segment->atlasTexture = std::make_shared<platform::Texture2D>(256, 256, "fixture.png");
    segment->_allowedTerraformingColor = platform::Color::green;
    segment->_blockedTerraformingColor = platform::Color::red;
    // Comes last, because it works from the sizes, atlas, texture and colours set above.
    segment->Initialize(nullptr, map, minX, minY);
    return segment;
  }
  // Colours are stored per vertex, four to a quad, so the first of each four stands for its tile.
  // Quads are numbered y * 4 + x, which makes tile 2, 1 quad 6.
  static std::set<int> Allowed(const WorldMapSegment& segment) {
    std::set<int> out;
    for (std::size_t q = 0; q * 4 < segment.terraformingColors.size(); ++q)
      if (segment.terraformingColors[q * 4] == platform::Color::green) out.insert(static_cast<int>(q));
    return out;
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
  WorldMap* map = nullptr;
};

TEST(SegmentLayout, QuadsRunRowByRowWithRowZeroOnTop) {
  // Eight quads give 8 x 4 = 32 vertices and 8 x 6 = 48 indices.
  auto mesh = WorldMapSegmentShared::BuildMesh(4, 2, 1.0f, 1.0f);
  EXPECT_EQ(mesh->name(), "Durira Map Chunk Mesh");
  ASSERT_EQ(mesh->vertices().size(), 32u);
  ASSERT_EQ(mesh->triangles().size(), 48u);
  // The corners run bottom left, bottom right, top left, top right. Texture coordinates use the
  // same order, so changing one without the other would twist the tiles.
  EXPECT_EQ(std::vector<Vector3>(mesh->vertices().begin(), mesh->vertices().begin() + 4),
            (std::vector<Vector3>{{-1, 1, 0}, {0, 1, 0}, {-1, 2, 0}, {0, 2, 0}}));
  // Vertex 20 begins quad 5, which is column 1 of row 1. It lies one unit below row 0.
  EXPECT_EQ(std::vector<Vector3>(mesh->vertices().begin() + 20, mesh->vertices().begin() + 24),
            (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
  // Both triangles of the quad wind clockwise; reversing them would turn the face away from the
  // viewer.
  EXPECT_EQ(std::vector<int>(mesh->triangles().begin() + 30, mesh->triangles().begin() + 36),
            (std::vector<int>{20, 22, 21, 22, 23, 21}));
}

TEST_F(Segments, AtlasCoordinatesKeepTheFarEdgesOnePixelInAndMissingTilesDrawTransparent) {
  WorldMapSegmentShared shared;
  shared.BuildCoordinates(FixtureAtlas().get(), std::make_shared<platform::Texture2D>(256, 256, "fixture.png").get());
  const auto* water = shared.Find(WorldMapTile::Water1111);
  ASSERT_NE(water, nullptr);
  // The sprite starts at 64, 128 in a 256 pixel texture, hence 0.25 and 0.5. The far edges are (64
  // + 31) / 256 = 0.37109375 and (128 + 31) / 256 = 0.62109375. Stopping a pixel short keeps a
  // neighbouring sprite from bleeding in.
  EXPECT_EQ(*water, (WorldMapSegmentShared::Corners{Vector2(0.25f, 0.5f), Vector2(0.37109375f, 0.5f),
                                                    Vector2(0.25f, 0.62109375f), Vector2(0.37109375f, 0.62109375f)}));
  // Find tells the caller that a tile is missing, while CornersOf always has something to draw.
  EXPECT_EQ(shared.Find(WorldMapTile::Rock1111), nullptr);
  EXPECT_EQ(shared.CornersOf(WorldMapTile::Rock1111), *shared.Find(WorldMapTile::Transparent));
  EXPECT_TRUE(log.Contains("Could not find QuadRenderer data for tile 'Rock1111'"));
  EXPECT_FALSE(log.Contains("tile 'Water1111'"));
}

TEST_F(Segments, ANewSegmentShowsNothingAndReportsDefault) {
  WorldMapSegment* segment = Make(8, -2);
  // The last column is minX + width - 1, here 8 + 4 - 1 = 11, and the last row is -2 + 2 - 1 = -1.
  EXPECT_EQ(segment->maxX, 11);
  EXPECT_EQ(segment->maxY, -1);
  const auto transparent = map->SharedSegmentData(*segment)->CornersOf(WorldMapTile::Transparent);
  ASSERT_EQ(segment->mesh->uv().size(), 32u);
  // What is stored and what is drawn differ on purpose: the tile reads Default, but its quad shows
  // Transparent, not the atlas's Default sprite.
  for (std::size_t i = 0; i < segment->mesh->uv().size(); ++i) EXPECT_EQ(segment->mesh->uv()[i], transparent[i % 4]);
  EXPECT_EQ(segment->GetTileGlobal(MapPosition(9, -1)), WorldMapTile::Default);
  EXPECT_TRUE(segment->mesh->colors().empty());
}

TEST_F(Segments, CoverageCountsTheWorldsEdgesAsCovered) {
  struct Case {
    const char* chunk;
    std::int32_t worldMaxX;
    bool visited;
  };
  // A segment counts as visited when one chunk covers all of it that lies inside the world.
  // Columns 0..2 leave column 3 open in the third case, but in the fourth the world itself ends at
  // 2, so nothing is left to ask for. The last case misses column 0.
  for (const Case& c : {Case{R"({"minX":0,"maxX":3,"minY":0,"maxY":1})", 63, true},
                        Case{R"({"minX":-1,"maxX":5,"minY":-1,"maxY":2})", 63, true},
                        Case{R"({"minX":0,"maxX":2,"minY":0,"maxY":1})", 63, false},
                        Case{R"({"minX":0,"maxX":2,"minY":0,"maxY":1})", 2, true},
                        Case{R"({"minX":1,"maxX":3,"minY":0,"maxY":1})", 63, false}}) {
    // Narrowed before the segment is made, so it holds during setup as well as during the fill.
    map->maxX = c.worldMaxX;
    WorldMapSegment* segment = Make();
    segment->Fill(*Chunk(c.chunk));
    EXPECT_EQ(segment->isVisited, c.visited) << c.chunk << " world maxX " << c.worldMaxX;
  }
}

TEST_F(Segments, RangesMarkTheirTilesClippedToTheSegment) {
  struct Case {
    const char* range;
    std::set<int> allowed;
  };
  // A coordinate left out counts as 0, so the second range runs from 1, 0 to 1, 1 and marks quads
  // 1 and 5. The third has its corners reversed and marks nothing; they are not swapped. The last
  // is cut to the segment's eight tiles and then loses 2, 0, which is quad 2.
  for (const Case& c : {Case{R"({"pos1":{"x":2,"y":1},"pos2":{"x":2,"y":1}})", {6}},
                        Case{R"({"pos1":{"x":1},"pos2":{"x":1,"y":1}})", {1, 5}},
                        Case{R"({"pos1":{"x":3},"pos2":{"x":1,"y":1}})", {}},
                        Case{R"({"pos1":{"x":10},"pos2":{"x":12,"y":1}})", {}},
                        Case{R"({"pos1":{"x":-5,"y":-5},"pos2":{"x":10,"y":10},"excludes":[{"x":2}]})",
                             {0, 1, 3, 4, 5, 6, 7}}}) {
    WorldMapSegment* segment = Make();
    segment->Fill(*Chunk(std::string(R"({"minX":0,"maxX":3,"minY":0,"maxY":1,"terraformingInfo":[)") + c.range + "]}"));
    EXPECT_EQ(Allowed(*segment), c.allowed) << c.range;
  }
}

TEST_F(Segments, APartialChunkChangesOnlyItsOwnTilesAndColours) {
  WorldMapSegment* segment = Make();
  segment->Fill(*Chunk(R"({"minX":0,"maxX":3,"minY":0,"maxY":1,"defaultTile":"Water1111",)"
                       R"("terraformingInfo":[{"pos1":{},"pos2":{"x":3,"y":1}}]})"));
  // Only tile 0, 0 of this chunk overlaps the segment. It brings no ranges, so that one tile turns
  // blocked while the other seven keep their earlier colour. The cell key is a world position: it
  // lands on 0, 0 although the chunk starts at column -2.
  segment->Fill(*Chunk(R"({"minX":-2,"maxX":0,"minY":0,"maxY":0,"cells":{"0:0":{"tile":"Tree1"}}})"));
  EXPECT_EQ(Allowed(*segment), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(segment->GetTileGlobal(MapPosition(0, 0)), WorldMapTile::Tree1);
  EXPECT_EQ(segment->GetTileGlobal(MapPosition(1, 0)), WorldMapTile::Water1111);
  const auto& shared = *map->SharedSegmentData(*segment);
  // Quad 0 owns entries 0 to 3 and quad 1 starts at 4, so these two lines compare the changed tile
  // with its untouched neighbour.
  EXPECT_EQ(segment->mesh->uv()[0], shared.CornersOf(WorldMapTile::Tree1)[0]);
  EXPECT_EQ(segment->mesh->uv()[4], shared.CornersOf(WorldMapTile::Water1111)[0]);

  // A tile the atlas lacks is stored and drawn as Transparent.
  segment->Fill(*Chunk(R"({"minX":3,"maxX":3,"minY":1,"maxY":1,"defaultTile":"Rock1111"})"));
  EXPECT_EQ(segment->GetTileGlobal(MapPosition(3, 1)), WorldMapTile::Rock1111);
  // Tile 3, 1 is quad 1 * 4 + 3 = 7, whose first entry is 28.
  EXPECT_EQ(segment->mesh->uv()[28], shared.CornersOf(WorldMapTile::Transparent)[0]);

  // The segment keeps its colours in its own list through every fill. They reach the mesh only
  // while the display is on, and switching it off empties the mesh's list.
  segment->ShowTerraforming(true);
  EXPECT_EQ(segment->mesh->colors(), segment->terraformingColors);
  segment->ShowTerraforming(false);
  EXPECT_TRUE(segment->mesh->colors().empty());
}

}  // namespace

namespace {

TEST_F(Segments, ASingleCellShowsItsTilesSpriteAndHidesForOpenLand) {
  // Has to run before the template is looked up by name below.
  RegisterContentTemplates();
  auto database = std::make_shared<SO_Database>();
  database->_valley = std::make_shared<SO_Valley>();
  database->_valley->_spriteAtlas = FixtureAtlas();
  // Must outlive the cell's use of the atlas, so it stays in scope to the end of the test.
  asset_test::AssetHub hub(database);
  auto* cell = platform::Instantiate<WorldMapCell>(platform::Template("WorldMapCell"));
  ASSERT_TRUE(cell && cell->_terrainTop);
  auto model = std::make_shared<WorldMapCellModelv2>();
  model->x = 3;
  model->y = -2;
  model->tile = WorldMapTile::Water1111;
  cell->SetOrUpdateModel(model);
  EXPECT_EQ(cell->model(), model);
  EXPECT_EQ(cell->_terrainTop->sprite->name(), "Water1111");
  EXPECT_TRUE(cell->_terrainTop->enabled());
  // A single cell lies in the x/z plane with its row unnegated, unlike the segments and the
  // marker, which use x and -y.
  EXPECT_EQ(cell->transform()->localPosition(), Vector3(3.0f, 0.0f, -2.0f));
  // The same model object is changed and passed again, so the cell must redraw even when the
  // pointer is the one it already holds.
  model->tile = WorldMapTile::Default;
  cell->SetOrUpdateModel(model);
  // The atlas does have a sprite named Default, so the empty picture is a choice of the cell and
  // not a failed lookup.
  EXPECT_EQ(cell->_terrainTop->sprite, nullptr);
  EXPECT_FALSE(cell->_terrainTop->enabled());
}

}  // namespace
