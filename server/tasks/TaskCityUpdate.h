#pragma once
// Asks the server for the current city's task tree (a city request without an id), then is done. It follows
// the login's own task; it has no wire form.

#include "foundation/tasks/Task.h"

class TaskCityUpdate : public Task {
 public:
  ENGINE_TYPE_NAME(TaskCityUpdate)

  TaskResult Update() override;
};
