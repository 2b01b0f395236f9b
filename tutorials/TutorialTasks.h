#pragma once
// The tutorial's own task kinds: a hint bubble, a GUI highlight, a UI command, a signal wait, and the
// sequence that queues its tasks in the task manager's tutorial lane (steps of one sequence never overlap).

#include <memory>
#include <string>

#include "tutorials/TaskRoutine.h"
#include "server/tasks/TaskSequence.h"

namespace Tutorials {
class SignalAnticipant;
}

// Shows a hint and waits until it is closed; one hint of a text at a time (driver "TaskHint" + text).
class TaskHint : public TaskKind<TaskHint, TaskRoutine> {
 public:
  ENGINE_TYPE_NAME(TaskHint)

  Wire::Text text;
  WIRE_FIELDS(TaskHint, text)

  std::string GetDriverKey() const { return "TaskHint" + text.value_or(""); }
  std::string ToString() const override { return "TaskHint[" + text.value_or("") + "]"; }
  platform::Routine UpdateRoutine() override;
};

// Focuses the GUI element of a key with all four arrows and waits for its click.
class TaskTutorialHighlightGui : public TaskKind<TaskTutorialHighlightGui, TaskRoutine> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialHighlightGui)

  Wire::Text gui;
  WIRE_FIELDS(TaskTutorialHighlightGui, gui)

  std::string ToString() const override { return "TaskTutorialHighlightGui['" + gui.value_or("") + "']"; }
  platform::Routine UpdateRoutine() override;
};

// Applies a UI command on the tutorial host, in the same update.
class TaskTutorialCommand : public TaskKind<TaskTutorialCommand> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialCommand)

  Wire::Text cmd;
  WIRE_FIELDS(TaskTutorialCommand, cmd)

  std::string ToString() const override { return "TaskTutorialCommand['" + cmd.value_or("") + "']"; }
  TaskResult Update() override;
};

// Done once the signal has arrived after its first update; no time-out.
class TaskSignalWait : public TaskKind<TaskSignalWait> {
 public:
  ENGINE_TYPE_NAME(TaskSignalWait)

  Wire::Text eventId;
  WIRE_FIELDS(TaskSignalWait, eventId)

  TaskSignalWait();
  ~TaskSignalWait() override;
  std::string ToString() const override { return "TaskSignalWait['" + eventId.value_or("") + "']"; }
  TaskResult Update() override;

 private:
  std::shared_ptr<Tutorials::SignalAnticipant> signalAnticipant;
};

// Queues a sequence over its tasks in the tutorial lane and is Done at once.
class TaskTutorialSequence : public TaskKind<TaskTutorialSequence> {
 public:
  ENGINE_TYPE_NAME(TaskTutorialSequence)

  TaskList tasks;  // may be absent; entries that did not decode are null
  WIRE_FIELDS(TaskTutorialSequence, tasks)

  TaskResult Update() override;
};

// The decoder entries of the tutorial task kinds, the city steps' too.
