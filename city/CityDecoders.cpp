// The decoder entries of the city.

#include "city/TaskCityView.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/binary/RegisterAllDecoders.h"

void RegisterCityDecoders() {
  auto& tasks = Engine::AutoJsonDecoderTasks::Registry();
  // Opening the city.
  tasks.Register<TaskCityView>();
}
