/*
 * Defines the three hooks; each starts empty, so its forwarder does nothing until assignment.
 */
#include "city/CityActivityLog.h"

std::function<void(AbstractCombatEntity* entity)> CityActivityLog::AddEntity;
std::function<void(CityObjectBuilding* building)> CityActivityLog::AddBuilding;
std::function<void(const std::vector<AbstractCombatEntity*>& armies)> CityActivityLog::ActivateArmies;
