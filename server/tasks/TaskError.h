#pragma once
// Small control kinds: the server reports an error (TaskError), answers with nothing to do (TaskOk), marks
// a feature the client lacks (TaskNotImplemented), sends an opaque command (TaskCommand) or hands the
// client a session id (TaskSetSessionId). Each finishes in its first update.

#include <functional>
#include <memory>
#include <string>

#include "foundation/utils/EnumNames.h"
#include "foundation/tasks/Task.h"

class TaskError : public TaskKind<TaskError> {
 public:
  ENGINE_TYPE_NAME(TaskError)

  Wire::Text msg;
  Wire::Text type;
  WIRE_FIELDS(TaskError, msg, type)

  // Logs "TaskError: " + msg and shows msg on the current view (none: only the log).
  TaskResult Update() override;
  // What shows msg on the current view. The views belong to a higher layer, which sets this at start-up;
  // until then it is empty and an error is only logged.
  static std::function<void(const std::string& text)> ShowOnCurrentView;
  // "TaskError[msg]" without a type, else "TaskError[msg,type]" (an empty type included).
  std::string ToString() const override;
  // One record (msg, type).
  void CollectErrorMessages(ErrorContainer& errors) const override;
};

class TaskOk : public TaskKind<TaskOk> {
 public:
  ENGINE_TYPE_NAME(TaskOk)
  WIRE_FIELDS(TaskOk)

  TaskResult Update() override { return TaskResult::Done; }
};

class TaskNotImplemented : public TaskKind<TaskNotImplemented> {
 public:
  ENGINE_TYPE_NAME(TaskNotImplemented)
  WIRE_FIELDS(TaskNotImplemented)

  enum class TaskErrorKind { NotImplemented = 0 };

  // Logs the error "TaskNotImplemented".
  TaskResult Update() override;
  // The record "This functionality is not fully implemented yet." of kind "NotImplemented".
  void CollectErrorMessages(ErrorContainer& errors) const override;
};
ENUM_NAMES(TaskNotImplemented::TaskErrorKind, NotImplemented)

class TaskCommand : public TaskKind<TaskCommand> {
 public:
  ENGINE_TYPE_NAME(TaskCommand)

  Wire::Text commandId;
  WIRE_FIELDS(TaskCommand, commandId)

  // After reading: takes "commandId" out of the source object itself and keeps the rest as the form data.
  virtual void OnDeserialized(const Engine::ITovObjectPtr& obj);
  // The command's remaining object; never written.
  Engine::ITovObjectPtr GetFormData() const { return formData; }

  TaskResult Update() override { return TaskResult::Done; }
  std::string ToString() const override { return "TaskCommand[" + commandId.value_or(std::string()) + "]"; }
  // The command id by value and the form data by identity.
  bool Equals(const Task& other) const override;

  Engine::ITovObjectPtr formData;
};

class TaskSetSessionId : public TaskKind<TaskSetSessionId> {
 public:
  ENGINE_TYPE_NAME(TaskSetSessionId)

  Wire::Text sessionId;
  WIRE_FIELDS(TaskSetSessionId, sessionId)

  // Hands the id to the request sender (the first id also logs the web socket in).
  TaskResult Update() override;
};
