// The decoder entries of the city.

#include "city/BuildingPlacement.h"
#include "city/BuildingTasks.h"
#include "city/CityTerraform.h"
#include "data/models/TaskBuildingJobUpdate.h"
#include "city/TaskCityView.h"
#include "city/ResourceTasks.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "city/CityDecoders.h"

void RegisterCityDecoders() {
  auto& tasks = Engine::AutoJsonDecoderTasks::Registry();
  // Opening the city.
  tasks.Register<TaskCityView>();
  // Resources.
  tasks.Register<TaskCityResourcesUpdate>();
  tasks.Register<TaskCityResourcesRemove>();
  tasks.Register<TaskCollectResources>();
  // The buildings on screen.
  tasks.Register<TaskCityBuildingCreate>();
  tasks.Register<TaskUnregisterBuilding>();
  tasks.Register<TaskBuildingConstruct>();
  tasks.Register<TaskBuildingJobUpdate>();
  // Placing a new building and terraforming.
  tasks.Register<TaskCityPlaceNewBuilding>();
  tasks.Register<TaskTerraformOrder>();
}
