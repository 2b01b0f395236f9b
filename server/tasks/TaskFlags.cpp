/*
 * Applies flag changes to the shared flag manager; an unset flag field reaches Set or Unset as an
 * empty name.
 */
#include "server/tasks/TaskFlags.h"

#include "foundation/core/The.h"
#include "server/FlagManager.h"

TaskResult TaskFlagSet::Update() {
  The::flagManager().Set(flag.value_or(std::string()));
  return TaskResult::Done;
}

TaskResult TaskFlagUnset::Update() {
  The::flagManager().Unset(flag.value_or(std::string()));
  return TaskResult::Done;
}

TaskResult TaskFlagsClear::Update() {
  The::flagManager().Clear();
  return TaskResult::Done;
}
