#pragma once
// One rectangle of chunkWidth x chunkHeight world-map tiles drawn as a single mesh of quads whose texture
// coordinates point into the tile atlas. It stores each position's tile, keeps a second set of vertex colours
// marking where terraforming is allowed, and asks the map for its tiles the first time a camera sees it.
//
// The quad layout and the atlas coordinates are built once per map (WorldMapSegmentShared) and shared by
// every segment; a segment only copies the layout and looks coordinates up.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/assets/WorldMapTile.h"
#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace platform {
class Mesh;
class SpriteAtlas;
class Texture2D;
}  // namespace platform

class MapPosition;
class WorldMap;
class WorldMapDataChunk;
class WorldMapView;

// What every segment of one map shares: the quad mesh and the atlas coordinates of every tile value.
class WorldMapSegmentShared {
 public:
  using Corners = std::array<platform::Vector2, 4>;  // left-bottom, right-bottom, left-top, right-top

  std::shared_ptr<platform::Mesh> meshTemplate;
  // Corners of a tile value; null when the atlas has no sprite of that name.
  const Corners* Find(WorldMapTile tile) const;
  // Corners of the value, or of Transparent where the atlas lacks it (zeros when it lacks both).
  const Corners& CornersOf(WorldMapTile tile) const;

  // The quad layout of a chunkWidth x chunkHeight segment, named "Durira Map Chunk Mesh".
  static std::shared_ptr<platform::Mesh> BuildMesh(int chunkWidth, int chunkHeight, float tileWidth,
                                                   float tileHeight);
  // One entry per tile value the atlas holds, the far edges one pixel in; logs each value it lacks.
  void BuildCoordinates(const platform::SpriteAtlas* atlas, const platform::Texture2D* texture);

 private:
  std::vector<Corners> corners_;  // by tile value
  std::vector<char> has_;
  Corners none_{};
};

class WorldMapSegment : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(WorldMapSegment)

  // Template values.
  int chunkWidth = 16;
  int chunkHeight = 16;
  float tileWidth = 1.0f;
  float tileHeight = 1.0f;
  std::string defaultTile;  // not read
  std::string sortingLayer = "Default";
  platform::Color _allowedTerraformingColor = platform::Color(0.4f, 1.0f, 0.4f, 1.0f);
  platform::Color _blockedTerraformingColor = platform::Color(1.0f, 0.4f, 0.4f, 1.0f);
  std::shared_ptr<platform::SpriteAtlas> valleyCellAtlas;

  // Taken from the atlas sprite "Default" at Initialize.
  std::shared_ptr<platform::Texture2D> atlasTexture;

  std::vector<WorldMapTile> tiles;  // (x - minX) + (y - minY) * chunkWidth
  std::vector<platform::Vector2> uv;
  std::vector<platform::Color> terraformingColors;
  WorldMap* valleyMap = nullptr;
  std::int32_t minX = 0;
  std::int32_t maxX = 0;
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  bool isVisited = false;
  std::shared_ptr<platform::Mesh> mesh;
  EventListener<> onDataFilled{"WorldMapSegment.onDataFilled", nullptr};

  void Initialize(WorldMapView* view, WorldMap* map, std::int32_t minX, std::int32_t minY);
  // Marks coverage, resets and re-marks the terraforming colours of the chunk's part of the segment, and
  // writes the chunk's tiles there.
  void Fill(const WorldMapDataChunk& data);
  // The mesh's vertex colours become the terraforming colours, or none.
  void ShowTerraforming(bool show);
  bool showsTerraforming() const { return showTerraforming_; }

  WorldMapTile GetTileGlobal(const MapPosition& p) const;
  WorldMapTile GetTileLocalized(const MapPosition& p) const;
  void DataFilled() { onDataFilled.Trigger(); }
  bool Contains(std::int32_t x, std::int32_t y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
  // An answer has written the tile at that world position: it shows its picture, not the empty quad.
  bool IsDrawn(std::int32_t x, std::int32_t y) const;

 protected:
  void OnBecameVisible() override;

 private:
  std::shared_ptr<const WorldMapSegmentShared> shared_;
  std::vector<char> drawn_;  // by quad, like tiles
  bool showTerraforming_ = false;
};
