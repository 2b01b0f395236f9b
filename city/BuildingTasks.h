#pragma once
// The server's tasks on single buildings of the city on screen: put one in, take one out, and update the
// countdown of its construction, downgrade or demolition. Each is done in its first update; one that
// arrives while no city is shown does nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/ids/ModelId.h"
#include "foundation/tasks/Task.h"

// Builds a building in the current city view from its model.
class TaskCityBuildingCreate : public TaskKind<TaskCityBuildingCreate> {
 public:
  ENGINE_TYPE_NAME(TaskCityBuildingCreate)

  std::shared_ptr<CityBuildingModel> model;
  WIRE_FIELDS(TaskCityBuildingCreate, model)

  TaskResult Update() override;
};

// Unregisters a registered building model; the registry's removal events take the building off the grid.
// An unknown id changes nothing.
class TaskUnregisterBuilding : public TaskKind<TaskUnregisterBuilding> {
 public:
  ENGINE_TYPE_NAME(TaskUnregisterBuilding)

  std::shared_ptr<ModelId> modelId;
  WIRE_FIELDS(TaskUnregisterBuilding, modelId)

  TaskResult Update() override;
};

// Hands the server's countdown of a building's running process to the building on screen.
class TaskBuildingConstruct : public TaskKind<TaskBuildingConstruct> {
 public:
  ENGINE_TYPE_NAME(TaskBuildingConstruct)

  std::int64_t orderId = 0;  // the server's construction order; carried only
  std::shared_ptr<ModelId> buildingModelId;
  BuildingState state = BuildingState::OK;
  std::int32_t toLevel = 0;  // the level being reached; carried and logged
  std::int32_t secondsCurrent = 0;
  std::int32_t secondsMax = 0;
  WIRE_FIELDS(TaskBuildingConstruct, orderId, buildingModelId, state, toLevel, secondsCurrent, secondsMax)

  std::int64_t GetOrderId() const { return orderId; }
  TaskResult Update() override;
  // "TaskBuildingConstruct updated building<id> state<BUILDING> toLevel<2> seconds<30> secondsMax<120>"
  std::string ToString() const override;
};
