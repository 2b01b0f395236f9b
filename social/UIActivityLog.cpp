#include "social/UIActivityLog.h"

#include "city/CityComponents.h"

namespace {
std::vector<platform::Ref<CityObjectBuilding>>& Buildings() {
  static std::vector<platform::Ref<CityObjectBuilding>> list;
  return list;
}
}  // namespace

void UIActivityLog::Add(CityObjectBuilding* building) {
  if (building != nullptr) Buildings().emplace_back(building);
}

const std::vector<platform::Ref<CityObjectBuilding>>& UIActivityLog::addedBuildings() { return Buildings(); }

void UIActivityLog::ResetForTesting() { Buildings().clear(); }
