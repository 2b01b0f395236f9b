#pragma once
// The kinds through which the server switches the named flags of The's flag manager. Each finishes in its
// first update.

#include <string>

#include "foundation/tasks/Task.h"

class TaskFlagSet : public TaskKind<TaskFlagSet> {
 public:
  ENGINE_TYPE_NAME(TaskFlagSet)
  Wire::Text flag;
  WIRE_FIELDS(TaskFlagSet, flag)
  TaskResult Update() override;
};

class TaskFlagUnset : public TaskKind<TaskFlagUnset> {
 public:
  ENGINE_TYPE_NAME(TaskFlagUnset)
  Wire::Text flag;
  WIRE_FIELDS(TaskFlagUnset, flag)
  TaskResult Update() override;
};

class TaskFlagsClear : public TaskKind<TaskFlagsClear> {
 public:
  ENGINE_TYPE_NAME(TaskFlagsClear)
  WIRE_FIELDS(TaskFlagsClear)
  TaskResult Update() override;
};
