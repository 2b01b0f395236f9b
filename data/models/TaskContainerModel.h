#pragma once
// A server model whose content is a list of tasks, kept inside a bigger model (the city's constructions)
// and driven by the view that shows that model: the view updates the list once per frame through the task
// manager's owner-driven update, so the tasks run while the model is shown and leave the list as they
// finish. Decoded by the model decoder ("_t" "TaskContainerModel"), not by the task decoder.

#include <memory>
#include <string>

#include "data/models/ServerModel.h"
#include "foundation/tasks/Task.h"

class TaskContainerModel : public ServerModelOf<TaskContainerModel> {
 public:
  ENGINE_TYPE_NAME(TaskContainerModel)

  Wire::List<std::shared_ptr<Task>> tasks;
  WIRE_FIELDS_OF(TaskContainerModel, ServerModel, tasks)

  // Appends the task, creating the list.
  void Add(std::shared_ptr<Task> task);

  // The task list by identity and the model id by value.
  bool Equals(const ServerModel& other) const override;
  Wire::HashCode GetHashCode() const override;
  // "_t", then "tasks" and "modelId" when present.
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
};
