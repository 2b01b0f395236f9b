/*
 * Builds a city's working state from what was received and answers lookups on it. RegisterModel
 * files the received cells in the position map, which GetCellModel reads and UpdateModel keeps
 * current, while the building lookups scan the received list and do not depend on registration.
 * The parts are registered and unregistered along with the city under one fixed kind. The three
 * OnServerModel hooks then pass the city and its leading parts to the event channels.
 */
#include "data/models/CityModel.h"

#include "data/models/ids/ModelIds.h"

namespace {

constexpr auto kPart = ModelRegisterKind::AsPartOfABiggerModel;

template <class T>
void RegisterPart(const std::shared_ptr<T>& part) {
  // The caller's own kind is not passed on; a part is always registered as a part, and an absent
  // one is skipped.
  if (part) part->RegisterModel(kPart);
}
template <class T>
void UnregisterPart(const std::shared_ptr<T>& part) {
  if (part) part->UnregisterModel(kPart);
}

}  // namespace

// Shared by all cities and empty until set, so each use tests them first: calling an empty
// std::function throws.
std::function<void(const std::string& text)> CityModel::ReportMissingCell;
std::function<void()> CityModel::ResetResources;

std::string CityModel::ToString() const {
  return "CityModel[" + (modelId ? modelId->ToString() : std::string()) + "," +
         (ownerId ? ownerId->ToString() : std::string()) + "]";
}

std::int64_t CityModel::GetCityId() const {
  // The cast yields null both for a missing id and for one of another kind, so one test covers
  // both.
  const auto* id = dynamic_cast<const CityModelId*>(modelId.get());
  return id != nullptr ? id->id : 0;
}

bool CityModel::IsCellValid(std::int32_t x, std::int32_t y) const {
  return size != nullptr && x >= 0 && y >= 0 && x < size->x && y < size->y;
}

bool CityModel::IsCellsValid(const MapPosition& cell, const MapPosition& rectSize) const {
  // Decided before the size is looked at, so an empty rectangle is valid even in a city without a
  // size.
  if (rectSize.x <= 0 || rectSize.y <= 0) return true;
  // The far corner in 64 bits: a position and size near the 32-bit limits must not wrap into the grid.
  const std::int64_t lastX = static_cast<std::int64_t>(cell.x) + rectSize.x - 1;
  const std::int64_t lastY = static_cast<std::int64_t>(cell.y) + rectSize.y - 1;
  // With a width of 10, a rectangle 3 wide at x = 8 ends at 8 + 3 - 1 = 10 and fails; at x = 7 it
  // ends at 9 and fits. The near corner is left to IsCellValid.
  if (size == nullptr || lastX >= size->x || lastY >= size->y) return false;
  return IsCellValid(cell.x, cell.y);
}

std::shared_ptr<CityCellModel> CityModel::GetCellModel(const std::shared_ptr<MapPosition>& cell) const {
  if (!cellsMap || !cell) return nullptr;
  // Only an absent key is reported; an entry that holds null is returned as null in silence.
  if (const auto* found = cellsMap->Find(cell)) return *found;
  if (ReportMissingCell) ReportMissingCell("No cell " + cell->ToString() + " in " + ToString());
  return nullptr;
}

std::shared_ptr<CityBuildingModel> CityModel::GetBuildingModel(const Wire::Text& buildingType) const {
  if (!buildings) return nullptr;
  for (const auto& building : *buildings)
    if (building && building->type == buildingType) return building;
  return nullptr;
}

std::shared_ptr<CityBuildingModel> CityModel::GetBuildingModelWithMinLevel(const Wire::Text& buildingType,
                                                                           std::int32_t level) const {
  if (!buildings) return nullptr;
  // Takes the first match, not the closest: with levels 2, 7, 5 in the list and 4 asked for, the
  // answer is the building of level 7.
  for (const auto& building : *buildings)
    if (building && building->type == buildingType && building->level >= level) return building;
  return nullptr;
}

void CityModel::UpdateModel(const std::shared_ptr<CityCellModel>& newModel) {
  if (!cellsMap || !newModel || !newModel->position || !IsCellValid(*newModel->position)) return;
  cellsMap->Set(newModel->position, newModel);
}

void CityModel::RegisterModel(ModelRegisterKind kind) {
  ServerModel::RegisterModel(kind);
  cellsMap = Wire::NewMap<std::shared_ptr<MapPosition>, std::shared_ptr<CityCellModel>>();
  if (cells) {
    for (const auto& cell : *cells) {
      if (!cell) continue;
      cell->RegisterModel(kPart);
      // A cell without a position has no place in the grid; it is still registered.
      if (cell->position) cellsMap->Set(cell->position, cell);
    }
  }
  cells.reset();
  RegisterPart(constructions);
  RegisterPart(fog);
  RegisterPart(combat);
  RegisterPart(resources);
  RegisterPart(terraforms);
}

void CityModel::UnregisterModel(ModelRegisterKind kind) {
  ServerModel::UnregisterModel(kind);
  if (cellsMap) {
    // Walks the map because registration has dropped the list. The map itself stays, so lookups
    // still answer afterwards.
    for (const auto& [cellPosition, cell] : *cellsMap) UnregisterPart(cell);
  }
  UnregisterPart(constructions);
  UnregisterPart(fog);
  UnregisterPart(combat);
  UnregisterPart(resources);
  UnregisterPart(terraforms);
}

void CityModel::OnServerModelAppeared() {
  EventManager::ServerModelEvent<CityModel>::ModelAppeared(SelfPtr());
  EventManager::ServerModelEvent<CityLeaderModel>::ModelAppeared(leader);
  if (resources) {
    EventManager::ServerModelEvent<CityResourcesModel>::ModelAppeared(resources);
  } else {
    if (ResetResources) ResetResources();
  }
}

void CityModel::OnServerModelChanged() {
  EventManager::ServerModelEvent<CityModel>::ModelChanged(SelfPtr());
  EventManager::ServerModelEvent<CityResourcesModel>::ModelChanged(resources);
  EventManager::ServerModelEvent<CityTerraformsModel>::ModelChanged(terraforms);
  EventManager::ServerModelEvent<CityLeaderModel>::ModelChanged(leader);
}

void CityModel::OnServerModelUnregistered() {
  EventManager::ServerModelEvent<CityModel>::ModelUnregistered(SelfPtr());
  EventManager::ServerModelEvent<CityResourcesModel>::ModelUnregistered(resources);
  EventManager::ServerModelEvent<CityTerraformsModel>::ModelUnregistered(terraforms);
  EventManager::ServerModelEvent<CityLeaderModel>::ModelUnregistered(leader);
}
