#pragma once
// What the city hands to the activity log: its buildings and army views as they appear, and the armies of a
// multi-selection. The log belongs to a higher layer, which sets these at start-up; until then the city
// hands nothing.

#include <functional>
#include <vector>

class AbstractCombatEntity;
class CityObjectBuilding;

class CityActivityLog {
 public:
  static std::function<void(AbstractCombatEntity* entity)> AddEntity;
  static std::function<void(CityObjectBuilding* building)> AddBuilding;
  static std::function<void(const std::vector<AbstractCombatEntity*>& armies)> ActivateArmies;

  static void Add(AbstractCombatEntity* entity) {
    if (AddEntity) AddEntity(entity);
  }
  static void Add(CityObjectBuilding* building) {
    if (AddBuilding) AddBuilding(building);
  }
  static void Activate(const std::vector<AbstractCombatEntity*>& armies) {
    if (ActivateArmies) ActivateArmies(armies);
  }
};
