#pragma once
// The task that carries the world map model, the one answer a world-map request accepts. Stand-in: it keeps
// the object it was read from, logs that no world map is drawn, and is done.

#include <memory>
#include <string>

#include "foundation/json/ITovValue.h"
#include "server/tasks/Task.h"

class TaskWorldMapView : public Task {
 public:
  ENGINE_TYPE_NAME(TaskWorldMapView)

  // The task's object as received.
  Engine::ITovObjectPtr source;

  // Null for a null source.
  static std::shared_ptr<TaskWorldMapView> DeserializeJson(const Engine::ITovObjectPtr& source);
  // Logs and reports Done.
  TaskResult Update() override;
};
