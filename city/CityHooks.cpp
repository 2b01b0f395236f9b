#include "city/CityHooks.h"

#include "city/CityCell.h"
#include "city/CityCellLooks.h"
#include "city/CityComponents.h"
#include "city/CitySelectionMenu.h"
#include "city/ResourceManager.h"
#include "city/combat/AbstractCombatEntity.h"
#include "data/core/AppService.h"
#include "data/models/CityModel.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "presentation/layers/LayerManager.h"
#include "presentation/selection/SelectionButtons.h"
#include "server/requests/ArmyRequests.h"

void InstallCityHooks() {
  RequestArmyGroupInfo::PositionOfCell = [](const CityCell& cell) { return cell.position(); };
  AppService::SetFramePart(&UpdateCityCellLooks);
  // A city that appears without resources clears the resources shown.
  CityModel::ResetResources = [] { The::resourceManager().ResetResources(); };
  // A lifted building or army takes the cells it stands on along, so they are lifted and clicked with it.
  LayerManager::MoveCellsAlong = [](platform::GameObject& object, LayerObjectChangeTransaction& transaction,
                                    int layer) {
    if (auto* building = object.GetComponent<CityObjectBuilding>())
      for (CityCell* cell : building->cells()) cell->Highlight(transaction, layer);
    if (auto* entity = object.GetComponent<AbstractCombatEntity>())
      if (CityCell* cell = entity->CurrentCell()) cell->Highlight(transaction, layer);
  };
  // The selection menu opens on the city's buildings and keeps inside the screen with the city camera.
  SelectionButtons::OpenOnBuilding = &OpenSelectionMenuOnBuilding;
  SelectionButtons::ShowsBuildingModel = &SelectionMenuShowsBuildingModel;
  SelectionButtons::MoveCameraToShow = &MoveCityCameraToShow;
}
