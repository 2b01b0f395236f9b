#pragma once
// The selection menu's city part: opening it on a building, closing it with the building's model, and the
// city camera that keeps it inside the screen. The city installs these into the menu at start-up.

#include <memory>

#include "platform/math/Vector3.h"

class CityBuildingModel;
class CityObjectBuilding;
class SelectionButtons;

// The building's jobs in the lower ring at the building, and its title line when it has a model.
void OpenSelectionMenuOnBuilding(SelectionButtons& menu, CityObjectBuilding& building);
// Whether the menu's building shows the model: the same model or one with the same id.
bool SelectionMenuShowsBuildingModel(const SelectionButtons& menu, const std::shared_ptr<CityBuildingModel>& model);
// While the city view is current, its camera mover glides by what brings the point to the screen position.
void MoveCityCameraToShow(const platform::Vector3& point, const platform::Vector3& screen);
