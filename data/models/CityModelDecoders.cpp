// The decoders' entries for the city model and its buildings and the city's job buttons of free cells;
// called from RegisterGameDataDecoders.

#include "data/models/CityJobButtons.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityModel.h"
#include "foundation/binary/AutoJsonDecoder.h"

void RegisterCityModelDecoders() {
  auto& models = Engine::AutoJsonDecoderModels::Registry();
  models.Register<CityModel>();
  models.Register<CityBuildingModel>();
  Engine::AutoJsonDecoderServices::Registry().Register<TileJobButtonDetails>();
}
