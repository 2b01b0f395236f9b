#pragma once
// The activity log: the side panel that lists running constructions, craft orders and army activities.
// Stand-in: buildings and armies offered to it are kept, in order, and nothing is shown.

#include <vector>

#include "platform/core/Object.h"

class AbstractCombatEntity;
class CityObjectBuilding;

class UIActivityLog {
 public:
  // Offers a building whose first model arrived; none is ignored.
  static void Add(CityObjectBuilding* building);
  // What was offered since the last reset (entries read null once their object is gone).
  static const std::vector<platform::Ref<CityObjectBuilding>>& addedBuildings();
  // Offers an army or group view that initialised; none is ignored.
  static void Add(AbstractCombatEntity* entity);
  static const std::vector<platform::Ref<AbstractCombatEntity>>& addedEntities();
  static void ResetForTesting();
};
