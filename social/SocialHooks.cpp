#include "social/SocialHooks.h"

#include <vector>

#include "city/CityActivityLog.h"
#include "social/UIActivityLog.h"

void InstallSocialHooks() {
  // The city's buildings and army views go into the activity log, which opens on a multi-selection.
  CityActivityLog::AddEntity = [](AbstractCombatEntity* entity) { UIActivityLog::Add(entity); };
  CityActivityLog::AddBuilding = [](CityObjectBuilding* building) { UIActivityLog::Add(building); };
  CityActivityLog::ActivateArmies = [](const std::vector<AbstractCombatEntity*>& armies) {
    UIActivityLog::Activate(armies);
  };
}
