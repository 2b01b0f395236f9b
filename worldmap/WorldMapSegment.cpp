/*
 * Draws one block of map tiles and keeps its tile values, texture coordinates and terraforming
 * colours in step. Initialize sizes the arrays and copies the shared quad layout, so it has to run
 * before Fill. OnBecameVisible asks the map for the block's data, and Fill writes an answer into
 * the arrays and uploads the texture coordinates. One index ties everything together: quad q is
 * column plus row times chunkWidth, and its vertices are 4q to 4q + 3.
 */
#include "worldmap/WorldMapSegment.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/models/WorldMapModel.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapView.h"

namespace {

constexpr std::size_t kTileValues = static_cast<std::size_t>(WorldMapTile::Transparent) + 1;

// A value outside the table gives kTileValues, one past the last slot, which fails the bounds
// check in Find.
std::size_t IndexOf(WorldMapTile tile) {
  const auto value = static_cast<std::int32_t>(tile);
  return value >= 0 && static_cast<std::size_t>(value) < kTileValues ? static_cast<std::size_t>(value) : kTileValues;
}

}  // namespace

const WorldMapSegmentShared::Corners* WorldMapSegmentShared::Find(WorldMapTile tile) const {
  const std::size_t i = IndexOf(tile);
  return i < has_.size() && has_[i] ? &corners_[i] : nullptr;
}

// The reference points into this object and BuildCoordinates refills the table, so callers copy
// the corners instead of keeping it.
const WorldMapSegmentShared::Corners& WorldMapSegmentShared::CornersOf(WorldMapTile tile) const {
  if (const Corners* found = Find(tile)) return *found;
  if (const Corners* transparent = Find(WorldMapTile::Transparent)) return *transparent;
  return none_;
}

std::shared_ptr<platform::Mesh> WorldMapSegmentShared::BuildMesh(int chunkWidth, int chunkHeight, float tileWidth,
                                                                 float tileHeight) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->SetName("Durira Map Chunk Mesh");
  const std::size_t quads = static_cast<std::size_t>(chunkWidth) * static_cast<std::size_t>(chunkHeight);
  std::vector<platform::Vector3> vertices;
  std::vector<int> triangles;
  vertices.reserve(quads * 4);
  triangles.reserve(quads * 6);
  const float tw = tileWidth, th = tileHeight;
  const int h = chunkHeight;
  // Row 0 is the top one, because map y grows downwards here: with 16 rows of height 1, row 0
  // spans y 15 to 16 and row 15 spans 0 to 1. Column 0 spans x from -tileWidth to 0, which the
  // placement in Initialize makes up for.
  for (int r = 0; r < chunkHeight; ++r) {
    for (int k = 0; k < chunkWidth; ++k) {
      const int base = static_cast<int>(vertices.size());
      const float x0 = static_cast<float>(k - 1) * tw, x1 = static_cast<float>(k) * tw;
      const float y0 = static_cast<float>(h - 1 - r) * th, y1 = static_cast<float>(h - r) * th;
      vertices.push_back({x0, y0, 0.0f});
      vertices.push_back({x1, y0, 0.0f});
      vertices.push_back({x0, y1, 0.0f});
      vertices.push_back({x1, y1, 0.0f});
      // Two clockwise triangles sharing the diagonal between vertices 1 and 2. The vertices are
      // pushed in the order of Corners, so coordinates can be copied straight across.
      for (int i : {0, 2, 1, 2, 3, 1}) triangles.push_back(base + i);
    }
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
  return mesh;
}

void WorldMapSegmentShared::BuildCoordinates(const platform::SpriteAtlas* atlas, const platform::Texture2D* texture) {
  corners_.assign(kTileValues, Corners{});
  has_.assign(kTileValues, 0);
  // A missing or empty texture counts as one pixel, which avoids a division by zero.
  const float tw = texture != nullptr && texture->width() > 0 ? static_cast<float>(texture->width()) : 1.0f;
  const float th = texture != nullptr && texture->height() > 0 ? static_cast<float>(texture->height()) : 1.0f;
  for (const auto& entry : Engine::EnumEntries<WorldMapTile>()) {
    const WorldMapTile tile = entry.value;
    const std::string name(entry.name);
    std::shared_ptr<const platform::Sprite> sprite = atlas != nullptr ? atlas->GetSprite(name) : nullptr;
    if (sprite == nullptr) {
      Engine::Logger::LogError("Could not find QuadRenderer data for tile '" + name + "'");
      continue;
    }
    const platform::Rect& r = sprite->rect();
    // Pixels become fractions of the texture: a sprite at x 64, 32 wide, in a 256 pixel texture
    // runs from 64/256 = 0.25 to 95/256, about 0.371.
    auto at = [tw, th](float x, float y) {
      return platform::Vector2(std::clamp(x / tw, 0.0f, 1.0f), std::clamp(y / th, 0.0f, 1.0f));
    };
    // The far edges one pixel inside the rectangle, so a neighbour's pixels never bleed in.
    const float right = r.x + r.width - 1.0f, top = r.y + r.height - 1.0f;
    const std::size_t i = IndexOf(tile);
    corners_[i] = {at(r.x, r.y), at(right, r.y), at(r.x, top), at(right, top)};
    has_[i] = 1;
  }
}

void WorldMapSegment::Initialize(WorldMapView* view, WorldMap* map, std::int32_t minX_, std::int32_t minY_) {
  valleyMap = map;
  minX = minX_;
  minY = minY_;
  // The bounds are inclusive: minX 32 with a width of 16 gives maxX 47.
  maxX = minX + chunkWidth - 1;
  maxY = minY + chunkHeight - 1;
  if (valleyCellAtlas != nullptr) {
    if (auto sprite = valleyCellAtlas->GetSprite("Default")) {
      if (auto texture = platform::Texture2D::FromAsset(sprite->texturePath())) atlasTexture = std::move(texture);
    }
  }
  if (map != nullptr) shared_ = map->SharedSegmentData(*this);

  // Each segment owns its mesh, since texture coordinates and colours differ between segments;
  // writing them to the template would change what later segments copy.
  mesh = std::make_shared<platform::Mesh>();
  if (shared_ && shared_->meshTemplate) *mesh = *shared_->meshTemplate;
  auto* filter = gameObject()->GetComponent<platform::MeshRenderer>();
  if (filter == nullptr) filter = gameObject()->AddComponent<platform::MeshRenderer>();
  filter->mesh = mesh;
  auto* collider = gameObject()->GetComponent<platform::MeshCollider>();
  if (collider == nullptr) collider = gameObject()->AddComponent<platform::MeshCollider>();
  collider->sharedMesh = mesh;

  const std::size_t quads = static_cast<std::size_t>(chunkWidth) * static_cast<std::size_t>(chunkHeight);
  tiles.assign(quads, WorldMapTile::Default);
  drawn_.assign(quads, 0);
  uv.resize(quads * 4);
  // The conditional yields a temporary copy, which this reference keeps alive to the end of the
  // function.
  const WorldMapSegmentShared::Corners& transparent =
      shared_ ? shared_->CornersOf(WorldMapTile::Transparent) : WorldMapSegmentShared::Corners{};
  for (std::size_t q = 0; q < quads; ++q) std::copy(transparent.begin(), transparent.end(), uv.begin() + 4 * q);
  mesh->SetUV(uv);
  terraformingColors.assign(quads * 4, _blockedTerraformingColor);

  auto material = std::make_shared<platform::Material>("Unlit/Transparent Colored");
  if (atlasTexture != nullptr) material->SetMainTexture(atlasTexture->path());
  filter->SetSharedMaterials({material});

  // The mesh's origin lies at its bottom row, so the point is taken one row past the last tile.
  // The half-tile shift then centres column 0 on that point's x and the last row one tileHeight
  // above it.
  platform::Vector3 place = view != nullptr ? view->LogicToWorld(minX, minY + chunkHeight) : platform::Vector3();
  transform()->SetLocalPosition(place + platform::Vector3(tileWidth / 2.0f, tileHeight / 2.0f, 0.0f));

  filter->SetSortingLayerName(sortingLayer);
  if (filter->sortingLayerName() != sortingLayer)
    Engine::Logger::LogError(Engine::Format("Invalid Sorting Layer '{0}'", sortingLayer));
}

void WorldMapSegment::Fill(const WorldMapDataChunk& data) {
  // One chunk has to cover the segment by itself; partial chunks do not add up. A side also counts
  // as covered when the chunk reaches the map's own edge: with a segment up to 15 on a map ending
  // at 9, a chunk ending at 9 is enough.
  if (!isVisited && valleyMap != nullptr) {
    const WorldMap& map = *valleyMap;
    const bool left = minX >= data.minX || map.minX >= data.minX;
    const bool right = data.maxX >= maxX || data.maxX >= map.maxX;
    const bool bottom = minY >= data.minY || map.minY >= data.minY;
    const bool top = data.maxY >= maxY || data.maxY >= map.maxY;
    if (left && right && bottom && top) isVisited = true;
  }

  // The part of the chunk inside the segment; a chunk that misses it changes nothing.
  const std::int32_t x0 = std::max(data.minX, minX), x1 = std::min(data.maxX, maxX);
  // Both ends are inclusive: a segment of 16 to 31 and a chunk of 10 to 20 share 16 to 20.
  const std::int32_t y0 = std::max(data.minY, minY), y1 = std::min(data.maxY, maxY);
  const bool overlaps = x0 <= x1 && y0 <= y1;

  // Terraforming colours: the chunk's own tiles start blocked; its ranges then mark what they allow, each
  // clipped to the segment. Marks an earlier answer set outside this chunk stay.
  if (overlaps) {
    for (std::int32_t y = y0; y <= y1; ++y)
      for (std::int32_t x = x0; x <= x1; ++x) {
        // With minX 16 and a width of 16, x 18 in the third row gives 2 + 2 * 16 = 34, so vertices
        // 136 to 139.
        const std::size_t q = static_cast<std::size_t>(x - minX) + static_cast<std::size_t>(y - minY) * chunkWidth;
        std::fill_n(terraformingColors.begin() + 4 * q, 4, _blockedTerraformingColor);
      }
  }
  if (data.terraformingInfo) {
    for (const auto& range : *data.terraformingInfo) {
      if (!range) continue;
      const MapPosition p1 = range->pos1 ? *range->pos1 : MapPosition();
      const MapPosition p2 = range->pos2 ? *range->pos2 : MapPosition();
      // Subtracted in 64 bits, as positions near the 32-bit limits would overflow. The results are
      // local: a range of 20 to 40 in a segment starting at 16 becomes 4 to 24, clipped to 15 at
      // width 16.
      const std::int64_t rx0 = std::max<std::int64_t>(std::int64_t{p1.x} - minX, 0);
      const std::int64_t ry0 = std::max<std::int64_t>(std::int64_t{p1.y} - minY, 0);
      const std::int64_t rx1 = std::min<std::int64_t>(std::int64_t{p2.x} - minX, chunkWidth - 1);
      const std::int64_t ry1 = std::min<std::int64_t>(std::int64_t{p2.y} - minY, chunkHeight - 1);
      if (rx1 < rx0 || ry1 < ry0) continue;
      for (std::int64_t j = ry0; j <= ry1; ++j)
        for (std::int64_t i = rx0; i <= rx1; ++i) {
          // Excludes is asked in map coordinates, so the segment's origin is added back.
          if (range->Excludes(static_cast<std::int32_t>(i + minX), static_cast<std::int32_t>(j + minY))) continue;
          const std::size_t q = static_cast<std::size_t>(i + j * chunkWidth);
          std::fill_n(terraformingColors.begin() + 4 * q, 4, _allowedTerraformingColor);
        }
    }
  }

  // Tiles: the default over the overlap, then the chunk's own cells that lie in it.
  bool written = false;
  if (overlaps && shared_) {
    auto put = [this](std::int32_t x, std::int32_t y, WorldMapTile tile) {
      const std::size_t q = static_cast<std::size_t>(x - minX) + static_cast<std::size_t>(y - minY) * chunkWidth;
      const WorldMapSegmentShared::Corners& corners = shared_->CornersOf(tile);
      std::copy(corners.begin(), corners.end(), uv.begin() + 4 * q);
      tiles[q] = tile;
      // Tells an answered Default tile from one no answer has reached, which tiles alone cannot,
      // as it starts out filled with Default.
      drawn_[q] = 1;
    };
    for (std::int32_t y = y0; y <= y1; ++y)
      for (std::int32_t x = x0; x <= x1; ++x) put(x, y, data.defaultTile);
    if (data.cells) {
      for (const auto& [position, cell] : *data.cells) {
        // The bounds test also protects put, which indexes the arrays unchecked.
        if (!position || position->x < x0 || position->x > x1 || position->y < y0 || position->y > y1) continue;
        // A position without a cell becomes Default, not the chunk's defaultTile.
        put(position->x, position->y, cell ? cell->tile : WorldMapTile::Default);
      }
    }
    written = true;
  }
  // Uploaded once after all the writes, not per tile.
  if (mesh && (written || mesh->uv().empty())) mesh->SetUV(uv);
}

// Fill changes terraformingColors without calling SetColors, so new marks are handed to the mesh
// by another call of this.
void WorldMapSegment::ShowTerraforming(bool show) {
  showTerraforming_ = show;
  if (!mesh) return;
  if (show) {
    mesh->SetColors(terraformingColors);
  } else {
    mesh->SetColors({});
  }
}

WorldMapTile WorldMapSegment::GetTileGlobal(const MapPosition& p) const {
  return GetTileLocalized(MapPosition(p.x - minX, p.y - minY));
}

bool WorldMapSegment::IsDrawn(std::int32_t x, std::int32_t y) const {
  if (!Contains(x, y)) return false;
  // Before Initialize the bounds are all 0, so (0, 0) passes Contains while drawn_ is still empty;
  // the size check below covers that.
  const std::size_t q = static_cast<std::size_t>(x - minX) + static_cast<std::size_t>(y - minY) * chunkWidth;
  return q < drawn_.size() && drawn_[q] != 0;
}

// Positions outside the segment read as Default. Inside it, tiles must already have been sized by
// Initialize.
WorldMapTile WorldMapSegment::GetTileLocalized(const MapPosition& p) const {
  if (p.x < 0 || p.y < 0 || p.x >= chunkWidth || p.y >= chunkHeight) return WorldMapTile::Default;
  return tiles[static_cast<std::size_t>(p.x) + static_cast<std::size_t>(p.y) * chunkWidth];
}

void WorldMapSegment::OnBecameVisible() {
  if (isVisited || valleyMap == nullptr) return;
  // Set before the request, so coming into view again while the answer is pending sends no second
  // one. Fill sets it too, so a segment already covered by another answer does not ask.
  isVisited = true;
  valleyMap->RequestMapData(minX, minY, maxX, maxY);
}
