#pragma once
// Holds a task's driver key for the life of its routine, so a routine stopped from outside (its host
// destroyed) still gives the key back.

#include <memory>
#include <string>

#include "foundation/core/The.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"

namespace Tutorials {

class DriverKey {
 public:
  DriverKey(std::string key, std::shared_ptr<Task> task) : key_(std::move(key)), task_(std::move(task)) {
    held_ = The::taskManager().RegisterDriverSafe(key_, task_);
  }
  DriverKey(const DriverKey&) = delete;
  DriverKey& operator=(const DriverKey&) = delete;
  ~DriverKey() { Release(); }
  bool held() const { return held_; }
  void Release() {
    if (held_) The::taskManager().UnRegisterDriver(key_, task_);
    held_ = false;
  }

 private:
  std::string key_;
  std::shared_ptr<Task> task_;
  bool held_ = false;
};

}  // namespace Tutorials
