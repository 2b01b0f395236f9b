#pragma once
// The ghost of a building being placed: the scene's one placer carries the ghost under its content node,
// draws one tile per footprint cell under its grid node, coloured by whether the cells below take the
// building, and has a box collider that picks recognise, so a drag that starts on it moves the ghost.
// The placement menu follows the placer on the interface plane; the buy button only carries a kind.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "data/models/MapPosition.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/core/SingletonBehaviour.h"
#include "foundation/utils/EnumNames.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "presentation/camera/FollowWorldTarget.h"


enum class GridColoringType { SameColor = 0, SeparateColor = 1 };
ENUM_NAMES(GridColoringType, SameColor, SeparateColor)

class BuildingPlacer : public SingletonBehaviour<BuildingPlacer> {
 public:
  ENGINE_TYPE_NAME(BuildingPlacer)

  // One placement in progress: the ghost, its footprint on the grid and the footprint's test result.
  class PlaceEvent {
   public:
    // Records the ghost, its size and the current city view's grid, puts the ghost under the placer's
    // content node at zero offset and roots the footprint at the cell.
    PlaceEvent(BuildingPlacer* script, CityObjectBuilding* building, CityCell* cell);

    bool canPlace = false;
    BuildingPlacer* script = nullptr;
    platform::Ref<CityObjectBuilding> building;
    MapPosition size;
    platform::Ref<CityGrid> grid;
    // Null entries where the footprint leaves the grid.
    std::vector<CityCell*> cells;

    CityCell* rootCell() const { return _rootCell.get(); }
    // A missing cell and the current root are ignored. Otherwise the footprint moves there, the placer
    // follows to the cell and the tiles show the new test result.
    void SetRootCell(CityCell* cell);

   private:
    platform::Ref<CityCell> _rootCell;
  };

  // ---- Fields, as the scene sets them ----
  GridColoringType gridColoring = GridColoringType::SameColor;
  platform::Ref<platform::BoxCollider> _collider;
  platform::Ref<platform::Transform> _renderContent;
  platform::Ref<platform::Transform> _renderGrid;
  platform::Template _templateGrid;  // one footprint tile; its root carries a mesh renderer

  std::optional<PlaceEvent> ev;

  // The placer's box, fetched from its own object on first use.
  platform::BoxCollider* collider();
  // A placement runs and its ghost still exists.
  bool IsActivated() const;
  bool canPlace() const { return ev.has_value() && ev->canPlace; }
  // Starts a placement of the ghost rooted at the cell.
  void SetBuilding(CityObjectBuilding* building, CityCell* cell);
  // Destroys the ghost and the tiles, disables the box, forgets the placement and moves back home.
  void Close();
  // Puts the ghost on the footprint's cells when it is placeable; else nothing.
  void Place();
  // Tile index, or null outside the tiles.
  platform::MeshRenderer* GetGridRenderer(int index) const;
  int tileCount() const { return static_cast<int>(_gridCells.size()); }
  const platform::Vector3& initialPosition() const { return _initialPosition; }

 protected:
  void Awake() override;

 private:
  friend class PlaceEvent;
  // Tiles 0 .. cells - 1 in the placement colours: all by the overall result, or each by its own flag.
  void ColorTiles(const std::vector<bool>& flags, bool all);

  platform::Vector3 _initialPosition;
  std::vector<platform::Ref<platform::MeshRenderer>> _gridCells;
};

// The placement's screen widget: it follows the placer on the interface plane (the target's screen point
// at depth 0).
class BuildingPlacementMenu : public FollowWorldTarget {
 public:
  ENGINE_TYPE_NAME(BuildingPlacementMenu)
  platform::Vector3 FixTargetWorldPosition(const platform::Vector3& screenPoint) override {
    return {screenPoint.x, screenPoint.y, 0.0f};
  }
};

// A button of the placement screen that names the building kind it is for; what its press does is wired
// in the scene.
class ButtonBuildingBuy : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ButtonBuildingBuy)
  std::string buildingKind;
};
