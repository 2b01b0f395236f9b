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
std::vector<platform::Ref<AbstractCombatEntity>>& Armies() {
  static std::vector<platform::Ref<AbstractCombatEntity>> list;
  return list;
}
int& Activations() {
  static int count = 0;
  return count;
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

void UIActivityLog::Activate(const std::vector<AbstractCombatEntity*>& armies) {
  auto& kept = Armies();
  kept.clear();
  for (AbstractCombatEntity* army : armies) {
    if (army != nullptr) kept.emplace_back(army);
  }
  ++Activations();
}

const std::vector<platform::Ref<AbstractCombatEntity>>& UIActivityLog::activatedArmies() { return Armies(); }

int UIActivityLog::activations() { return Activations(); }

void UIActivityLog::ResetForTesting() {
  Buildings().clear();
  Entities().clear();
  Armies().clear();
  Activations() = 0;
}
