#pragma once
// The base of the server-driven commands. The task manager calls Update once per frame until it gives Done.
// Task trees arrive by their type key "_t" through the task decoder.

#include <memory>

#include "foundation/binary/DecodeRouter.h"
#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"

enum class TaskResult { None = 0, Continue = 1, Done = 2 };

class Task : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(Task)

  virtual TaskResult Update() = 0;

  // The family reader over AutoJsonDecoderTasks: null for a null object, else the decoded object when it is
  // a Task.
  static std::shared_ptr<Task> DeserializeJson(const Engine::ITovObjectPtr& json);
  static constexpr Engine::DecodeRouter<Task> decodeRouter{&Task::DeserializeJson};
};
