/*
 * Runs one building placement at a time on the scene's placer. SetBuilding clears the previous
 * placement, fits the box and the tiles to the footprint, then creates the PlaceEvent, whose
 * constructor roots the footprint at the first cell. Later moves go through
 * PlaceEvent::SetRootCell, which asks the grid about the cells and hands the answer to ColorTiles.
 * Place reads that stored answer, and Close brings everything back to the idle state. Tiles, cells
 * and flags share one row-by-row index.
 */
#include "city/BuildingPlacer.h"

#include <string>

#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "city/GuiStateCityDefault.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Materials.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace {

// Every child of the node, destroyed now, so a new placement in the same frame starts empty.
void DestroyChildren(platform::Transform* node) {
  if (node == nullptr) return;
  // Runs backwards because an immediate destroy shortens the child list, which would make a
  // forward loop skip children.
  for (int i = node->childCount() - 1; i >= 0; --i) {
    if (platform::Transform* child = node->GetChild(i)) platform::Object::DestroyImmediate(child->gameObject());
  }
}

}  // namespace

// ---- PlaceEvent ----

BuildingPlacer::PlaceEvent::PlaceEvent(BuildingPlacer* owner, CityObjectBuilding* ghost, CityCell* cell)
    : script(owner), building(ghost) {
  if (ghost != nullptr) {
    if (std::shared_ptr<MapPosition> s = ghost->size()) size = *s;
  }
  if (CityView::IsCurrent()) {
    if (CityView* view = CityView::View()) grid = view->cityGrid();
  }
  if (ghost != nullptr && owner != nullptr && owner->_renderContent.get() != nullptr) {
    platform::Transform* t = ghost->transform();
    t->SetParent(owner->_renderContent.get(), false);
    t->SetLocalPosition(platform::Vector3::zero);
    t->SetLocalRotation(platform::Quaternion::identity);
  }
  // Comes last: it needs the size and grid recorded above. With a null cell it returns at once, so
  // the footprint stays empty and canPlace stays false.
  SetRootCell(cell);
}

void BuildingPlacer::PlaceEvent::SetRootCell(CityCell* cell) {
  // The cells are tested only when the root changes, so canPlace holds the answer from the last
  // move.
  if (cell == nullptr || cell == _rootCell.get()) return;
  _rootCell = cell;
  CityGrid* g = grid.get();
  MapPosition footprint = size;
  cells = g != nullptr ? g->GetCellMatrix(*cell, footprint) : std::vector<CityCell*>{};
  if (script != nullptr) script->transform()->SetPosition(cell->worldPosition());

  std::vector<bool> flags;
  const CityObjectBuilding* ghost = building.get();
  const std::string kind = ghost != nullptr ? ghost->GetBuildingKind() : std::string();
  if (g != nullptr) {
    flags = g->CanPlace(kind, cells, canPlace);
  } else {
    flags.assign(cells.size(), false);
    canPlace = cells.empty();
  }
  if (script != nullptr) script->ColorTiles(flags, canPlace);
}

// ---- BuildingPlacer ----

void BuildingPlacer::Awake() {
  SingletonBehaviour::Awake();
  // Must be stored before Close, which moves the placer to this position.
  _initialPosition = transform()->position();
  Close();
}

platform::BoxCollider* BuildingPlacer::collider() {
  if (_collider.get() == nullptr) _collider = GetComponent<platform::BoxCollider>();
  return _collider.get();
}

// The event can outlive its ghost: the reference turns null when the ghost is destroyed elsewhere.
bool BuildingPlacer::IsActivated() const { return ev.has_value() && ev->building.get() != nullptr; }

void BuildingPlacer::SetBuilding(CityObjectBuilding* building, CityCell* cell) {
  // Empties the content node before the new ghost arrives, so the ghost passed in must not already
  // hang under that node.
  Close();
  GuiStateCityDefault::DeselectBuilding();
  MapPosition size(1, 1);
  if (building != nullptr) {
    if (std::shared_ptr<MapPosition> s = building->size()) size = *s;
  }
  const platform::Vector3 offset = AppService::GetEnvironmentPlacementOffsetServerSide(size);

  if (platform::BoxCollider* box = collider()) {
    // Box and content node take the same offset, which keeps the pick area over the ghost; the box
    // keeps its own height.
    box->center = platform::Vector3(offset.x, box->center.y, offset.z);
    box->size = platform::Vector3(static_cast<float>(size.x), box->size.y, static_cast<float>(size.y));
  }

  DestroyChildren(_renderGrid.get());
  _gridCells.clear();
  for (std::int32_t r = 0; r < size.y; ++r) {
    for (std::int32_t c = 0; c < size.x; ++c) {
      // In a footprint 3 wide and 2 deep, r = 1 and c = 2 give tile 5 at local (-2, 0, -1).
      const std::int32_t k = r * size.x + c;
      platform::GameObject* tile = platform::Object::Instantiate(_templateGrid, _renderGrid.get());
      if (tile == nullptr) {
        // An empty slot keeps the later tiles on their own indices.
        _gridCells.emplace_back(nullptr);
        continue;
      }
      tile->SetName(std::to_string(k));
      tile->transform()->SetLocalPosition(platform::Vector3(static_cast<float>(-c), 0.0f, static_cast<float>(-r)));
      _gridCells.emplace_back(tile->GetComponent<platform::MeshRenderer>());
    }
  }

  if (platform::Transform* content = _renderContent.get()) {
    content->SetLocalPosition(platform::Vector3(offset.x, 0.0f, offset.z));
  }
  // The tiles must exist by now, since the constructor already colours them. ev is still empty
  // during that call, so ColorTiles gets the result as arguments.
  ev.emplace(this, building, cell);
  if (platform::BoxCollider* box = collider()) box->SetEnabled(true);
}

void BuildingPlacer::Close() {
  DestroyChildren(_renderContent.get());
  DestroyChildren(_renderGrid.get());
  _gridCells.clear();
  if (platform::BoxCollider* box = collider()) box->SetEnabled(false);
  ev.reset();
  transform()->SetPosition(_initialPosition);
}

void BuildingPlacer::Place() {
  // Leaves ev as it is; ending the placement is up to Close.
  if (!ev.has_value() || !ev->canPlace) return;
  if (CityObjectBuilding* ghost = ev->building.get()) ghost->Place(ev->cells);
}

platform::MeshRenderer* BuildingPlacer::GetGridRenderer(int index) const {
  if (index < 0 || index >= static_cast<int>(_gridCells.size())) return nullptr;
  return _gridCells[static_cast<std::size_t>(index)].get();
}

void BuildingPlacer::ColorTiles(const std::vector<bool>& flags, bool all) {
  SO_Database* database = AppService::Database();
  const std::shared_ptr<SO_Materials> materials = database != nullptr ? database->Materials() : nullptr;
  if (!materials) return;
  // Tile k stands on footprint entry k; a footprint without a grid has no entries.
  const std::size_t count = std::min(flags.size(), _gridCells.size());
  for (std::size_t k = 0; k < count; ++k) {
    platform::MeshRenderer* tile = _gridCells[k].get();
    if (tile == nullptr) continue;
    // With flags {true, false} and all = false, SameColor paints both tiles unavailable, while
    // SeparateColor paints the first available.
    const bool ok = gridColoring == GridColoringType::SameColor ? all : flags[k];
    tile->SetSharedMaterials({ok ? materials->placementAvailable() : materials->placementUnavailable()});
  }
}
