#pragma once
// Terraforming in the city: the input state in which a tap on a cell offers the server's services for the
// cell's tile kind (a service click asks the server for its popup), and the server's answer to an order,
// which starts the cell's terraform process or says why the order failed.

#include <memory>
#include <string>

#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGuiStates.h"
#include "foundation/wire/Wire.h"
#include "data/models/CityCellModel.h"
#include "data/models/ids/ModelIds.h"
#include "platform/core/Object.h"
#include "foundation/tasks/Task.h"

class BaseSelectionButton;
class RaycastHitResults;

class GuiStateCityTerraform : public GuiStateCity {
 public:
  ENGINE_TYPE_NAME(GuiStateCityTerraform)

  // The current view's state is a terraform state.
  static bool IsTerraforming();
  static void ToggleTerraformMode();
  // On: a new terraform state becomes current unless one is. Off: the starting state unless none is.
  static void ToggleTerraformMode(bool isActive);

  bool debug() const override;
  // No previous pick; the building and the armies are deselected; the grid shows the terraform mode.
  void OnInit() override;
  // The cell mode stays for the next state to set.
  void OnRelease() override;
  std::string ToString() const override { return "GuiStateCityTerraform"; }

  using GuiStateCity::Tap;
  void Tap(const platform::Vector2& point) override;
  // The tap on a pick already made: the same cell again or a building closes the ring; another cell that
  // can be terraformed opens its services.
  void TapOn(const RaycastHitResults& pick);
  void CloseSelection();
  void OpenCellTerraformationMenu(CityCell* cell);
  // Sends the service's job click for the selected cell (no context) and closes the ring.
  void OnSelectionButtonTerraform(BaseSelectionButton* button);

  CityCell* selectedCell() const { return _selectedCell.get(); }

 private:
  std::string FormatLog(const std::string& message) const;
  platform::Ref<CityCell> _selectedCell;
  platform::Ref<CityCell> _previousCell;
};

// The server's answer to a terraform order; done in its first update.
class TaskTerraformOrder : public TaskKind<TaskTerraformOrder> {
 public:
  ENGINE_TYPE_NAME(TaskTerraformOrder)

  std::shared_ptr<CityCellModelId> cityCellModelId;
  CityTile type = CityTile::NONE;
  Wire::Text result;
  WIRE_FIELDS(TaskTerraformOrder, cityCellModelId, type, result)

  // A result other than "OK" shows the translation of "TerraformResult." + the result, on any view. "OK"
  // in the city starts the registered cell's terraform process toward the type.
  TaskResult Update() override;
  // "TaskTerraformOrder[" + the cell id + ", " + the type + "]"
  std::string ToString() const override;
};
