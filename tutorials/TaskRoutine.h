#pragma once
// The base of tasks that run a routine over several frames on the tutorial host (the tutorial step kinds).
// The first update numbers the task and starts the routine; the task answers Continue while the routine
// runs and Done from the first update after it ended. It is never restarted. Without a host (or on an
// inactive one) no routine can start and the task finishes at once; a routine that its host stops
// (the host's scene unloads) counts as ended.
//
// A routine task keeps itself alive while its routine runs, when it is held by a shared_ptr (as every task
// in a queue or a tree is).

#include <memory>
#include <string>

#include "platform/core/Routine.h"
#include "foundation/tasks/Task.h"

class TaskRoutine : public Task, public std::enable_shared_from_this<TaskRoutine> {
 public:
  ENGINE_TYPE_NAME(TaskRoutine)

  // The numbers given at the start, shared by all routine kinds and never reset: the first task gets 1.
  static inline int idGeneratorForTesting = 0;

  int id = 0;
  platform::RoutineHandle routine;  // held while the routine runs
  bool started = false;

  TaskResult Update() override;

  // Called once after the routine has ended.
  virtual void OnEndRoutine() {}
  // The steps the task runs; they may wait for later frames.
  virtual platform::Routine UpdateRoutine() = 0;

 private:
  // The routine around UpdateRoutine: the begin and end logs, then clearing the handle and OnEndRoutine.
  platform::Routine Run(std::shared_ptr<TaskRoutine> keepAlive);
  void End();

  bool ended_ = false;
};
