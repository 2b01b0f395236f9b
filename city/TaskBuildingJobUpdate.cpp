/*
 * Sends a BuildingJobUpdateRequest for the task's building when OnDone is called.
 */
#include "city/TaskBuildingJobUpdate.h"

#include "server/requests/CityRequests.h"
#include "server/requests/RequestSender.h"

void TaskBuildingJobUpdate::OnDone() { RequestSender::Send(std::make_shared<BuildingJobUpdateRequest>(buildingId)); }
