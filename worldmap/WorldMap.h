#pragma once
// The scene component that holds the world map's tiles. The client keeps segments of chunkWidth x
// chunkHeight tiles keyed by origin, created for the area the camera shows; a segment seen for the first
// time asks for its tiles, and every such ask of one frame goes out as one "rest/map" request. An answer's
// chunks fill every segment they overlap and update the city markers. Zoomed far out, the world's
// background image is drawn in front and the overlay grows more opaque.
//
// Origins floor: a tile x belongs to the segment at floor(x / chunkWidth) * chunkWidth, so negative tiles
// lie in the segment that contains them. Segments and markers stay until the scene goes.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/assets/WorldMapTile.h"
#include "foundation/events/EventListener.h"
#include "data/models/MapPosition.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"

namespace platform {
class Camera;
class Material;
class Texture2D;
}  // namespace platform

class CampaignModel;
class WorldMapCellModel;
class WorldMapCity;
class WorldMapModel;
class WorldMapSegment;
class WorldMapSegmentShared;
class WorldMapTemplates;
class WorldMapView;

class WorldMap : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(WorldMap)

  struct PositionLess {
    bool operator()(const MapPosition& a, const MapPosition& b) const {
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    }
  };

  WorldMapView* _worldMapView = nullptr;
  platform::Ref<WorldMapTemplates> valleyTemplates;
  std::int32_t minX = 0;
  std::int32_t maxX = 0;
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  float imageModeCameraSize = 40.0f;
  std::map<MapPosition, platform::Ref<WorldMapSegment>, PositionLess> chunkMaps;
  std::map<MapPosition, platform::Ref<WorldMapCity>, PositionLess> cities;
  // Rectangles waiting for the batch, each {minX, minY, maxX, maxY}; none while no batch is open.
  std::optional<std::vector<std::array<std::int32_t, 4>>> requestedChunkCoords;
  platform::Ref<platform::Camera> mainCamera;
  platform::Vector3 oldCamPos;
  float oldOrthoSize = 0.0f;
  std::shared_ptr<platform::Material> _overlayMaterialInstance;
  // The background image once downloaded.
  std::shared_ptr<platform::Texture2D> backgroundTexture;

  // From the segment template.
  int chunkWidth() const { return chunkWidth_; }
  int chunkHeight() const { return chunkHeight_; }
  float tileWidth() const { return tileWidth_; }
  float tileHeight() const { return tileHeight_; }

  void Initialize(WorldMapView* view, const std::shared_ptr<WorldMapModel>& model);
  void UpdateMap(const std::shared_ptr<WorldMapModel>& model);
  WorldMapSegment* GetValleyMapChunk(std::int32_t x, std::int32_t y);
  MapPosition GetChunkPosition(std::int32_t x, std::int32_t y) const;
  MapPosition GetChunkPosition(const MapPosition& p) const { return GetChunkPosition(p.x, p.y); }
  void RequestMapData(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY);
  // A segment exists for the position and contains it.
  bool TileExists(const MapPosition& p) const;
  // An answer has filled the tile: the map shows its picture there.
  bool TileDrawn(const MapPosition& p) const;
  WorldMapTile GetTileByPosition(const MapPosition& p) const;
  WorldMapCity* GetCityByPosition(const MapPosition& p) const;
  void ShowTerraforming(bool show);
  void AddOrUpdateCity(const MapPosition& position, const std::shared_ptr<WorldMapCellModel>& cell);
  // The marker scale by camera size (city markers).
  void UpdateCities();

  // What every segment of this map shares, built by the first segment that asks, with its sizes.
  std::shared_ptr<const WorldMapSegmentShared> SharedSegmentData(const WorldMapSegment& asking);

  void OnServerModelEventOnOnModelAppeared(const std::shared_ptr<CampaignModel>& campaign);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  platform::Routine ImageRoutine(std::string imagePath);
  platform::Routine BatchRoutine();
  void ApplyImage();
  void ScanVisibleArea();
  WorldMapSegment* FindSegment(const MapPosition& origin) const;

  int chunkWidth_ = 16;
  int chunkHeight_ = 16;
  float tileWidth_ = 1.0f;
  float tileHeight_ = 1.0f;
  bool initialized_ = false;
  std::shared_ptr<WorldMapSegmentShared> shared_;
  Subscription campaignAppeared_;
};
