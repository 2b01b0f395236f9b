#pragma once
// Placing a new building: the server's command that starts it, and the city's input state that lets the
// player drag the ghost over the grid and confirm (YES buys at the chosen cell) or cancel (NO). The client
// only colours the footprint; the server decides whether the purchase goes through.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGuiStates.h"
#include "foundation/wire/Wire.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/MapPosition.h"
#include "data/models/ids/ModelIds.h"
#include "platform/core/Object.h"
#include "presentation/selection/SelectionButtons.h"
#include "foundation/tasks/Task.h"

class BaseSelectionButton;
class ResponsiveRequest;
class SO_Environment_Building;

// Starts a placement in the city on screen; done in its first update whatever happens.
class TaskCityPlaceNewBuilding : public TaskKind<TaskCityPlaceNewBuilding> {
 public:
  ENGINE_TYPE_NAME(TaskCityPlaceNewBuilding)

  std::shared_ptr<CityModelId> cityId;
  Wire::Text buildingType;
  std::int32_t buildingLevel = 0;
  std::shared_ptr<MapPosition> prefferedPos;  // none: the grid looks for a free place
  WIRE_FIELDS(TaskCityPlaceNewBuilding, cityId, buildingType, buildingLevel, prefferedPos)

  // Nothing when another view or city is shown, the kind has no asset or the level no configuration.
  // Without a root cell (no free place, or a preferred cell off the grid) a notice says so; otherwise the
  // city enters the placement state with a level-0 ghost model at the root.
  TaskResult Update() override;
};

class GuiStateCityBuildingPlacePre : public GuiStateCity {
 public:
  ENGINE_TYPE_NAME(GuiStateCityBuildingPlacePre)

  GuiStateCityBuildingPlacePre(std::shared_ptr<SO_Environment_Building> so,
                               std::shared_ptr<CityBuildingModel> buildingModel, CityCell* rootCell);

  // Entry 0 is NO, entry 1 YES.
  std::vector<platform::Ref<SelectionButton>> buttons;
  platform::Ref<CityObjectBuilding> building;
  bool isDraggingBuilding = false;
  MapPosition buildingDragOffset;
  platform::Ref<CityCell> buildingDragCell;
  platform::Ref<CityCell> rootCell;
  std::shared_ptr<SO_Environment_Building> so;
  std::shared_ptr<CityBuildingModel> buildingModel;

  bool debug() const override;
  // A fresh ghost at the root given at construction, every time the state becomes current (also after a
  // popup), with the NO / YES menu over it.
  void OnInit() override;
  void OnRelease() override;

  using GuiStateCity::Drag;
  using GuiStateCity::Tap;
  // Decides whether the coming drag moves the ghost (it starts on the placer) or the camera.
  bool CanDrag(const platform::Vector2& point) override;
  void Drag(const platform::Vector2& point, const platform::Vector2& delta) override;
  // Clicks the nearest menu button at the point, if any.
  void Tap(const platform::Vector2& point) override;
  std::string ToString() const override;

  void OnSelectionButtonYes(BaseSelectionButton* button);
  void OnSelectionButtonNo(BaseSelectionButton* button);

  // "Building '{0}' construction FAILED!\nREASON - {1}" with the errors' text, tabs and line breaks
  // removed; none when the request has no errors.
  static std::optional<std::string> RefusalText(const std::string& kind, ResponsiveRequest& request);

 private:
  std::string FormatLog(const std::string& message) const;
  // The ghost goes, the city returns to its starting state with the default buttons shown.
  void EndPlacement();
  std::string Kind() const;
};
