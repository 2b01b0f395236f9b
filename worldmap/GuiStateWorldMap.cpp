/*
 * Translates touch input on the world map into camera moves and tile selections. Drags convert
 * screen points to world points and end in AddCameraPosition, which clamps every move to the map's
 * edges; zooming changes the orthographic size first and then goes through the same clamp. A tap
 * only selects a tile in the view; the view's selection channel calls back into
 * TileSelectionChanged, which sends the job to the server. OnInit fetches the camera and
 * subscribes, OnRelease undoes the subscription, and the terraforming state wraps both to switch
 * the map's overlay.
 */
#include "worldmap/GuiStateWorldMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/assets/SO_Debug.h"
#include "data/models/WorldMapModel.h"
#include "data/models/ids/WorldMapIds.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/render/Camera.h"
#include "presentation/selection/SelectionButtons.h"
#include "server/ServerManager.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapView.h"

namespace {

// The scene's menu, also before it has woken; none outside a scene with one.
void CloseMenu() {
  SelectionButtons* menu = SelectionButtons::Exists() ? SelectionButtons::Singleton()
                                                      : platform::Object::FindObjectOfType<SelectionButtons>(true);
  if (menu != nullptr) menu->Close();
}

platform::Vector3 ToVector3(const platform::Vector2& v) { return platform::Vector3(v.x, v.y, 0.0f); }

// A range [low, high]; an inverted one collapses to its midpoint.
float ClampInto(float value, float low, float high) {
  // std::clamp is undefined when low exceeds high, so this case must be caught first: a range of
  // 10 to 4 gives 7.
  if (low > high) return (low + high) / 2.0f;
  return std::clamp(value, low, high);
}

}  // namespace

std::int64_t CurrentWorldMapId(const WorldMapView* view) {
  // A model id of another type gives 0 as well.
  if (view == nullptr || !view->model) return 0;
  auto id = std::dynamic_pointer_cast<WorldMapModelId>(view->model->modelId);
  return id ? id->worldMapId : 0;
}

// ---- GuiStateWorldMap ----

GuiStateWorldMap::GuiStateWorldMap() {
  if (WorldMapView::IsCurrent()) {
    worldMapView = WorldMapView::View();
    guiLogic = WorldMapView::GuiLogic();
  }
}

// ---- GuiStateWorldMapDefault ----

void GuiStateWorldMapDefault::OnInit() {
  GuiStateWorldMap::OnInit();
  camera = platform::Camera::main();
  if (WorldMapView* view = worldMapView.get()) {
    // Through a weak handle: the view's channel outlives no state, but a state may go before it unsubscribes.
    std::weak_ptr<GuiState> weak = weak_from_this();
    selectionChanged_ = view->onSelectedTileChanged.Subscribe(this, [weak](const std::shared_ptr<MapPosition>& p) {
      if (auto self = std::dynamic_pointer_cast<GuiStateWorldMapDefault>(weak.lock())) self->TileSelectionChanged(p);
    });
  }
}

// The menu is closed because its actions belong to the selection made in this state.
void GuiStateWorldMapDefault::OnRelease() {
  GuiStateWorldMap::OnRelease();
  CloseMenu();
  if (WorldMapView* view = worldMapView.get()) view->onSelectedTileChanged.UnSubscribe(this, selectionChanged_);
  selectionChanged_ = Subscription{};
}

// Without a camera the screen point comes back unchanged, so the input methods check the camera
// before relying on the result.
platform::Vector3 GuiStateWorldMapDefault::ScreenToWorld(const platform::Vector2& screenPosition) const {
  const platform::Camera* cam = camera.get();
  return cam != nullptr ? cam->ScreenToWorldPoint(ToVector3(screenPosition)) : ToVector3(screenPosition);
}

void GuiStateWorldMapDefault::Tap(const platform::Vector2& screenPosition) {
  WorldMapView* view = worldMapView.get();
  if (view == nullptr || !camera) return;
  view->SelectTile(view->WorldToLogic(ScreenToWorld(screenPosition)));
}

// A two-finger tap selects by its first finger only.
void GuiStateWorldMapDefault::Tap(const platform::Vector2& position1, const platform::Vector2& /*position2*/) {
  Tap(position1);
}

void GuiStateWorldMapDefault::TileSelectionChanged(const std::shared_ptr<MapPosition>& position) {
  // A cleared selection arrives as null and sends nothing.
  if (!position) return;
  auto tile = std::make_shared<WorldMapTileModelId>(position->x, position->y, CurrentWorldMapId(worldMapView.get()));
  The::serverManager().ClickJobButton(std::string(SelectionJobId()), std::move(tile), GetContext());
}

void GuiStateWorldMapDefault::Drag(const platform::Vector2& position, const platform::Vector2& delta) {
  if (!camera) return;
  // position - delta is where the finger was before. Moving the camera by the old world point
  // minus the new one keeps the map under the finger: at 0.1 units per pixel, a drag of 10 pixels
  // to the right moves the camera 1 unit left.
  AddCameraPosition(ScreenToWorld(position - delta) - ScreenToWorld(position));
}

void GuiStateWorldMapDefault::Drag(const platform::Vector2& p1, const platform::Vector2& d1,
                                   const platform::Vector2& p2, const platform::Vector2& d2) {
  if (!camera) return;
  // q1 and q2 are the fingers' previous positions, m0 and m1 the midpoints before and after.
  const platform::Vector2 q1 = p1 - d1;
  const platform::Vector2 q2 = p2 - d2;
  const platform::Vector2 m0 = (q1 + q2) / 2.0f;
  const platform::Vector2 m1 = (p1 + p2) / 2.0f;
  // The world point under the fingers before the zoom, so it can be put back under them after it.
  const platform::Vector3 w0 = ScreenToWorld(m0);
  const float distance = (p1 - p2).magnitude();
  // The guard avoids dividing by zero when the fingers meet. Spreading them from 100 to 200 pixels
  // gives 1 - 100/200 = 0.5, which halves the size; closing from 200 to 100 gives -1, which
  // multiplies it by four.
  if (distance > std::numeric_limits<float>::denorm_min()) SetCameraZoom(1.0f - (q1 - q2).magnitude() / distance);
  // m1 has to be converted after SetCameraZoom, which changes the scale and may already have
  // shifted the camera through its clamp. This move also carries the pan of the two fingers.
  AddCameraPosition(w0 - ScreenToWorld(m1));
}

float GuiStateWorldMapDefault::ZoomedSize(float size, float delta) {
  // A positive delta zooms in, and 0 changes nothing: size 20 becomes 10 for 0.5 and 80 for -1.
  // Each result is clamped, so repeated zooming cannot leave the range.
  return std::clamp(size * std::pow(2.0f, -2.0f * delta), kMinOrthographicSize, kMaxOrthographicSize);
}

void GuiStateWorldMapDefault::SetCameraZoom(float delta) {
  platform::Camera* cam = camera.get();
  if (cam == nullptr) return;
  cam->orthographicSize = ZoomedSize(cam->orthographicSize, delta);
  // A zero move looks idle but clamps the position again: after zooming out, the old position may
  // show too much beyond the edge.
  AddCameraPosition(platform::Vector3(0.0f, 0.0f, 0.0f));
}

platform::Vector3 GuiStateWorldMapDefault::ClampedPosition(const platform::Vector3& position,
                                                           const platform::Vector3& d, const platform::Vector3& low,
                                                           const platform::Vector3& high, float size, float aspect,
                                                           const Offset& offset) {
  // The limits apply to the camera's centre, so each edge is pulled in by half the view and let
  // out by the offset. A world from x = 0 to 100 with size 10, aspect 2 and offset 7 allows 0 + 20
  // - 7 = 13 up to 100 - 20 + 7 = 87. The z coordinate is kept.
  const float halfWidth = size * aspect;
  return platform::Vector3(
      ClampInto(position.x + d.x, low.x + halfWidth - offset.left, high.x - halfWidth + offset.right),
      ClampInto(position.y + d.y, low.y + size - offset.down, high.y - size + offset.up), position.z);
}

void GuiStateWorldMapDefault::AddCameraPosition(const platform::Vector3& d) {
  platform::Camera* cam = camera.get();
  WorldMapView* view = worldMapView.get();
  const WorldMap* map = view != nullptr ? view->uiValleyMap.get() : nullptr;
  // The edges come from the map, so without one the camera does not move at all, although
  // SetCameraZoom still changes its size.
  if (cam == nullptr || map == nullptr) return;
  // Half a tile added to a tile's centre gives its top right corner. For the low corner the tile
  // one column left and one row below the world is used, whose top right corner is the world's
  // bottom left.
  const platform::Vector3 half(map->tileWidth() / 2.0f, map->tileHeight() / 2.0f, 0.0f);
  // The left edge of column minX and the bottom edge of row maxY; the right edge of maxX and the top of minY.
  const platform::Vector3 low = view->LogicToWorld(map->minX - 1, map->maxY + 1) + half;
  const platform::Vector3 high = view->LogicToWorld(map->maxX, map->minY) + half;
  platform::Transform* t = cam->transform();
  t->SetPosition(ClampedPosition(t->position(), d, low, high, cam->orthographicSize, cam->aspect(), offset));
}

// ---- GuiStateWorldMapTerraforming ----

bool GuiStateWorldMapTerraforming::debug() const {
  // Debug() is asked only once the service exists.
  if (AppService::Singleton() == nullptr) return false;
  SO_Debug* switches = AppService::Debug();
  return switches != nullptr && switches->debugGuiStateCityBuildingPlace();
}

void GuiStateWorldMapTerraforming::Tap(const platform::Vector2& screenPosition) {
  GuiStateWorldMapDefault::Tap(screenPosition);
}

void GuiStateWorldMapTerraforming::OnInit() {
  GuiStateWorldMapDefault::OnInit();
  if (WorldMapView* view = worldMapView.get()) {
    // The overlay is switched on after the base has subscribed, and OnRelease switches it off so
    // that it does not outlast this state.
    if (WorldMap* map = view->uiValleyMap.get()) map->ShowTerraforming(true);
  }
}

void GuiStateWorldMapTerraforming::OnRelease() {
  GuiStateWorldMapDefault::OnRelease();
  CloseMenu();
  if (WorldMapView* view = worldMapView.get()) {
    if (WorldMap* map = view->uiValleyMap.get()) map->ShowTerraforming(false);
  }
}

void GuiStateWorldMapTerraforming::TileSelectionChanged(const std::shared_ptr<MapPosition>& position) {
  // The same path as in the base state; the request differs only because SelectionJobId is
  // overridden.
  GuiStateWorldMapDefault::TileSelectionChanged(position);
}
