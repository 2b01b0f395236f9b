#include "foundation/tasks/Task.h"

#include <string>

#include "foundation/binary/AutoJsonDecoder.h"
#include "platform/Log.h"

namespace {
// Per thread: the web socket's receive thread decodes pushed trees while the main thread decodes answers.
thread_local int t_depth = 0;

struct DepthScope {
  DepthScope() { ++t_depth; }
  ~DepthScope() { --t_depth; }
};
}  // namespace

std::shared_ptr<Task> Task::DeserializeJson(const Engine::ITovObjectPtr& json) {
  if (!json) return nullptr;
  if (t_depth >= kMaxTreeDepth) {
    platform::Log::Error("Task.DeserializeJson: task tree deeper than " + std::to_string(kMaxTreeDepth) +
                         " levels, cut at " + json->GetString("_t"));
    return nullptr;
  }
  DepthScope scope;
  return Engine::ReadFamily<Task, Engine::AutoJsonDecoderTasks>(json);
}
