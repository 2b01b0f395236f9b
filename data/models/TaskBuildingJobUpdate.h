#pragma once
// The job timer of a building: it waits on the UTC clock until tillTime, then asks the server for the
// building's jobs ("rest/building/updateJobs"). It runs either as a task of its own or inside a building
// model's job states, where the building's object in the city updates it every frame. One request per
// expiry: a timer with the moment the building's last request was made for (the answer bringing back a
// timer already past) asks nothing, so a timer already past asks once, not after every answer.

#include <functional>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/tasks/TaskProcess.h"

class TaskBuildingJobUpdate : public TaskKind<TaskBuildingJobUpdate, TaskProcess> {
 public:
  ENGINE_TYPE_NAME(TaskBuildingJobUpdate)

  std::shared_ptr<BuildingModelId> buildingId;  // the building whose jobs are due
  WIRE_FIELDS_OF(TaskBuildingJobUpdate, TaskProcess, buildingId)

  TaskBuildingJobUpdate() = default;
  TaskBuildingJobUpdate(std::shared_ptr<BuildingModelId> buildingId, std::int64_t tillTime)
      : TaskKind(), buildingId(std::move(buildingId)) {
    this->tillTime = tillTime;
  }

  // Sends the job update request for buildingId, unless its last one was for this same tillTime.
  void OnDone() override;
  // What sends that request. The requests belong to the server layer, which sets this at start-up; until
  // then a due timer sends nothing.
  static std::function<void(const std::shared_ptr<BuildingModelId>& buildingId)> SendJobUpdate;
  std::string ToString() const override { return std::string(kTypeName); }
  // Tests: forget the expiries asked for.
  static void ResetForTesting();
};
