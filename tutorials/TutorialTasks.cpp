/*
 * Turns decoded task data into calls on the tutorial host. The hint and highlight tasks run as
 * routines that await the host's waits, while the other kinds work inside Update, where Continue
 * asks for another update and Done ends the task. RegisterTutorialDecoders must run before tasks
 * of these kinds can be decoded.
 */
#include "tutorials/TutorialTasks.h"

#include "foundation/binary/AutoJsonDecoder.h"
#include "tutorials/TutorialDecoders.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "server/tasks/TaskManager.h"
#include "tutorials/DriverKey.h"
#include "tutorials/SignalAnticipant.h"
#include "tutorials/Tutorial.h"

using Tutorials::DriverKey;

platform::Routine TaskHint::UpdateRoutine() {
  // Gives a host that is not registered yet one frame to appear before the lookup below.
  if (!Tutorials::Tutorial::Exists()) co_await platform::NextFrame{};
  // The key is a local of the coroutine, so it lives until the hint has closed. A second hint with
  // the same text fails to get it and ends without showing anything.
  DriverKey key(GetDriverKey(), shared_from_this());
  if (!key.held()) co_return;
  Tutorials::Tutorial* host = Tutorials::Tutorial::Singleton();
  if (host == nullptr) co_return;
  platform::Routine hint = host->WaitHint(Tutorials::TutorialCallId("Hint"), text.value_or(""), {});
  co_await std::move(hint);
}

platform::Routine TaskTutorialHighlightGui::UpdateRoutine() {
  Tutorials::Tutorial* host = Tutorials::Tutorial::Singleton();
  if (host == nullptr) co_return;
  const std::string key = gui.value_or("");
  platform::Routine highlight =
      host->WaitHighlightGui(Tutorials::TutorialCallId("HighlightGui." + key), key, {}, 0.0f, 15);
  co_await std::move(highlight);
}

TaskResult TaskTutorialCommand::Update() {
  if (Tutorials::Tutorial* host = Tutorials::LiveSingleton<Tutorials::Tutorial>()) {
    const std::string command = cmd.value_or("");
    host->ProcessCommand(Tutorials::TutorialCallId("Command." + command), command);
  } else {
    Engine::Logger::LogError(Engine::Format("{0}: no Tutorial", ToString()));
  }
  // Done even without a host, so a missing tutorial does not hold up the tasks that follow.
  return TaskResult::Done;
}

TaskSignalWait::TaskSignalWait() = default;
TaskSignalWait::~TaskSignalWait() = default;

TaskResult TaskSignalWait::Update() {
  // Created on the first update and kept for later ones; a new anticipant on each update would
  // lose what the previous one had seen.
  if (!signalAnticipant) {
    signalAnticipant = std::make_shared<Tutorials::SignalAnticipant>(eventId.value_or(""));
    if (Tutorials::Tutorial::logTutorial())
      Engine::Logger::Log("[Tutorial] TaskSignalWait: " + eventId.value_or(""));
  }
  return signalAnticipant->Happened() ? TaskResult::Done : TaskResult::Continue;
}

TaskResult TaskTutorialSequence::Update() {
  The::taskManager().AddTutorial(std::make_shared<TaskSequence>(tasks));
  return TaskResult::Done;
}

void RegisterTutorialDecoders() {
  auto& tasks = Engine::AutoJsonDecoderTasks::Registry();
  tasks.Register<TaskHint>();
  tasks.Register<TaskTutorialHighlightGui>();
  tasks.Register<TaskTutorialCommand>();
  tasks.Register<TaskSignalWait>();
  tasks.Register<TaskTutorialSequence>();
}
