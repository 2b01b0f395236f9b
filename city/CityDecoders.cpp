// The decoder entries of the city.

#include "city/ResourceTasks.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/binary/RegisterAllDecoders.h"

void RegisterCityDecoders() {
  auto& tasks = Engine::AutoJsonDecoderTasks::Registry();
  // Resources.
  tasks.Register<TaskCityResourcesUpdate>();
  tasks.Register<TaskCityResourcesRemove>();
  tasks.Register<TaskCollectResources>();
}
