#include "data/models/TaskBuildingJobUpdate.h"

std::function<void(const std::shared_ptr<BuildingModelId>& buildingId)> TaskBuildingJobUpdate::SendJobUpdate;

void TaskBuildingJobUpdate::OnDone() {
  if (SendJobUpdate) SendJobUpdate(buildingId);
}
