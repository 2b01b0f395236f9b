/*
 * Defines the JSON reader here, which keeps the decoder's include out of the header.
 */
#include "server/tasks/Task.h"

#include "foundation/binary/AutoJsonDecoder.h"

std::shared_ptr<Task> Task::DeserializeJson(const Engine::ITovObjectPtr& json) {
  return Engine::ReadFamily<Task, Engine::AutoJsonDecoderTasks>(json);
}
