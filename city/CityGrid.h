#pragma once
// The city's cell matrix: one CityCell per cell model of the shown city, laid out on the grid's plane
// (cell (x, y) at grid-local (x, 0, y), cell size 1) and centred on the grid's parent. It spreads the fog
// display and the cell display mode over its cells, answers position and bounds questions, and finds free
// footprints for new buildings. The city view owns it and feeds it the model changes; while it is the shown
// city's grid it answers the positions and path steps that look up their cell (ICityCellGrid).
//
// A footprint of size (w, h) rooted at (px, py) lists (px - c, py - r) for r < h, c < w, rows of y outer:
// it grows toward smaller x and y, the size's x counted along grid x, as the placer's tiles and the
// renderers' placement offset count it. Cells are held as platform::Ref: a cell whose object is gone reads
// as absent.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/models/CityFogModel.h"
#include "data/models/MapPosition.h"
#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/utils/EnumNames.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

class CityCell;
class CityCellModel;
class CityModel;
class CombatUpdateModel;

namespace platform {
class Transform;
}

enum class CellMode { Quad = 0, Hex = 1, Terraform = 2 };
ENUM_NAMES(CellMode, Quad, Hex, Terraform)

// Raised by GetClosestCell when the screen-centre ray misses the grid's plane.
class CityGridRaycastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CityGrid : public BaseBehaviour, public ICityCellGrid {
 public:
  ENGINE_TYPE_NAME(CityGrid)

  // ---- Fields, as the scene sets them ----
  bool _fogOfWar = true;
  CellMode _cellMode = CellMode::Quad;
  platform::Transform* _parentCells = nullptr;        // the cells' parent; the grid's own transform when none
  platform::Transform* _parentEnvironment = nullptr;  // the buildings' and obstacles' parent; likewise

  // ---- Derived ----
  std::int32_t Width() const;
  std::int32_t Height() const;
  float WidthHalf() const { return static_cast<float>(Width()) * 0.5f; }
  float HeightHalf() const { return static_cast<float>(Height()) * 0.5f; }
  static constexpr float cellSize = 1.0f;
  static constexpr float cellSizeHalf = 0.5f;
  bool isOwner() const;
  bool FogOfWar() const { return _fogOfWar; }
  CellMode cellMode() const { return _cellMode; }
  platform::Transform* parentCells() const;
  platform::Transform* parentEnvironment() const;
  const std::shared_ptr<CityModel>& cityModel() const { return _cityModel; }
  bool isInitialized() const { return _isInitialized; }

  // ---- Building ----
  // Destroys the cells of an earlier build, makes one cell per cell model, centres the grid on its parent,
  // applies the fog and Quad mode, and follows the combat deltas' fog from now on.
  void Initialize(std::shared_ptr<CityModel> cityModel);

  // ---- Lookups ----
  // Null outside the grid; before the first build an error "CityGrid.GetCell: no _cellMatrix" and null.
  CityCell* GetCell(std::int32_t x, std::int32_t y) const override;
  CityCell* GetCell(const MapPosition& position) const { return GetCell(position.x, position.y); }
  // The cell whose area, (x - 0.5, x + 0.5] by (z - 0.5, z + 0.5] in world units, holds the point; with
  // clamp the point is first moved inside the centres of the outermost cells. Null when none holds it.
  CityCell* GetCell(const platform::Vector3& worldPoint, bool clamp) const;
  // A cell by running index x * Height + y; null outside.
  CityCell* GetCell(std::int32_t index) const;
  platform::Vector3 GetCellWorldPosition(const CityCell& cell) const override;
  bool Contains(const MapPosition& position) const { return GetCell(position) != nullptr; }
  // Every existing cell, x outer, y inner.
  void ForEach(const std::function<void(CityCell&)>& action) const;
  // A number taken anew at each build of the cells (0 before the first), so a reader that visited every
  // cell once knows whether cells came since.
  std::uint64_t cellsVersion() const { return cellsVersion_; }

  // The footprint rooted at the root cell's position; null entries where no cell exists. A negative size
  // component counts as 0 and is written back into the size.
  std::vector<CityCell*> GetCellMatrix(const CityCell& root, MapPosition& size) const;
  // The same footprint; true when every entry exists and, with onlyAvailableCells, every cell can take the
  // building kind. All entries are examined.
  bool GetCellMatrix(const CityCell& root, MapPosition& size, const std::string& buildingType,
                     std::vector<CityCell*>& cells, bool onlyAvailableCells) const;
  // The border cells of the rectangle of half-widths (a, b) around the cell, row by row from the lowest y,
  // by x within a row: 4a + 4b entries, null outside the grid. True when every entry exists.
  bool GetCellMatrixOutline(const CityCell& cell, std::int32_t outlineSize, std::vector<CityCell*>& cells) const;
  // A component of 0 or less gives no list and false.
  bool GetCellMatrixOutline(const CityCell& cell, const MapPosition& outlineSize,
                            std::vector<CityCell*>& cells) const;
  std::vector<CityCell*> GetCellMatrixOutline(const CityCell& cell, std::int32_t outlineSize) const;
  // Per entry whether the cell can take the building kind (null: false); canPlace when all can.
  std::vector<bool> CanPlace(const std::string& buildingType, const std::vector<CityCell*>& cells,
                             bool& canPlace) const;
  // A footprint for a new building near the screen centre: the centre cell alone for a 1 x 1 building
  // that fits there, else the first fitting footprint rooted on the rings around it, nearest ring first.
  bool GetAvailablePlacement(MapPosition requiredDimension, const std::string& buildingType,
                             std::vector<CityCell*>& cells) const;
  // The cell under the screen centre (clamped to the grid). CityGridRaycastError when the centre ray
  // misses the grid's plane.
  CityCell* GetClosestCell() const;

  // ---- Bounds: four corners each ----
  std::vector<platform::Vector3> GetLocalBounds() const;
  std::vector<platform::Vector3> GetBounds() const;
  std::vector<platform::Vector3> GetBoundsClamped() const;

  // ---- Display ----
  // A mode equal to the current one changes nothing, except on the editor platforms (the desktop), where it
  // is applied again.
  void SetCellMode(CellMode mode);
  // Hex and Quad swap; Terraform stays.
  void ToggleCellMode();
  bool IsGridVisible() const { return _cellMode == CellMode::Quad; }
  void SetFogOfWar(bool fogOfWar);
  void ToggleFogOfWar() { SetFogOfWar(!_fogOfWar); }

  // ---- Model changes, forwarded by the city view ----
  void OnModelChanged(const std::shared_ptr<CityModel>& newModel);
  void OnModelChanged(const MapPosition& position, const std::shared_ptr<CityCellModel>& oldModel,
                      const std::shared_ptr<CityCellModel>& newModel);
  void OnModelChanged(const std::shared_ptr<CityFogModel>& fogModel);
  // The fog part of a combat delta.
  void OnCombatModelChanged(const std::shared_ptr<CombatUpdateModel>& update);

  // ---- Searches nothing in the game uses ----
  // The first free w x h rectangle, rows from the top down, else the centre cell.
  MapPosition FindFreePosition(MapPosition size) const;
  // Every cell (x + i, y + j), i < w, j < h, is inside the grid, exists and holds no object.
  bool IsRectFree(std::int32_t x, std::int32_t y, const MapPosition& size) const;
  // (root x + i, root y + j) for i < size.x outer, j < size.y inner.
  std::vector<CityCell*> GetChunkMatrixArray(const CityCell& root, MapPosition size) const;
  // An empty object named after the cell model with a new CityCell on it; null for no model.
  static CityCell* CreateCell(const std::shared_ptr<CityCellModel>& cellModel, const MapPosition& position,
                              platform::Transform* gridParent, platform::Transform* terrainParent);

 protected:
  void OnDestroy() override;

 private:
  void Initialize_Fog(const std::shared_ptr<CityFogModel>& fogModel);
  std::size_t IndexOf(std::int32_t x, std::int32_t y) const;
  CityCell* NewCell() const;

  std::shared_ptr<CityModel> _cityModel;
  // Indexed x * height + y; sized when the matrix exists.
  std::vector<platform::Ref<CityCell>> _cellMatrix;
  bool _hasMatrix = false;
  std::uint64_t cellsVersion_ = 0;
  std::int32_t matrixWidth_ = 0;
  std::int32_t matrixHeight_ = 0;
  bool _isInitialized = false;
  Subscription combatAppeared_;
  Subscription combatChanged_;
};
