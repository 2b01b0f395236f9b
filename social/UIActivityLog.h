#pragma once
// The activity log: the side panel that lists running constructions, craft orders and army activities.
// Stand-in: buildings and army views offered to it and the armies it was opened with are kept, in order,
// and nothing is shown.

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
  // Opens the log on these armies, whose entries toggle the army selection.
  static void Activate(const std::vector<AbstractCombatEntity*>& armies);
  // The armies of the last opening and how often it was opened since the last reset.
  static const std::vector<platform::Ref<AbstractCombatEntity>>& activatedArmies();
  static int activations();
  static void ResetForTesting();
};
