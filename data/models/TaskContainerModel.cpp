/*
 * Keeps a model's task list, created on the first Add, and compares models by that list object.
 */
#include "data/models/TaskContainerModel.h"

void TaskContainerModel::Add(std::shared_ptr<Task> task) {
  if (!tasks) tasks = Wire::NewList<std::shared_ptr<Task>>();
  tasks->push_back(std::move(task));
}

bool TaskContainerModel::Equals(const ServerModel& other) const {
  const auto* same = dynamic_cast<const TaskContainerModel*>(&other);
  return same != nullptr && tasks == same->tasks && Wire::NullSafeEquals(modelId, same->modelId);
}

// Uses the same parts as Equals. Adding to an existing list keeps the hash; creating the list
// changes it.
Wire::HashCode TaskContainerModel::GetHashCode() const {
  return Wire::IdentityHash(tasks.get()) ^ Wire::ObjectHash(modelId);
}
