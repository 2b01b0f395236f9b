// The decoders' entries for the city model and its buildings, the city's job buttons of free cells and
// the building job-update task; called from RegisterGameDataDecoders.

#include "city/CityJobButtons.h"
#include "city/TaskBuildingJobUpdate.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityModel.h"
#include "foundation/binary/AutoJsonDecoder.h"

void RegisterCityModelDecoders() {
  auto& models = Engine::AutoJsonDecoderModels::Registry();
  models.Register<CityModel>();
  models.Register<CityBuildingModel>();
  Engine::AutoJsonDecoderTasks::Registry().Register<TaskBuildingJobUpdate>();
  Engine::AutoJsonDecoderServices::Registry().Register<TileJobButtonDetails>();
}
