#include "worldmap/WorldMapHooks.h"

#include "foundation/tasks/Task.h"
#include "server/requests/WorldMapRequest.h"
#include "worldmap/TaskWorldMapView.h"

void InstallWorldMapHooks() {
  // A map request accepts the view task and the kinds derived from it.
  WorldMapRequest::IsWorldMapView = [](const Task& task) {
    return dynamic_cast<const TaskWorldMapView*>(&task) != nullptr;
  };
}
