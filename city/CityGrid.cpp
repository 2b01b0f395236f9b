/*
 * Builds the city's cells from a CityModel into one flat matrix and answers lookups, footprint
 * searches and bounds questions against it. Initialize has to run first: it sizes the matrix,
 * fills it and subscribes to combat updates, and until then lookups yield null. Placement flows
 * from the screen centre through GetClosestCell, then over rings of candidate roots whose
 * footprints are checked cell by cell. Later model changes are compared with the stored model, so
 * that only cells that differ are initialised again, while fog takes its own path down to the
 * cells. The matrix dimensions are kept apart from the model's size, and index arithmetic relies
 * on them alone.
 */
#include "city/CityGrid.h"

#include <algorithm>
#include <exception>

#include "city/combat/CombatUpdateModel.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/events/EventManager.h"
#include "data/models/CityCellModel.h"
#include "data/models/CityModel.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace {

// The service is tested before its debug asset is asked for, so grid logging is simply off while
// no AppService exists.
bool DebugGrid() {
  SO_Debug* debug = AppService::Singleton() != nullptr ? AppService::Debug() : nullptr;
  return debug != nullptr && debug->debugCityGrid();
}

}  // namespace

// Without a model or a size both dimensions are 0, which turns the loops over them into no-ops
// instead of null reads.
std::int32_t CityGrid::Width() const { return _cityModel && _cityModel->size ? _cityModel->size->x : 0; }
std::int32_t CityGrid::Height() const { return _cityModel && _cityModel->size ? _cityModel->size->y : 0; }
bool CityGrid::isOwner() const { return _cityModel && _cityModel->ownerAttitude == AttitudeKind::Owner; }
platform::Transform* CityGrid::parentCells() const { return _parentCells ? _parentCells : transform(); }
platform::Transform* CityGrid::parentEnvironment() const {
  return _parentEnvironment ? _parentEnvironment : transform();
}

// Column by column: with a height of 3, cell (2, 1) lies at 2 * 3 + 1 = 7. Nothing is
// range-checked here, and a y equal to the height would land in the next column, so callers test
// both coordinates first.
std::size_t CityGrid::IndexOf(std::int32_t x, std::int32_t y) const {
  return static_cast<std::size_t>(x) * static_cast<std::size_t>(matrixHeight_) + static_cast<std::size_t>(y);
}

// Null when the service or its database is absent; callers must be ready to leave the slot empty.
CityCell* CityGrid::NewCell() const {
  SO_Database* database = AppService::Singleton() != nullptr ? AppService::Database() : nullptr;
  return database != nullptr ? database->GetCityCellInstance() : nullptr;
}

// ---- Building ----

void CityGrid::Initialize(std::shared_ptr<CityModel> cityModel) {
  // Clearing the matrix only drops references, so the cells' game objects are destroyed first. A
  // cell whose object is already gone reads as null and is passed over.
  for (auto& cell : _cellMatrix) {
    if (CityCell* c = cell.get()) platform::Object::Destroy(c->gameObject());
  }
  _cellMatrix.clear();
  cellsVersion_ = platform::NextVersion();

  _cityModel = std::move(cityModel);
  // A negative size from the model would become a huge unsigned count in the allocation below; it
  // is cut to 0.
  matrixWidth_ = std::max(0, Width());
  matrixHeight_ = std::max(0, Height());
  _cellMatrix.assign(static_cast<std::size_t>(matrixWidth_) * static_cast<std::size_t>(matrixHeight_), nullptr);
  // Set even for a 0 by 0 city: it tells a grid built empty from one not built yet, which GetCell
  // reports as an error.
  _hasMatrix = true;

  if (_cityModel && _cityModel->cellsMap) {
    // The slot comes from the cell model's own position, not from the map's key. Positions without
    // a usable cell model keep the null that assign put there.
    for (const auto& [position, cellModel] : *_cityModel->cellsMap) {
      if (cellModel == nullptr || cellModel->position == nullptr) continue;
      const std::int32_t x = cellModel->position->x, y = cellModel->position->y;
      // A cell outside the city's size has no place in the matrix.
      if (x < 0 || y < 0 || x >= matrixWidth_ || y >= matrixHeight_) {
        Engine::Logger::e(Engine::Format("CityGrid.Initialize: cell {0} outside the city's size",
                                         cellModel->position->ToString()));
        continue;
      }
      CityCell* cell = NewCell();
      if (cell == nullptr) continue;
      cell->Initialize(this, cellModel);
      _cellMatrix[IndexOf(x, y)] = cell;
    }
  }

  // Cell (0, 0) sits at the grid's local origin, so the grid moves back by half the span between
  // the outermost cell centres. For a 4 by 3 city that is 2 - 0.5 = 1.5 along x and 1.5 - 0.5 = 1
  // along z.
  transform()->SetLocalPosition(transform()->localPosition() -
                                platform::Vector3(WidthHalf() - cellSizeHalf, 0.0f, HeightHalf() - cellSizeHalf));
  if (DebugGrid()) {
    Engine::Logger::d(Engine::Format("City grid initialized dimension x:{0} y:{1}", Width(), Height()));
  }
  // Fog and mode are handed out through ForEach, so both steps must follow the filling of the
  // matrix.
  Initialize_Fog(_cityModel ? _cityModel->fog : nullptr);
  SetCellMode(CellMode::Quad);
  _isInitialized = true;

  // The subscription outlives a rebuild: a second Initialize finds it set and does not subscribe
  // again, which would handle each combat update twice.
  if (!combatAppeared_) {
    combatAppeared_ = EventManager::ServerModelEvent<CombatUpdateModel>::OnModelAppeared().Subscribe(
        this, {this, &CityGrid::OnCombatModelChanged});
    combatChanged_ = EventManager::ServerModelEvent<CombatUpdateModel>::OnModelChanged().Subscribe(
        this, {this, &CityGrid::OnCombatModelChanged});
  }
}

// The subscriptions hold a pointer to this grid, so they end before the base class finishes the
// teardown.
void CityGrid::OnDestroy() {
  EventManager::ServerModelEvent<CombatUpdateModel>::OnModelAppeared().UnSubscribe(this, combatAppeared_);
  EventManager::ServerModelEvent<CombatUpdateModel>::OnModelChanged().UnSubscribe(this, combatChanged_);
  combatAppeared_ = {};
  combatChanged_ = {};
  // Another grid may have become the current one in the meantime; only this grid's own
  // registration is withdrawn.
  if (ICityCellGrid::Current() == this) ICityCellGrid::SetCurrent(nullptr);
  BaseBehaviour::OnDestroy();
}

// ---- Lookups ----

CityCell* CityGrid::GetCell(std::int32_t x, std::int32_t y) const {
  if (!_hasMatrix) {
    Engine::Logger::e("CityGrid.GetCell: no _cellMatrix");
    return nullptr;
  }
  if (x < 0 || y < 0 || x >= matrixWidth_ || y >= matrixHeight_) return nullptr;
  return _cellMatrix[IndexOf(x, y)].get();
}

// The running index is the one IndexOf produces, so it is checked against the whole matrix size
// and not against width and height.
CityCell* CityGrid::GetCell(std::int32_t index) const {
  if (!_hasMatrix || index < 0 || static_cast<std::size_t>(index) >= _cellMatrix.size()) return nullptr;
  return _cellMatrix[static_cast<std::size_t>(index)].get();
}

platform::Vector3 CityGrid::GetCellWorldPosition(const CityCell& cell) const { return cell.worldPosition(); }

CityCell* CityGrid::GetCell(const platform::Vector3& worldPoint, bool clamp) const {
  // An empty grid must leave here: with a width of 0 the clamped corners would cross, and
  // std::clamp requires its low bound not to exceed the high one.
  if (!_hasMatrix || matrixWidth_ == 0 || matrixHeight_ == 0) return nullptr;
  platform::Vector3 point = worldPoint;
  if (clamp) {
    const std::vector<platform::Vector3> corners = GetBoundsClamped();
    // Corner 0 holds the lowest x and z, corner 3 the highest x and corner 1 the highest z, so
    // these three give the whole range.
    point.x = std::clamp(point.x, corners[0].x, corners[3].x);
    point.z = std::clamp(point.z, corners[0].z, corners[1].z);
  }
  // Cells never overlap: the one cell that can hold the point is found from the point itself, with the
  // (x - 0.5, x + 0.5] rule of the cells' areas; its neighbours are asked too, for cells a change moved.
  const platform::Vector3 origin = parentCells()->position();
  const float lx = point.x - origin.x, lz = point.z - origin.z;
  // Rounding up after taking off half a cell puts the shared edge in the lower cell: 2.5 gives
  // ceil(2.0) = 2, while 2.6 gives ceil(2.1) = 3. The 64-bit type leaves room for points far off
  // the grid and for the one-cell margin below.
  const auto column = static_cast<std::int64_t>(std::ceil(lx - cellSizeHalf));
  const auto row = static_cast<std::int64_t>(std::ceil(lz - cellSizeHalf));
  for (std::int64_t y = row - 1; y <= row + 1; ++y) {
    for (std::int64_t x = column - 1; x <= column + 1; ++x) {
      if (x < 0 || y < 0 || x >= matrixWidth_ || y >= matrixHeight_) continue;
      CityCell* cell = _cellMatrix[IndexOf(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))].get();
      // The computed column and row only choose the nine candidates; the cell's own Contains
      // decides.
      if (cell != nullptr && cell->Contains(point)) return cell;
    }
  }
  return nullptr;
}

// An empty function is ignored, since calling it would throw. The action runs while the matrix is
// being iterated, so it must not rebuild the grid.
void CityGrid::ForEach(const std::function<void(CityCell&)>& action) const {
  if (!action || !_hasMatrix) return;
  for (const auto& entry : _cellMatrix) {
    if (CityCell* cell = entry.get()) action(*cell);
  }
}

std::vector<CityCell*> CityGrid::GetCellMatrix(const CityCell& root, MapPosition& size) const {
  // The size is the caller's variable, so the corrected values are visible after the call and
  // match the list's length.
  size.x = std::max(0, size.x);
  size.y = std::max(0, size.y);
  std::vector<CityCell*> cells;
  const std::shared_ptr<MapPosition>& at = root.position();
  if (at == nullptr) return cells;
  cells.reserve(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
  // size.x along grid x and size.y along grid y, rows of y outer: entry r * size.x + c is the cell the
  // placer's tile k = r * size.x + c stands on, and the renderers' offset centres over the same cells.
  for (std::int32_t r = 0; r < size.y; ++r) {
    // Root (5, 5) with size 2 by 3 lists (5, 5), (4, 5), (5, 4), (4, 4), (5, 3), (4, 3). Places
    // off the grid go in as null, because dropping them would shift the later entries away from
    // their tiles.
    for (std::int32_t c = 0; c < size.x; ++c) cells.push_back(GetCell(at->x - c, at->y - r));
  }
  return cells;
}

bool CityGrid::GetCellMatrix(const CityCell& root, MapPosition& size, const std::string& buildingType,
                             std::vector<CityCell*>& cells, bool onlyAvailableCells) const {
  cells = GetCellMatrix(root, size);
  bool ok = true;
  // The loop only gathers the verdict; the list is complete even when the answer is false. An
  // empty footprint has nothing to fail on and gives true.
  for (CityCell* cell : cells) {
    if (cell == nullptr) {
      ok = false;
    } else if (onlyAvailableCells && !cell->CanPlace(buildingType)) {
      ok = false;
    }
  }
  return ok;
}

bool CityGrid::GetCellMatrixOutline(const CityCell& cell, std::int32_t outlineSize,
                                    std::vector<CityCell*>& cells) const {
  return GetCellMatrixOutline(cell, MapPosition(outlineSize, outlineSize), cells);
}

bool CityGrid::GetCellMatrixOutline(const CityCell& cell, const MapPosition& outlineSize,
                                    std::vector<CityCell*>& cells) const {
  cells.clear();
  const std::shared_ptr<MapPosition>& at = cell.position();
  if (outlineSize.x <= 0 || outlineSize.y <= 0 || at == nullptr) return false;
  const std::int32_t a = outlineSize.x, b = outlineSize.y;
  // Two full rows of 2a + 1 cells and 2b - 1 rows of two between them: for a = 2, b = 1 that is 5
  // + 2 + 5 = 12.
  cells.reserve(static_cast<std::size_t>(4 * a + 4 * b));
  bool complete = true;
  auto add = [&](std::int32_t x, std::int32_t y) {
    CityCell* found = GetCell(x, y);
    if (found == nullptr) complete = false;
    cells.push_back(found);
  };
  for (std::int32_t y = at->y - b; y <= at->y + b; ++y) {
    // The lowest and highest rows are walked in full; the rows between add just their two ends, so
    // no corner is listed twice.
    if (y == at->y - b || y == at->y + b) {
      for (std::int32_t x = at->x - a; x <= at->x + a; ++x) add(x, y);
    } else {
      add(at->x - a, y);
      add(at->x + a, y);
    }
  }
  return complete;
}

std::vector<CityCell*> CityGrid::GetCellMatrixOutline(const CityCell& cell, std::int32_t outlineSize) const {
  std::vector<CityCell*> cells;
  GetCellMatrixOutline(cell, outlineSize, cells);
  return cells;
}

std::vector<bool> CityGrid::CanPlace(const std::string& buildingType, const std::vector<CityCell*>& cells,
                                     bool& canPlace) const {
  std::vector<bool> result;
  result.reserve(cells.size());
  canPlace = true;
  for (CityCell* cell : cells) {
    // Computed before it is combined with canPlace, so that a failure early in the list does not
    // cut short the answers for later entries. The result lines up with cells index by index.
    const bool fits = cell != nullptr && cell->CanPlace(buildingType);
    result.push_back(fits);
    canPlace = canPlace && fits;
  }
  return result;
}

// The dimension is taken by value because the footprint lookup may write a corrected size back. On
// failure cells stays empty.
bool CityGrid::GetAvailablePlacement(MapPosition requiredDimension, const std::string& buildingType,
                                     std::vector<CityCell*>& cells) const {
  cells.clear();
  CityCell* centre = GetClosestCell();
  if (centre == nullptr) return false;
  if (requiredDimension.x == 1 && requiredDimension.y == 1 && centre->CanPlace(buildingType)) {
    cells = {centre};
    return true;
  }
  // The centre cell is inside the grid, so a ring radius of the longer side reaches the remaining
  // cells wherever the centre lies. In a 10 by 6 city with the centre at x = 0, the far column 9
  // is met at radius 9.
  const std::int32_t n = std::max(Width(), Height());
  if (n <= 0) return false;
  std::vector<CityCell*> ring, footprint;
  for (std::int32_t r = 1; r <= n; ++r) {
    // The return value is not needed: near the border a ring is partly outside the grid, and its
    // null entries are skipped as roots.
    GetCellMatrixOutline(*centre, r, ring);
    for (CityCell* root : ring) {
      if (root == nullptr) continue;
      // The footprint is refilled for each root and reaches the caller only once it fits, so a
      // rejected candidate does not leak into cells.
      if (GetCellMatrix(*root, requiredDimension, buildingType, footprint, true)) {
        cells = std::move(footprint);
        return true;
      }
    }
  }
  return false;
}

CityCell* CityGrid::GetClosestCell() const {
  platform::Camera* camera = platform::Camera::main();
  if (camera != nullptr) {
    const platform::Ray ray = camera->ScreenPointToRay(platform::Vector3(
        static_cast<float>(camera->pixelWidth()) * 0.5f, static_cast<float>(camera->pixelHeight()) * 0.5f, 0.0f));
    const float height = transform()->position().y;
    // A ray nearly parallel to the ground has no usable crossing, and the division below would
    // blow up.
    if (std::fabs(ray.direction.y) > 1e-6f) {
      // Distance along the ray to the grid's height: from y = 20 with a direction y of -0.5 down
      // to height 0 it is (0 - 20) / -0.5 = 40. A negative result means the plane lies behind the
      // camera.
      const float distance = (height - ray.origin.y) / ray.direction.y;
      // Clamping lets a view centred beyond the city still pick a border cell. The result can be
      // null where that position has no cell, so callers check it.
      if (distance >= 0.0f) return GetCell(ray.GetPoint(distance), true);
    }
  }
  // Reached without a main camera as well as when the ray misses.
  throw CityGridRaycastError("Error - You should be able to always hit raycast base");
}

// ---- Bounds ----

std::vector<platform::Vector3> CityGrid::GetLocalBounds() const {
  const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
  // The corner order is a contract: low x and low z, low x and high z, high x and high z, high x
  // and low z. The inset of GetBoundsClamped and the clamping in GetCell index into it.
  return {{-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, h - 0.5f}, {w - 0.5f, 0.0f, h - 0.5f}, {w - 0.5f, 0.0f, -0.5f}};
}

std::vector<platform::Vector3> CityGrid::GetBounds() const {
  std::vector<platform::Vector3> corners = GetLocalBounds();
  const platform::Vector3 origin = transform()->position();
  for (auto& corner : corners) corner = corner + origin;
  return corners;
}

// Each corner moves half a cell inward, from the outer edges to the centres of the corner cells:
// along x a 4-wide grid goes from -0.5..3.5 to 0..3, before the grid's position is added.
std::vector<platform::Vector3> CityGrid::GetBoundsClamped() const {
  std::vector<platform::Vector3> corners = GetBounds();
  corners[0] = corners[0] + platform::Vector3(0.5f, 0.0f, 0.5f);
  corners[1] = corners[1] + platform::Vector3(0.5f, 0.0f, -0.5f);
  corners[2] = corners[2] + platform::Vector3(-0.5f, 0.0f, -0.5f);
  corners[3] = corners[3] + platform::Vector3(-0.5f, 0.0f, 0.5f);
  return corners;
}

// ---- Display ----

void CityGrid::SetCellMode(CellMode mode) {
  // The desktop client runs as the editor did, where the mode is always applied: a cell re-initialised in
  // Quad while the grid shows Hex gets the grid's mode back with the next call.
  if (mode == _cellMode && !platform::Application::isEditor()) return;
  _cellMode = mode;
  if (DebugGrid()) Engine::Logger::d("Cell mode changed to: " + Engine::EnumToString(mode));
  ForEach([mode](CityCell& cell) { cell.SetCellMode(mode); });
}

void CityGrid::ToggleCellMode() {
  if (_cellMode == CellMode::Hex) {
    SetCellMode(CellMode::Quad);
  } else if (_cellMode == CellMode::Quad) {
    SetCellMode(CellMode::Hex);
  }
}

// The flag is stored and pushed to the existing cells at once, separately from the fog state that
// each cell gets from the fog model.
void CityGrid::SetFogOfWar(bool fogOfWar) {
  _fogOfWar = fogOfWar;
  ForEach([fogOfWar](CityCell& cell) { cell.SetFogOfWar(fogOfWar); });
}

// No fog model means no change: the cells keep the state they have.
void CityGrid::Initialize_Fog(const std::shared_ptr<CityFogModel>& fogModel) {
  if (fogModel == nullptr) return;
  ForEach([&fogModel](CityCell& cell) {
    // The fog model lists exceptions only; a cell it does not mention takes the default state.
    CityFogState state = fogModel->defaultState;
    if (fogModel->cells && cell.position()) {
      if (const CityFogState* found = fogModel->cells->Find(cell.position())) state = *found;
    }
    cell.SetFogState(state);
  });
}

// ---- Model changes ----

void CityGrid::OnModelChanged(const std::shared_ptr<CityModel>& newModel) {
  if (newModel == nullptr) return;
  const std::int32_t width = Width(), height = Height();
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // Caught per cell, so that one faulty cell model is logged with its coordinates and the
      // remaining cells are still updated.
      try {
        const auto position = MapPosition::Create(x, y);
        OnModelChanged(*position, _cityModel->GetCellModel(position), newModel->GetCellModel(position));
      } catch (const std::exception& e) {
        Engine::Logger::e(Engine::Format("{0} {1} {2}", x, y, e.what()));
      }
    }
  }
  // Runs before the model is swapped, because the fog overload compares against the fog of the
  // model held so far. After the swap it would compare the new fog with itself and skip the
  // display.
  OnModelChanged(newModel->fog);
  _cityModel = newModel;
}

void CityGrid::OnModelChanged(const MapPosition& position, const std::shared_ptr<CityCellModel>& oldModel,
                              const std::shared_ptr<CityCellModel>& newModel) {
  // Comparing first keeps unchanged cells from being initialised again on each city update.
  if (CityCellModel::EqualsTo(oldModel, newModel)) return;
  if (position.x < 0 || position.y < 0 || position.x >= matrixWidth_ || position.y >= matrixHeight_) return;
  CityCell* cell = _cellMatrix[IndexOf(position.x, position.y)].get();
  if (cell == nullptr) {
    Engine::Logger::e("CityGrid.OnModelChanged: null cell, why?");
    cell = NewCell();
    if (cell == nullptr) return;
    // The replacement goes into the matrix before it is initialised, so later lookups find it even
    // when there is no new model to draw.
    _cellMatrix[IndexOf(position.x, position.y)] = cell;
  }
  // A cell whose model went away keeps its old picture: there is nothing to draw it from.
  if (newModel != nullptr) cell->Initialize(this, newModel);
}

void CityGrid::OnModelChanged(const std::shared_ptr<CityFogModel>& fogModel) {
  if (fogModel != nullptr && _cityModel && Wire::NullSafeEquals(fogModel, _cityModel->fog)) return;
  Initialize_Fog(fogModel);
  // Stored so that the next change is compared with what is shown now. A null fog model is stored
  // too, though the cells' display stays as it was.
  if (_cityModel) _cityModel->fog = fogModel;
}

// Only the listed cells change and no default is applied to the others, unlike a full fog model.
// The stored city model's fog is not touched.
void CityGrid::OnCombatModelChanged(const std::shared_ptr<CombatUpdateModel>& update) {
  if (update == nullptr || update->updateFog == nullptr || update->updateFog->cells == nullptr) return;
  for (const auto& [position, state] : *update->updateFog->cells) {
    // The map's key is a pointer and may be null; such an entry is logged as [0,0] and skipped
    // like a position off the grid.
    CityCell* cell = position ? GetCell(*position) : nullptr;
    if (cell == nullptr) {
      Engine::Logger::e(Engine::Format("[{0},{1}] => {2}. No such position.", position ? position->x : 0,
                                       position ? position->y : 0, Engine::EnumToString(state)));
      continue;
    }
    cell->SetFogState(state);
  }
}

// ---- Searches nothing in the game uses ----

MapPosition CityGrid::FindFreePosition(MapPosition size) const {
  const std::int32_t width = Width(), height = Height();
  for (std::int32_t y = height - size.y - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x <= width - size.x - 1; ++x) {
      if (IsRectFree(x, y, size)) return MapPosition(x, y);
    }
  }
  // The middle is returned without a test by IsRectFree, so the result alone does not tell whether
  // a free rectangle was found. A 9 by 5 city gives (4, 2).
  return MapPosition(width / 2, height / 2);
}

bool CityGrid::IsRectFree(std::int32_t x, std::int32_t y, const MapPosition& size) const {
  for (std::int32_t i = 0; i < size.x; ++i) {
    for (std::int32_t j = 0; j < size.y; ++j) {
      CityCell* cell = GetCell(x + i, y + j);
      // A missing cell counts as occupied, which also rejects rectangles that reach over the
      // border.
      if (cell == nullptr || cell->Environment() != nullptr) return false;
    }
  }
  return true;
}

// Grows toward larger x and y with x outer, the reverse of GetCellMatrix: root (5, 5) with size 2
// by 2 gives (5, 5), (5, 6), (6, 5), (6, 6). The size is a copy, so its correction stays here.
std::vector<CityCell*> CityGrid::GetChunkMatrixArray(const CityCell& root, MapPosition size) const {
  size.x = std::max(0, size.x);
  size.y = std::max(0, size.y);
  std::vector<CityCell*> cells;
  const std::shared_ptr<MapPosition>& at = root.position();
  if (at == nullptr) return cells;
  for (std::int32_t i = 0; i < size.x; ++i) {
    for (std::int32_t j = 0; j < size.y; ++j) cells.push_back(GetCell(at->x + i, at->y + j));
  }
  return cells;
}

CityCell* CityGrid::CreateCell(const std::shared_ptr<CityCellModel>& cellModel, const MapPosition& /*position*/,
                               platform::Transform* gridParent, platform::Transform* /*terrainParent*/) {
  if (cellModel == nullptr) return nullptr;
  platform::GameObject* object = platform::GameObject::Create(cellModel->ToString());
  object->transform()->SetParent(gridParent, false);
  // The cell comes back without its Initialize having run and without a slot in any matrix; both
  // are left to the caller.
  return object->AddComponent<CityCell>();
}
