#pragma once
// Composite kinds: TaskSequence runs its children one after another, TaskParallel runs them side by side.
// Both hold an optional list whose entries may be null (a child that could not be decoded); the list shrinks
// as children finish. A sequence updates only its head, so at most one child finishes per step and the next
// child starts with the next step; a sequence is also the task manager's tutorial lane.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tasks/Task.h"

using TaskList = Wire::List<std::shared_ptr<Task>>;

class TaskSequence : public TaskKind<TaskSequence> {
 public:
  ENGINE_TYPE_NAME(TaskSequence)

  TaskList tasks;  // may be absent
  WIRE_FIELDS(TaskSequence, tasks)

  TaskSequence() = default;
  // Uses the given list itself.
  explicit TaskSequence(TaskList tasks) : tasks(std::move(tasks)) {}
  // A new list of the given tasks.
  TaskSequence(std::initializer_list<std::shared_ptr<Task>> tasks)
      : tasks(std::make_shared<std::vector<std::shared_ptr<Task>>>(tasks)) {}

  // Appends at the end, creating the list.
  void Append(std::shared_ptr<Task> task);

  // Drops null heads, then updates the head; Done when the list is (or becomes) empty.
  TaskResult Update() override;
  std::string ToString() const override { return std::string(kTypeName); }
  // "TaskSequence[" + the children's logs joined by ", " ("null" for a null child) + "]".
  std::string GetLog() const override;
  // Every non-null child's records, in list order.
  void CollectErrorMessages(ErrorContainer& errors) const override;
};

class TaskParallel : public TaskKind<TaskParallel> {
 public:
  ENGINE_TYPE_NAME(TaskParallel)

  TaskList tasks;  // may be absent
  WIRE_FIELDS(TaskParallel, tasks)

  TaskParallel() = default;
  explicit TaskParallel(TaskList tasks) : tasks(std::move(tasks)) {}
  TaskParallel(std::initializer_list<std::shared_ptr<Task>> tasks)
      : tasks(std::make_shared<std::vector<std::shared_ptr<Task>>>(tasks)) {}

  // Updates every child once, from the last to the first, dropping finished ones and null ones (logged
  // "NULL task!!!"); Done when none is left.
  TaskResult Update() override;
  std::string ToString() const override { return std::string(kTypeName); }
  std::string GetLog() const override;
  void CollectErrorMessages(ErrorContainer& errors) const override;
};
