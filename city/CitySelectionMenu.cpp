/*
 * Connects the selection menu to the city: OpenSelectionMenuOnBuilding records the building in the
 * menu, and SelectionMenuShowsBuildingModel later compares a model with that record.
 */
#include "city/CitySelectionMenu.h"

#include <vector>

#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "city/CityView.h"
#include "city/MoveCamOverMap.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/ids/ModelId.h"
#include "presentation/selection/SelectionButtons.h"

void OpenSelectionMenuOnBuilding(SelectionButtons& menu, CityObjectBuilding& building) {
  menu.currentBuilding = &building;
  std::vector<SelectionButtonDataPtr> jobs = building.GetJobButtons();
  menu.Open(building.rendererPosition(), nullptr, &jobs);
  // A building without a model still gets its job ring, only no title.
  if (const std::shared_ptr<CityBuildingModel>& model = building.model()) {
    menu.iHasTitle = std::make_shared<BuildingTitle>(*model);
    menu.ToggleTitle(menu.iHasTitle->selectionTitle());
  }
}

bool SelectionMenuShowsBuildingModel(const SelectionButtons& menu, const std::shared_ptr<CityBuildingModel>& model) {
  CityObjectBuilding* building = menu.currentBuilding.get();
  if (building == nullptr || !model || !building->model()) return false;
  return building->model() == model || Wire::NullSafeEquals(building->model()->modelId, model->modelId);
}

void MoveCityCameraToShow(const platform::Vector3& point, const platform::Vector3& screen) {
  if (!CityView::IsCurrent()) return;
  CityView* view = CityView::View();
  if (MoveCamOverMap* mover = view != nullptr ? view->uiMoveCamOverMap.get() : nullptr) {
    // The step is the target minus the world point now under the screen position: with (10, 0, 4)
    // wanted and (7, 0, 4) there, the mover gets (3, 0, 0).
    mover->MoveToDeltaWorld(point - mover->GetWorldPos(screen));
  }
}
