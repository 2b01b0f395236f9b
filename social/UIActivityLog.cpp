#include "social/UIActivityLog.h"

#include "army/AbstractCombatEntity.h"
#include "city/CityComponents.h"

namespace {
std::vector<platform::Ref<CityObjectBuilding>>& Buildings() {
  static std::vector<platform::Ref<CityObjectBuilding>> list;
  return list;
}
std::vector<platform::Ref<AbstractCombatEntity>>& Entities() {
  static std::vector<platform::Ref<AbstractCombatEntity>> list;
  return list;
}
}  // namespace

void UIActivityLog::Add(CityObjectBuilding* building) {
  if (building != nullptr) Buildings().emplace_back(building);
}

const std::vector<platform::Ref<CityObjectBuilding>>& UIActivityLog::addedBuildings() { return Buildings(); }

void UIActivityLog::Add(AbstractCombatEntity* entity) {
  if (entity != nullptr) Entities().emplace_back(entity);
}

const std::vector<platform::Ref<AbstractCombatEntity>>& UIActivityLog::addedEntities() { return Entities(); }

void UIActivityLog::ResetForTesting() {
  Buildings().clear();
  Entities().clear();
}
