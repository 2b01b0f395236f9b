#pragma once
// Timed kinds. TaskProcess waits until a moment of the UTC clock (whatever the frame rate or pauses), and
// TaskWait a number of seconds of game time counted from its first update (not from decoding). Each calls
// its OnDone once, just before it reports Done; kinds derived from them (the retry task, the building job
// timer) override it.

#include <cstdint>
#include <string>

#include "foundation/tasks/Task.h"

class TaskProcess : public TaskKind<TaskProcess> {
 public:
  ENGINE_TYPE_NAME(TaskProcess)

  std::int64_t tillTime = 0;  // milliseconds since 1970-01-01 UTC
  WIRE_FIELDS(TaskProcess, tillTime)

  TaskProcess() = default;
  explicit TaskProcess(std::int64_t tillTime) : tillTime(tillTime) {}

  // Continue while the UTC clock is before tillTime; then OnDone and Done.
  TaskResult Update() override;
  std::string ToString() const override { return "TaskProcess[" + std::to_string(tillTime) + "]"; }
  virtual void OnDone() {}
};

class TaskWait : public TaskKind<TaskWait> {
 public:
  ENGINE_TYPE_NAME(TaskWait)

  float timeWait = 0.0f;  // seconds of game time
  float timeTill = 0.0f;  // the game time at which the wait ends; 0 until the first update; never written
  WIRE_FIELDS(TaskWait, timeWait)

  TaskWait() = default;
  explicit TaskWait(float timeWait) : timeWait(timeWait) {}

  // The first update fixes the end; Continue before it; then OnDone and Done.
  TaskResult Update() override;
  std::string ToString() const override;
  virtual void OnDone() {}
};
