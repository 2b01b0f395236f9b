/*
 * Drives a loop between the camera and the server. Update scans the visible area and creates the
 * segments it lacks, their requests gather into a batch, and UpdateMap later writes the answer
 * into segments and city markers. Awake reads the templates and segment sizes, and Initialize sets
 * the view and the world's bounds; Update stays idle until Initialize has run, and UpdateMap clips
 * chunks against those bounds, so they have to be set first. Segments are looked up by floored
 * origin, markers by exact tile.
 */
#include "worldmap/WorldMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/config/ProjectConfig.h"
#include "data/events/EventManager.h"
#include "data/models/CampaignModel.h"
#include "data/models/ModelManager.h"
#include "data/models/WorldMapModel.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/SpriteRenderer.h"
#include "server/ServerManager.h"
#include "server/net/HTTPRequest.h"
#include "server/requests/WorldMapRequest.h"
#include "worldmap/CampaignRenderer.h"
#include "worldmap/WorldMapCity.h"
#include "worldmap/WorldMapSegment.h"
#include "worldmap/WorldMapView.h"

namespace {

// Floor division, so that negative positions key to the segment that holds them.
std::int32_t FloorTo(std::int32_t value, std::int32_t step) {
  // With step 16, value -1 divides to 0 with a remainder, so it drops to -1 and gives -16; -16
  // divides evenly and stays -16; 17 gives 16. Plain division would put -1 into segment 0. The
  // step has to be positive, and the 64-bit product cannot overflow before it is narrowed.
  const std::int64_t q = std::int64_t{value} / step;
  const std::int64_t floored = (std::int64_t{value} % step != 0 && value < 0) ? q - 1 : q;
  return static_cast<std::int32_t>(floored * step);
}

}  // namespace

void WorldMap::Awake() {
  campaignAppeared_ = EventManager::ServerModelEvent<CampaignModel>::OnModelAppeared().Subscribe(
      this, {this, &WorldMap::OnServerModelEventOnOnModelAppeared});
  // Campaigns that appeared before the subscription raise no further event for it, so they are run
  // through the same handler here.
  The::modelManager().ForEachCopy<CampaignModel>(
      [this](const std::shared_ptr<CampaignModel>& campaign) { OnServerModelEventOnOnModelAppeared(campaign); });
  mainCamera = platform::Camera::main();
  valleyTemplates = WorldMapView::IsCurrent() ? WorldMapView::Templates() : nullptr;
  // The sizes are values of the segment template: read once from a dormant copy.
  if (valleyTemplates && valleyTemplates->valleyMapChunkTemplate) {
    platform::GameObject* holder = platform::GameObject::Create("WorldMapSegment prototype");
    // The holder is switched off before the copy is made under it, so the copy is inactive from
    // the start.
    holder->SetActive(false);
    holder->transform()->SetParent(transform(), false);
    if (auto* prototype =
            platform::Instantiate<WorldMapSegment>(valleyTemplates->valleyMapChunkTemplate, holder->transform())) {
      // At least 1, because FloorTo divides by these sizes and the segment loops step by them: a
      // zero would divide by zero or never end.
      chunkWidth_ = std::max(1, prototype->chunkWidth);
      chunkHeight_ = std::max(1, prototype->chunkHeight);
      tileWidth_ = prototype->tileWidth;
      tileHeight_ = prototype->tileHeight;
    }
  }
}

void WorldMap::OnDestroy() {
  EventManager::ServerModelEvent<CampaignModel>::OnModelAppeared().UnSubscribe(this, campaignAppeared_);
}

void WorldMap::OnServerModelEventOnOnModelAppeared(const std::shared_ptr<CampaignModel>& campaign) {
  if (_worldMapView != nullptr) _worldMapView->DrawCampaign(campaign);
}

// Without a view the map stays uninitialized and Update does nothing. The view and bounds are set
// before the image download starts, because ApplyImage reads both.
void WorldMap::Initialize(WorldMapView* view, const std::shared_ptr<WorldMapModel>& model) {
  if (view == nullptr) {
    Engine::Logger::LogError("valleyView may not be null");
    return;
  }
  _worldMapView = view;
  // The bounds are inclusive, so a missing model leaves a world of the single tile (0, 0).
  minX = model ? model->worldMapMinX : 0;
  maxX = model ? model->worldMapMaxX : 0;
  minY = model ? model->worldMapMinY : 0;
  maxY = model ? model->worldMapMaxY : 0;
  if (model && model->imagePath) StartCoroutine(ImageRoutine(*model->imagePath));
  if (view->uiOverlay) {
    const std::shared_ptr<platform::Material>& current = view->uiOverlay->material;
    // The overlay gets its own copy of the material, so the alpha that Update sets does not reach
    // other users of the original.
    _overlayMaterialInstance = current ? platform::Material::Copy(*current) : std::make_shared<platform::Material>();
    view->uiOverlay->material = _overlayMaterialInstance;
  }
  initialized_ = true;
}

// The path is taken by value: the coroutine outlives the call that started it, and a reference
// into the model could dangle after the wait.
platform::Routine WorldMap::ImageRoutine(std::string imagePath) {
  const Engine::ProjectConfig* config = The::config();
  std::string address = config != nullptr ? config->lobbyServerAddress.value_or(std::string()) : std::string();
  auto request = std::make_shared<HTTP::Request>("GET", address + imagePath);
  // The callback is empty because the routine polls HasResponse instead. The shared pointer
  // captured by that poll keeps the request alive meanwhile.
  request->Send([](const std::shared_ptr<HTTP::Request>&) {});
  auto done = platform::WaitUntil([request] { return request->HasResponse(); });
  co_await done;
  // The exception is looked at first, as a failed request may have no usable status. Statuses 200
  // to 299 pass; anything else ends the routine without an image.
  if (request->exception || request->status() < 200 || request->status() >= 300) {
    Engine::Logger::LogError(request->exception ? *request->exception
                                                : "HTTP/1.1 " + std::to_string(request->status()) + " for " +
                                                      HTTP::Request::WithoutQuery(request->uri));
    co_return;
  }
  auto texture = std::make_shared<platform::Texture2D>();
  std::string error;
  if (!texture->LoadImage(request->ResponseBytes(), error)) {
    Engine::Logger::LogError(error + " (" + HTTP::Request::WithoutQuery(request->uri) + ")");
    co_return;
  }
  // Assigned only after decoding succeeded, so a failed download leaves the field as it was.
  backgroundTexture = std::move(texture);
  ApplyImage();
}

void WorldMap::ApplyImage() {
  if (_worldMapView == nullptr || backgroundTexture == nullptr) return;
  // Both ends count: bounds 0..63 make 64 columns. The 64-bit type keeps extreme bounds from
  // overflowing.
  const std::int64_t columns = std::int64_t{maxX} - minX + 1;
  if (columns <= 0) {
    // No column to spread the image over: a scale would be infinite or negative.
    Engine::Logger::LogError(Engine::Format("WorldMap: bounds {0}..{1} have no column; no background image",
                                            minX, maxX));
    return;
  }
  // A texture 2048 pixels wide over 64 columns gives 32 pixels per unit, so the image spans one
  // unit per column. The height follows the same scale and is not fitted to minY and maxY.
  const float pixelsPerUnit = static_cast<float>(backgroundTexture->width()) / static_cast<float>(columns);
  auto sprite = std::make_shared<platform::Sprite>(
      "WorldMapImage", backgroundTexture->path(),
      platform::Rect(0.0f, 0.0f, static_cast<float>(backgroundTexture->width()),
                     static_cast<float>(backgroundTexture->height())),
      platform::Vector2(0.0f, 1.0f), pixelsPerUnit);
  // Puts the one shared sprite on a target, reusing its renderer if it has one, so that applying
  // the image again adds no second renderer.
  auto apply = [&sprite](platform::Transform* target) {
    if (target == nullptr) return;
    auto* renderer = target->gameObject()->GetComponent<platform::SpriteRenderer>();
    if (renderer == nullptr) renderer = target->gameObject()->AddComponent<platform::SpriteRenderer>();
    renderer->sprite = sprite;
    target->SetLocalPosition(platform::Vector3(0.5f, -0.5f, 0.0f));
  };
  apply(_worldMapView->uiImage.get());
  for (const auto& image : _worldMapView->uiImages) apply(image.get());
}

// Merges an answer into the map in a fixed order: tiles first, then the cities of the chunks, then
// own cities, and last the campaign paths, whose clipping depends on the filled tiles. Parts the
// model lacks are left as they are.
void WorldMap::UpdateMap(const std::shared_ptr<WorldMapModel>& model) {
  if (!model) return;
  const bool terraforming =
      WorldMapView::IsCurrent() &&
      std::dynamic_pointer_cast<GuiStateWorldMapTerraforming>(WorldMapView::View()->guiState()) != nullptr;
  if (model->chunks) {
    for (const auto& chunk : *model->chunks) {
      // Drops null chunks and reversed rectangles, which hold no tile.
      if (!chunk || chunk->maxX < chunk->minX || chunk->maxY < chunk->minY) continue;
      // Only the chunk's part inside the world makes segments: an answer's rectangle is outside data, and
      // one reaching far beyond the world would otherwise make segments without limit.
      const std::int32_t x0 = std::max(chunk->minX, minX), x1 = std::min(chunk->maxX, maxX);
      const std::int32_t y0 = std::max(chunk->minY, minY), y1 = std::min(chunk->maxY, maxY);
      if (x1 < x0 || y1 < y0) {
        Engine::Logger::LogWarning(Engine::Format(
            "WorldMap.UpdateMap: chunk {0}..{1} x {2}..{3} lies outside the world {4}..{5} x {6}..{7}; skipped",
            chunk->minX, chunk->maxX, chunk->minY, chunk->maxY, minX, maxX, minY, maxY));
        continue;
      }
      // Every segment the chunk's part overlaps, from the segment of its first tile to that of its last.
      const std::int64_t lastY = GetChunkPosition(x1, y1).y;
      const std::int64_t lastX = GetChunkPosition(x1, y1).x;
      // With segments 16 wide, columns 10..33 start at origin 0 and end at origin 32, so the loop
      // visits 0, 16 and 32. The counters are 64-bit because the step past the last origin could
      // overflow 32 bits.
      const MapPosition first = GetChunkPosition(x0, y0);
      for (std::int64_t y = first.y; y <= lastY; y += chunkHeight_) {
        for (std::int64_t x = first.x; x <= lastX; x += chunkWidth_) {
          WorldMapSegment* segment = GetValleyMapChunk(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
          if (segment == nullptr) continue;
          // The whole chunk is handed over, not the clipped part; clipping only decides which
          // segments are visited.
          segment->Fill(*chunk);
          // A segment created just now has missed earlier calls of the map-wide ShowTerraforming,
          // so it is given the current state here.
          segment->ShowTerraforming(terraforming);
        }
      }
    }
    for (const auto& chunk : *model->chunks) {
      if (!chunk || !chunk->cells) continue;
      // Cells without a city are passed on too: that is how a marker learns that its city is gone.
      for (const auto& [position, cell] : *chunk->cells)
        if (position) AddOrUpdateCity(*position, cell);
    }
  }
  // Applied after the chunks, so where both name the same tile the own entry has the last word.
  if (model->ownCities) {
    for (const auto& [position, cell] : *model->ownCities)
      if (position) AddOrUpdateCity(*position, cell);
  }
  // Tiles the answer filled may lie under parts of paths that were hidden until now.
  if (model->chunks && _worldMapView != nullptr) {
    for (auto& [id, renderer] : _worldMapView->campaignRenderers)
      if (CampaignRenderer* r = renderer.get()) r->ClipToMap();
  }
}

// Rounds each axis down to a segment origin: with 16 x 16 segments, tile (35, -3) belongs to
// origin (32, -16).
MapPosition WorldMap::GetChunkPosition(std::int32_t x, std::int32_t y) const {
  return MapPosition(FloorTo(x, chunkWidth_), FloorTo(y, chunkHeight_));
}

// Expects an origin from GetChunkPosition; another tile of the segment finds nothing. The result
// is null as well when the stored reference no longer leads to an object.
WorldMapSegment* WorldMap::FindSegment(const MapPosition& origin) const {
  auto it = chunkMaps.find(origin);
  return it != chunkMaps.end() ? it->second.get() : nullptr;
}

// Takes any tile of the wanted segment and creates the segment if it is not there yet. Callers
// must allow for null, which comes back when there is no template or the copy fails.
WorldMapSegment* WorldMap::GetValleyMapChunk(std::int32_t x, std::int32_t y) {
  const MapPosition key = GetChunkPosition(x, y);
  if (WorldMapSegment* found = FindSegment(key)) return found;
  if (!valleyTemplates || !valleyTemplates->valleyMapChunkTemplate) return nullptr;
  platform::Transform* parent = _worldMapView != nullptr ? _worldMapView->uiTerrain.get() : nullptr;
  auto* segment = platform::Instantiate<WorldMapSegment>(valleyTemplates->valleyMapChunkTemplate,
                                                          parent != nullptr ? parent : transform());
  if (segment == nullptr) return nullptr;
  segment->gameObject()->SetName(
      Engine::Format("{0}[{1},{2}]", valleyTemplates->valleyMapChunkTemplate.name(), key.x, key.y));
  segment->Initialize(_worldMapView, this, key.x, key.y);
  // Entered only after Initialize, so while that call runs, lookups on the map do not find this
  // segment yet.
  chunkMaps[key] = segment;
  return segment;
}

// The first caller's sizes and atlas decide the data for all later ones. That holds because
// GetValleyMapChunk makes the map's segments from one template. The result is const since a change
// would show in every segment.
std::shared_ptr<const WorldMapSegmentShared> WorldMap::SharedSegmentData(const WorldMapSegment& asking) {
  if (!shared_) {
    shared_ = std::make_shared<WorldMapSegmentShared>();
    shared_->meshTemplate =
        WorldMapSegmentShared::BuildMesh(asking.chunkWidth, asking.chunkHeight, asking.tileWidth, asking.tileHeight);
    shared_->BuildCoordinates(asking.valleyCellAtlas.get(), asking.atlasTexture.get());
  }
  return shared_;
}

void WorldMap::RequestMapData(std::int32_t minX_, std::int32_t minY_, std::int32_t maxX_, std::int32_t maxY_) {
  // An open list means a batch is already waiting. The list is opened before the routine starts,
  // and later calls only add to it: nine segments created in one frame make nine rectangles and
  // one routine.
  if (!requestedChunkCoords) {
    requestedChunkCoords.emplace();
    StartCoroutine(BatchRoutine());
  }
  requestedChunkCoords->push_back({minX_, minY_, maxX_, maxY_});
}

platform::Routine WorldMap::BatchRoutine() {
  // Waiting a frame lets the other segments created in this one add their rectangles.
  co_await platform::NextFrame{};
  auto chunks = Wire::NewList<std::shared_ptr<WorldMapRequestChunk>>();
  if (requestedChunkCoords) {
    for (const auto& r : *requestedChunkCoords)
      chunks->push_back(std::make_shared<WorldMapRequestChunk>(r[0], r[1], r[2], r[3]));
  }
  // Closed before sending, so that a request made from here on opens a new batch instead of
  // joining a list already copied.
  requestedChunkCoords.reset();
  The::serverManager().UpdateValley(std::move(chunks));
}

bool WorldMap::TileExists(const MapPosition& p) const {
  const WorldMapSegment* segment = FindSegment(GetChunkPosition(p));
  return segment != nullptr && segment->Contains(p.x, p.y);
}

bool WorldMap::TileDrawn(const MapPosition& p) const {
  const WorldMapSegment* segment = FindSegment(GetChunkPosition(p));
  return segment != nullptr && segment->IsDrawn(p.x, p.y);
}

WorldMapTile WorldMap::GetTileByPosition(const MapPosition& p) const {
  // This check also guarantees that the lookup below finds a segment, so its result can be used
  // without a null test.
  if (!TileExists(p)) return WorldMapTile::Default;
  return FindSegment(GetChunkPosition(p))->GetTileGlobal(p);
}

WorldMapCity* WorldMap::GetCityByPosition(const MapPosition& p) const {
  auto it = cities.find(p);
  return it != cities.end() ? it->second.get() : nullptr;
}

// Reaches the segments that exist now; UpdateMap passes the state on to those it fills later.
void WorldMap::ShowTerraforming(bool show) {
  for (auto& [origin, segment] : chunkMaps)
    if (WorldMapSegment* s = segment.get()) s->ShowTerraforming(show);
}

// Creates, updates or empties the marker of one tile. An existing marker is handed even a null
// city and stays in the map, so it can be used again if a city returns. A tile with neither marker
// nor city is left alone.
void WorldMap::AddOrUpdateCity(const MapPosition& position, const std::shared_ptr<WorldMapCellModel>& cell) {
  const std::shared_ptr<WorldMapCityModel> city = cell ? cell->city : nullptr;
  if (WorldMapCity* marker = GetCityByPosition(position)) {
    marker->SetOrUpdateModel(city, position);
    return;
  }
  if (!city || !valleyTemplates) return;
  platform::Transform* parent = _worldMapView != nullptr ? _worldMapView->uiCities.get() : nullptr;
  // The template is chosen by the city's data at creation; later updates go to the same marker
  // object.
  auto* marker =
      platform::Instantiate<WorldMapCity>(valleyTemplates->GetValleyCity(*city), parent != nullptr ? parent : transform());
  if (marker == nullptr) return;
  marker->SetOrUpdateModel(city, position);
  if (_worldMapView != nullptr) marker->transform()->SetLocalPosition(_worldMapView->LogicToWorld(position));
  marker->gameObject()->SetName(Engine::Format("{0}[{1},{2},{3}]", city->name.value_or(std::string()), position.x,
                                               position.y, city->image.value_or(std::string())));
  cities[position] = marker;
}

void WorldMap::UpdateCities() {
  if (_worldMapView == nullptr) return;
  const platform::Camera* camera = mainCamera.get();
  if (camera == nullptr) return;
  // The curve is evaluated once per call, as the size depends on the camera and not on the city.
  const float s = _worldMapView->citiesSize.Evaluate(camera->orthographicSize);
  const platform::Vector3 scale(s, s, s);
  for (auto& [position, ref] : cities) {
    WorldMapCity* marker = ref.get();
    // Only markers that report an owner follow the zoom; the others keep the scale they have.
    if (marker != nullptr && marker->isOwner()) marker->SetScale(scale);
  }
}

void WorldMap::Update() {
  if (!initialized_ || _worldMapView == nullptr) return;
  platform::Camera* camera = mainCamera.get();
  if (camera == nullptr) return;
  const float size = camera->orthographicSize;
  if (platform::Transform* image = _worldMapView->uiImage.get()) {
    // At imageModeCameraSize, 40 unless set otherwise, the image moves to the front layer; below
    // it, the image goes behind the tiles.
    if (auto* renderer = image->gameObject()->GetComponent<platform::SpriteRenderer>())
      renderer->SetSortingLayerName(size >= imageModeCameraSize ? "Default" : "Background");
  }
  // The overlay's alpha grows with the camera size: about 0 at size 30 and 0.5 at size 80.
  if (_overlayMaterialInstance) _overlayMaterialInstance->SetAlpha(size / 100.0f - 0.3f);
  UpdateCities();
  ScanVisibleArea();
}

// Creates the segments under the camera's view. It uses the camera and the view without null
// tests, so it may only be called after the checks in Update.
void WorldMap::ScanVisibleArea() {
  platform::Camera& camera = *mainCamera.get();
  const float size = camera.orthographicSize;
  const platform::Vector3 position = camera.transform()->position();
  // The area was already scanned for exactly this camera, so its segments have been asked for.
  if (size == oldOrthoSize && position == oldCamPos) return;
  // Leaves before the old values are stored, so that zooming back in at a new place still counts
  // as a change and is scanned.
  if (size >= imageModeCameraSize) return;
  oldCamPos = position;
  oldOrthoSize = size;
  const float aspect = camera.aspect();
  // The orthographic size is half the visible height: size 10 with aspect 1.6 covers 32 by 20
  // units. Rows grow downward, so the upper left corner gives the smallest column and row, and the
  // lower right gives the largest.
  const MapPosition a = _worldMapView->WorldToLogic(position + platform::Vector3(-size * aspect, size, 0.0f));
  const MapPosition b = _worldMapView->WorldToLogic(position + platform::Vector3(size * aspect, -size, 0.0f));
  // The scan starts at a tile, not at an origin, so it runs up to one segment past the far corner.
  // With columns 10..33 and width 16 it visits 10, 26 and 42, which lie in segments 0, 16 and 32;
  // stopping at 33 would miss the last.
  for (std::int64_t y = a.y; y < std::int64_t{b.y} + chunkHeight_; y += chunkHeight_)
    for (std::int64_t x = a.x; x < std::int64_t{b.x} + chunkWidth_; x += chunkWidth_)
      GetValleyMapChunk(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}
