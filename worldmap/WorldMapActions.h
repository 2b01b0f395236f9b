#pragma once
// The actions a world-map tile offers. The server answers a tile selection with TaskShowActions, which
// opens the radial menu at the tile with one button per job id; a click sends that job for the tile and
// returns the map to its default state. The toggle button switches between the default and the
// terraforming state.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "presentation/buttons/ButtonListener.h"
#include "foundation/tasks/Task.h"

class BaseSelectionButton;

class TaskShowActions : public TaskKind<TaskShowActions> {
 public:
  ENGINE_TYPE_NAME(TaskShowActions)

  Wire::List<Wire::Text> actions;  // job ids, in the order the buttons are shown
  std::int32_t x = 0;
  std::int32_t y = 0;
  WIRE_FIELDS(TaskShowActions, actions, x, y)

  // Opens the menu at the tile of the shown world map; Done at once, also without actions or map.
  TaskResult Update() override;
  // The click of one of its buttons.
  void SelectionButton(BaseSelectionButton* button);

  // Sends the job for the tile and returns the shown world map to its default state; nothing once the
  // world map is gone.
  static void ClickAction(const std::string& jobId, std::int32_t x, std::int32_t y);
};

class ButtonToggleWorldTerraformMode : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ButtonToggleWorldTerraformMode)

  // Only while the world map is shown: the terraforming state, or back to the default state from it.
  void OnButtonClick() override;
  std::string GetButtonId() override { return "ToggleWorldTerraformMode"; }
};
