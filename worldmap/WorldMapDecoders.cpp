// The decoder entries of the world map.

#include "worldmap/WorldMapDecoders.h"

#include "foundation/binary/AutoJsonDecoder.h"
#include "worldmap/TaskWorldMapView.h"
#include "worldmap/WorldMapActions.h"

void RegisterWorldMapDecoders() {
  auto& tasks = Engine::AutoJsonDecoderTasks::Registry();
  // The world map's view task, the answer of the map requests.
  tasks.Register<TaskWorldMapView>();
  tasks.Register<TaskWorldMapMoveTo>();
  tasks.Register<TaskShowActions>();
}
