#pragma once
// What lies under one screen position in the city: one ray through every collider, each hit sorted into
// its kind (a cell, a context button, an army's hero, a building, the ghost of a building being placed),
// then one selected cell from which the cell, building and army lists are rebuilt, so that a tap on a
// roof, on an army or on the bare cell selects the same cell and its contents. Building a result raises
// the tutorial signals of the clicked cell, its building and its armies.
//
// A result is built whole by its constructor and not changed afterwards; it keeps handles to scene
// objects, so entries destroyed since then read as absent and the lookups skip them.

#include <string>
#include <vector>

#include "city/combat/AbstractCombatEntity.h"
#include "city/BuildingPlacer.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "data/models/SharedEnums.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/render/Physics.h"
#include "presentation/selection/SelectionButtons.h"

class RaycastHitResults {
 public:
  template <typename T>
  using Refs = std::vector<platform::Ref<T>>;

  // Every hit of the ray, in the platform's order (not by distance).
  std::vector<platform::RaycastHit> raycastHits;
  Refs<platform::Collider> colliders;
  Refs<SelectionButton> worldButtons;
  // After construction: the selected cell alone, or empty.
  Refs<CityCell> cityCells;
  // After construction: the combat entity views on the selected cell.
  Refs<AbstractCombatEntity> armies;
  // Of the armies hit through a hero, the one hit farthest away.
  platform::Ref<AbstractCombatEntity> armyFar;
  // After construction: the building on the selected cell, or empty.
  Refs<CityObjectBuilding> buildings;
  // Of the buildings hit directly, the one hit farthest away.
  platform::Ref<CityObjectBuilding> buildingFar;
  // Hit objects of the obstacle kind. Only buildings are sorted in here, and a building is never of that
  // kind, so it stays empty.
  Refs<CityObjectBuilding> obstacles;
  platform::Ref<BuildingPlacer> buildingPlacer;
  // Where the main camera's ray meets the height-0 plane.
  platform::Vector3 point;
  platform::Ref<CityCell> selectedCityCell;

  // Runs the whole query for a screen position in pixels.
  explicit RaycastHitResults(const platform::Vector2& screenPosition);
  // A result of the given hits, for callers that cast their own ray.
  explicit RaycastHitResults(const std::vector<platform::RaycastHit>& hits);

  // Classification of the hits, then selection and rebuilding.
  void Initialize(const std::vector<platform::RaycastHit>& hits);

  bool ContainsRaycastHits() const { return !raycastHits.empty(); }
  int CountRaycastHits() const { return static_cast<int>(raycastHits.size()); }
  bool ContainsColliders() const { return CountColliders() > 0; }
  int CountColliders() const;
  bool ContainsWorldButtons() const { return CountWorldButtons() > 0; }
  int CountWorldButtons() const;
  bool ContainsCityCells() const { return CountCityCells() > 0; }
  int CountCityCells() const;
  bool ContainsArmies() const { return CountArmies() > 0; }
  int CountArmies() const;
  bool ContainsBuildings() const { return CountBuildings() > 0; }
  int CountBuildings() const;
  bool ContainsObstacles() const { return CountObstacles() > 0; }
  int CountObstacles() const;
  bool ContainsBuildingPlacer() const { return buildingPlacer.get() != nullptr; }

  AbstractCombatEntity* FirstArmy() const;
  // Nearest to (farthest from) the main camera's position; on equal distance the earlier entry.
  CityCell* ClosestCell() const;
  SelectionButton* ClosestWorldButton() const;
  CityObjectBuilding* ClosestBuilding() const;
  CityObjectBuilding* FarthestBuilding() const;

  bool Contains(const CityCell* cell) const;
  bool Contains(const CityObjectBuilding* building) const;
  bool Contains(const AbstractCombatEntity* army) const;
  // True when the result holds no entity of the kind, else when every living entry is in it.
  bool Contains(const std::vector<AbstractCombatEntity*>& list) const;
  bool Contains(const std::vector<CityObjectBuilding*>& list) const;
  // As many entries as the result's list of the kind, and every one in it.
  bool ContainsSame(const std::vector<CityObjectBuilding*>& list) const;
  bool ContainsSame(const std::vector<AbstractCombatEntity*>& list) const;
  // The same against another result's lists (its destroyed entries count as absent).
  bool ContainsSame(const Refs<CityObjectBuilding>& list) const { return ContainsSame(Living(list)); }
  bool ContainsSame(const Refs<AbstractCombatEntity>& list) const { return ContainsSame(Living(list)); }

  // A new list of the living armies whose attitude is the one asked and that are not ignored.
  std::vector<AbstractCombatEntity*> GetArmies(AttitudeKind attitude) const { return GetArmies(attitude, {}); }
  std::vector<AbstractCombatEntity*> GetArmies(AttitudeKind attitude,
                                               const std::vector<AbstractCombatEntity*>& ignore) const;

  void Add(platform::Collider* collider);
  void Add(CityCell* cell);
  void Add(SelectionButton* button);
  void Add(AbstractCombatEntity* army);
  void Add(CityObjectBuilding* building);
  void Add(const std::vector<AbstractCombatEntity*>& list);

  std::string ToString() const { return ToString(std::string()); }
  std::string ToString(const std::string& description) const;

 private:
  template <typename T>
  static std::vector<T*> Living(const Refs<T>& list) {
    std::vector<T*> out;
    for (const auto& entry : list)
      if (T* value = entry.get()) out.push_back(value);
    return out;
  }
  CityCell* SelectCell() const;
  void Rebuild();
};
