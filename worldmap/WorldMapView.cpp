/*
 * Runs the world map scene from opening to teardown and translates between map tiles and world
 * points. Awake takes the map model from the view manager and subscribes to server events, then
 * Start sets the default input state, builds the map and draws the campaigns already held by the
 * model manager. Campaigns that turn up later reach the same drawing method through an event, so
 * both routes share the renderer table. OnDestroy has to undo the subscriptions made in Awake.
 */
#include "worldmap/WorldMapView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/events/EventManager.h"
#include "data/models/CampaignModel.h"
#include "data/models/ModelEvent.h"
#include "data/models/ModelManager.h"
#include "data/models/WorldMapModel.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "presentation/selection/SelectionButtons.h"  // completes the marker header
#include "presentation/selection/SelectionMarker.h"
#include "server/websocket/WebSocketManager.h"
#include "worldmap/WorldMap.h"

namespace {

// Nearest integer, halves to the even neighbour (the default rounding mode).
std::int32_t RoundHalfEven(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

// The result refers to a template stored in this holder, so it stays valid only while the holder
// lives and citiesTemplates is not altered. A city without an image key matches no entry and takes
// the logged default path.
const platform::Template& WorldMapTemplates::GetValleyCity(const WorldMapCityModel& city) const {
  for (const ValleyCityEntry& entry : citiesTemplates)
    if (city.image && entry.id == *city.image) return entry.template_;
  Engine::Logger::LogError("WorldMapTemplates: no city template for the image key \"" + city.image.value_or(std::string()) +
                           "\"; the default template is used");
  return defaultCityTemplate;
}

std::shared_ptr<IServerModelRoot> WorldMapView::GetModel() { return model; }

platform::RectTransform* WorldMapView::canvasRectTransform() {
  // The lookup is cached on first success; while there is no root or the cast fails, the cache
  // stays empty and the next call tries again.
  if (!_canvasRectTransform && uiRoot)
    _canvasRectTransform = dynamic_cast<platform::RectTransform*>(uiRoot->transform());
  return _canvasRectTransform.get();
}

// Tile rows grow downward while world y grows upward, hence the minus sign. With tiles 2 wide and
// 1.5 high, tile (3, 4) lands at (6, -6, 0). Without a map controller a tile counts as 1 by 1.
platform::Vector3 WorldMapView::LogicToWorld(int x, int y) const {
  const WorldMap* map = uiValleyMap.get();
  const float tw = map != nullptr ? map->tileWidth() : 1.0f;
  const float th = map != nullptr ? map->tileHeight() : 1.0f;
  return platform::Vector3(tw * static_cast<float>(x), -th * static_cast<float>(y), 0.0f);
}

MapPosition WorldMapView::WorldToLogic(const platform::Vector3& p) const {
  const WorldMap* map = uiValleyMap.get();
  const float tw = map != nullptr ? map->tileWidth() : 1.0f;
  const float th = map != nullptr ? map->tileHeight() : 1.0f;
  // Undoes LogicToWorld, including the flipped y: with tiles 1.5 high, a world y of -6 gives -4,
  // negated to row 4.
  return MapPosition(RoundHalfEven(p.x / tw), -RoundHalfEven(p.y / th));
}

void WorldMapView::MoveTo(const MapPosition& p) {
  platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) return;
  camera->orthographicSize = 4.0f;
  camera->transform()->SetPosition(platform::Vector3(static_cast<float>(p.x), -static_cast<float>(p.y), 0.0f));
}

void WorldMapView::SelectTile(const MapPosition& p) {
  const WorldMap* map = uiValleyMap.get();
  // A tile outside the map, or a missing map controller, clears the selection instead of keeping
  // the old one.
  _selectedTile = map != nullptr && map->TileExists(p) ? std::make_shared<MapPosition>(p) : nullptr;
  if (SelectionMarker* marker = SelectionMarker::Singleton()) {
    if (_selectedTile) {
      marker->Open(LogicToWorld(*_selectedTile), true);
    } else {
      marker->Close(false);
    }
  }
  // Triggered last, so listeners that call selectedTile() already see the new value; null means
  // nothing is selected.
  onSelectedTileChanged.Trigger(_selectedTile);
}

void WorldMapView::CancelTileSelection() {
  _selectedTile = nullptr;
  onSelectedTileChanged.Trigger(_selectedTile);
}

void WorldMapView::DrawCampaign(const std::shared_ptr<CampaignModel>& campaign) {
  if (!campaign) return;
  const std::string key = campaign->modelId ? campaign->modelId->Serialize() : std::string();
  // This is a reference into the table, so assigning to it below stores the new renderer. Drawing
  // the same campaign id again finds that renderer and only hands it fresh data. Campaigns without
  // an id share one slot.
  platform::Ref<CampaignRenderer>& renderer = campaignRenderers[key];
  if (!renderer && uiCampaignRenderer)
    renderer = platform::Instantiate<CampaignRenderer>(uiCampaignRenderer, transform());
  if (!renderer) {
    Engine::Logger::LogError("ValleyPathLineRenderer not assigned to uiPathRenderer!");
    return;
  }
  renderer->SetData(campaign, this);
}

void WorldMapView::Awake() {
  ::View::Awake();
  model = The::viewManager().PopCurrentContext<WorldMapModel>();
  if (model) model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EventManager::OnModelEvent().Trigger(std::make_shared<ModelEvent>(ModelEventType::ValleySceneLoad));
  EventManager::OnHttpRequestSendError().Subscribe(this, {this, &WorldMapView::OnServerConnectionError});
  EventManager::ServerModelEvent<WorldMapModel>::OnModelChanged().Subscribe(this, {this, &WorldMapView::OnModelChanged});
  EventManager::ServerModelEvent<CampaignModel>::OnModelAppeared().Subscribe(
      this, {this, &WorldMapView::CampaignModelAppeared});
}

void WorldMapView::Start() {
  if (::View::InitDebugServer) ::View::InitDebugServer();
  SetGuiState(std::make_shared<GuiStateWorldMapDefault>());
  InitializeMap();
  // Covers campaigns known before Awake subscribed. One that is also announced by the event is not
  // drawn twice, because DrawCampaign reuses the renderer for its id.
  The::modelManager().ForEachCopy<CampaignModel>(
      [this](const std::shared_ptr<CampaignModel>& campaign) { DrawCampaign(campaign); });
}

void WorldMapView::InitializeMap() {
  if (!model) {
    Engine::Logger::LogError("ValleyView: no valleyData");
    return;
  }
  if (!model->chunks || model->chunks->empty()) {
    Engine::Logger::LogError("ValleyView: no valleyData.chunks");
    return;
  }
  // Checked before the map controller is touched, so a wrong holder leaves the map uninitialized
  // rather than half built.
  if (dynamic_cast<WorldMapTemplates*>(uiTemplates.get()) == nullptr) {
    Engine::Logger::LogError("ValleyView: the view's template holder is not a WorldMapTemplates");
    return;
  }
  WorldMap* map = uiValleyMap.get();
  if (map == nullptr) {
    Engine::Logger::LogError("ValleyView: no map controller");
    return;
  }
  map->Initialize(this, model);
  map->UpdateMap(model);

  // The bounds start inverted so that the first non-null chunk replaces all four; if none does,
  // lowX stays above highX.
  std::int32_t lowX = INT32_MAX, highX = INT32_MIN, lowY = INT32_MAX, highY = INT32_MIN;
  for (const auto& chunk : *model->chunks) {
    if (!chunk) continue;
    lowX = std::min(lowX, chunk->minX);
    highX = std::max(highX, chunk->maxX);
    lowY = std::min(lowY, chunk->minY);
    highY = std::max(highY, chunk->maxY);
  }
  if (lowX > highX) return;  // only null chunks
  // Integer halves truncating toward zero, in 64 bits so wide bounds cannot overflow.
  const auto cx = static_cast<std::int32_t>((std::int64_t{lowX} + highX) / 2);
  // Rows 0 to 31 give 15, while rows -3 to 0 give -1, not -2.
  const auto cy = static_cast<std::int32_t>((std::int64_t{lowY} + highY) / 2);
  if (platform::Camera* camera = platform::Camera::main()) {
    const platform::Vector3 centre = LogicToWorld(cx, cy);
    // Tiles lie at z 0, so the camera is set off that plane.
    camera->transform()->SetLocalPosition(platform::Vector3(centre.x, centre.y, -2.0f));
  }
}

void WorldMapView::Update() {
  // The local pointer keeps the state alive through its own Update, even if that call switches the
  // view to another state.
  if (std::shared_ptr<::GuiState> state = guiState()) state->Update();
}

void WorldMapView::OnDestroy() {
  ::View::OnDestroy();
  // Each removal repeats the owner and method used in Awake; a subscription left behind could call
  // into a destroyed view.
  EventManager::OnHttpRequestSendError().UnSubscribe(this, {this, &WorldMapView::OnServerConnectionError});
  EventManager::OnModelEvent().Trigger(std::make_shared<ModelEvent>(ModelEventType::ValleySceneUnLoad));
  EventManager::ServerModelEvent<WorldMapModel>::OnModelChanged().UnSubscribe(this,
                                                                             {this, &WorldMapView::OnModelChanged});
  EventManager::ServerModelEvent<CampaignModel>::OnModelAppeared().UnSubscribe(
      this, {this, &WorldMapView::CampaignModelAppeared});
}

void WorldMapView::OnServerConnectionError(int errorCount) {
  // Counts up to 3 are tolerated; a count of 4 clears the session id first and then opens the
  // login view.
  if (errorCount <= 3) return;
  The::webSocketManager().ClearSessionId();
  The::viewManager().GotoView(ViewKind::Login, nullptr);
}

// Swaps only the pointer that GetModel returns; the map controller and the camera are not updated
// from here.
void WorldMapView::OnModelChanged(std::shared_ptr<WorldMapModel> changed) { model = std::move(changed); }

void WorldMapView::CampaignModelAppeared(std::shared_ptr<CampaignModel> campaign) { DrawCampaign(campaign); }
