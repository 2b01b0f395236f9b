#include "server/tasks/TaskSequence.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/Log.h"
#include "server/requests/ErrorContainer.h"

namespace {

std::string ChildLogs(std::string_view kind, const TaskList& tasks) {
  std::string text(kind);
  text += '[';
  if (tasks) {
    bool first = true;
    for (const auto& child : *tasks) {
      if (!first) text += ", ";
      first = false;
      text += child ? child->GetLog() : std::string("null");
    }
  }
  text += ']';
  return text;
}

void CollectFrom(const TaskList& tasks, ErrorContainer& errors) {
  if (!tasks) return;
  for (const auto& child : *tasks) {
    if (child) child->CollectErrorMessages(errors);
  }
}

// Removes this very task from the list: normally the entry it was taken from, unless the child's update
// changed the list in front of it.
void RemoveEntry(std::vector<std::shared_ptr<Task>>& list, std::size_t index, const Task* task) {
  if (index < list.size() && list[index].get() == task) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return;
  }
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == task; });
  if (found != list.end()) list.erase(found);
}

}  // namespace

void TaskSequence::Append(std::shared_ptr<Task> task) {
  if (!tasks) tasks = Wire::NewList<std::shared_ptr<Task>>();
  tasks->push_back(std::move(task));
}

TaskResult TaskSequence::Update() {
  if (!tasks || tasks->empty()) return TaskResult::Done;
  // The null heads go in one erase: a list of many undecodable children costs one pass, not one shift of
  // the whole list per child.
  auto& entries = *tasks;
  const auto head = std::find_if(entries.begin(), entries.end(), [](const auto& entry) { return entry != nullptr; });
  entries.erase(entries.begin(), head);
  if (entries.empty()) return TaskResult::Done;
  // Kept alive across its own update, which may change the list.
  const std::shared_ptr<Task> task = entries.front();
  if (task->Update() != TaskResult::Done) return TaskResult::Continue;
  RemoveEntry(*tasks, 0, task.get());
  return tasks->empty() ? TaskResult::Done : TaskResult::Continue;
}

std::string TaskSequence::GetLog() const { return ChildLogs(kTypeName, tasks); }

void TaskSequence::CollectErrorMessages(ErrorContainer& errors) const { CollectFrom(tasks, errors); }

TaskResult TaskParallel::Update() {
  if (!tasks || tasks->empty()) return TaskResult::Done;
  // Held by the walk: a child's update may replace the field.
  const TaskList list = tasks;
  auto& entries = *list;
  auto isEmpty = [](const std::shared_ptr<Task>& entry) { return entry == nullptr; };
  // Finished and null children leave an empty slot, closed up after the walk: one pass over the list
  // however many children finish in the step.
  bool emptied = false;
  std::size_t i = entries.size();
  try {
    while (i-- > 0) {
      if (i >= entries.size()) continue;
      // By pointer: the entry owns the child for the whole update.
      Task* child = entries[i].get();
      if (child == nullptr) {
        platform::Log::Error("NULL task!!!");
        emptied = true;
      } else if (child->Update() == TaskResult::Done) {
        entries[i].reset();
        emptied = true;
      }
    }
  } catch (...) {
    // The children behind the throwing one are done with; it and those before it stay as they were.
    entries.erase(std::remove_if(entries.begin() + static_cast<std::ptrdiff_t>(i + 1), entries.end(), isEmpty),
                  entries.end());
    throw;
  }
  if (emptied) std::erase_if(entries, isEmpty);
  return entries.empty() ? TaskResult::Done : TaskResult::Continue;
}

std::string TaskParallel::GetLog() const { return ChildLogs(kTypeName, tasks); }

void TaskParallel::CollectErrorMessages(ErrorContainer& errors) const { CollectFrom(tasks, errors); }
