/*
 * Both waits poll a clock on each update and call OnDone just before reporting Done.
 */
#include "foundation/tasks/TaskProcess.h"

#include <limits>

#include "foundation/utils/Format.h"
#include "foundation/utils/Utils.h"
#include "platform/core/Time.h"

TaskResult TaskProcess::Update() {
  if (Engine::Utils::UnixTimeMillis() < tillTime) return TaskResult::Continue;
  OnDone();
  return TaskResult::Done;
}

TaskResult TaskWait::Update() {
  // Not started: below the smallest positive float.
  if (timeTill < std::numeric_limits<float>::denorm_min()) timeTill = platform::Time::time() + timeWait;
  // With timeWait 2 and a first update at 10, timeTill is 12, and reaching exactly 12 ends the
  // wait.
  if (platform::Time::time() < timeTill) return TaskResult::Continue;
  OnDone();
  return TaskResult::Done;
}

std::string TaskWait::ToString() const { return Engine::Format("TaskWait[{0}]", timeWait); }
