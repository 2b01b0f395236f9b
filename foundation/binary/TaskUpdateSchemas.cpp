/*
 * Decoding the task only builds the set; Update hands it to TovSerializer, so the registry changes
 * when the task runs, not when read.
 */
#include "foundation/binary/TaskUpdateSchemas.h"

#include "foundation/binary/TovSerializer.h"

std::shared_ptr<TaskUpdateSchemas> TaskUpdateSchemas::DeserializeJson(const Engine::ITovObjectPtr& source) {
  auto task = Wire::ReadNew<TaskUpdateSchemas>(source);
  if (task && !task->schemas && source->GetObject("schemas")) return nullptr;  // the set was refused
  return task;
}

TaskResult TaskUpdateSchemas::Update() {
  Engine::TovSerializer::SetSchemaResponse(schemas);
  return TaskResult::Done;
}
