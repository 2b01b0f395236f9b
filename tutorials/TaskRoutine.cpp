#include "tutorials/TaskRoutine.h"

#include "foundation/utils/Format.h"
#include "platform/Log.h"
#include "tutorials/Tutorial.h"

TaskResult TaskRoutine::Update() {
  if (!started) {
    id = ++idGeneratorForTesting;
    started = true;
    // Logs its own error when the scene has no host.
    if (Tutorials::Tutorial* host = Tutorials::Tutorial::Singleton()) {
      // The first step runs inside the start; a routine that ends there must not get its handle back.
      const platform::RoutineHandle handle = host->StartCoroutine(Run(weak_from_this().lock()));
      if (!ended_) routine = handle;
    }
  }
  if (routine.valid() && !routine.IsRunning()) End();
  return routine.valid() ? TaskResult::Continue : TaskResult::Done;
}

platform::Routine TaskRoutine::Run(std::shared_ptr<TaskRoutine> keepAlive) {
  if (Tutorials::Tutorial::logTutorial())
    platform::Log::Info(Engine::Format("[Tutorial] {0}: #{1} - begin", ToString(), id));
  co_await UpdateRoutine();
  if (Tutorials::Tutorial::logTutorial())
    platform::Log::Info(Engine::Format("[Tutorial] {0}: #{1} - end", ToString(), id));
  End();
}

void TaskRoutine::End() {
  if (ended_) return;
  ended_ = true;
  routine = {};
  OnEndRoutine();
}
