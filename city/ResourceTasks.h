#pragma once
// The server's task kinds that change the city's resources: a new resources model for the city on screen,
// amounts taken from it, and amounts collected at a building (shown over it, then added).

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/ResRequirements.h"
#include "data/models/ResourceKind.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/tasks/Task.h"

class CityBuildingModel;
class CityObjectBuilding;

class TaskCityResourcesUpdate : public TaskKind<TaskCityResourcesUpdate> {
 public:
  ENGINE_TYPE_NAME(TaskCityResourcesUpdate)

  std::shared_ptr<CityResourcesModel> model;
  WIRE_FIELDS(TaskCityResourcesUpdate, model)

  // Registers the model as received from the server while the city it belongs to is on screen; a model of
  // another city is a stale answer and is skipped with a warning. Done in every case.
  TaskResult Update() override;
  // "TaskCityResourcesUpdate", or "TaskCityResourcesUpdate[<model id>]".
  std::string ToString() const override;
};

class TaskCityResourcesRemove : public TaskKind<TaskCityResourcesRemove> {
 public:
  ENGINE_TYPE_NAME(TaskCityResourcesRemove)

  std::int64_t cityId = 0;
  // Kind names as keys (a name that is no kind counts as NONE); null when the task carries none.
  Wire::Map<ResourceKind, std::int32_t> resources;
  WIRE_FIELDS(TaskCityResourcesRemove, cityId, resources)

  // Takes each amount from the held city amounts when city cityId is on screen; otherwise nothing.
  TaskResult Update() override;
};

class TaskCollectResources : public TaskKind<TaskCollectResources> {
 public:
  ENGINE_TYPE_NAME(TaskCollectResources)

  std::shared_ptr<BuildingModelId> buildingId;
  std::shared_ptr<ResRequirements> collectedResources;
  WIRE_FIELDS(TaskCollectResources, buildingId, collectedResources)

  // The registered model of the building, or null.
  std::shared_ptr<CityBuildingModel> BuildingModel() const;
  // The city view's object of the building, or null (also outside the city view).
  CityObjectBuilding* Building() const;

  // While the city is on screen: per collected kind, the floating effect over the building (when the view
  // has it) and the amount added to the counters.
  TaskResult Update() override;
  // "TaskCollectResources[<building id>]".
  std::string ToString() const override;
};
