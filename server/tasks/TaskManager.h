#pragma once
// The task engine that runs the server's task trees frame by frame. Stand-in: the task list and Schedule;
// the task engine issue adds the tutorial lane, the drivers and the per-frame update.

#include <memory>
#include <mutex>
#include <vector>

class Task;

class TaskManager {
 public:
  // Appends a task to the locked task list; the main thread runs it on the next frame. Safe from any thread.
  void Schedule(std::shared_ptr<Task> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }

 private:
  std::recursive_mutex mutex_;  // re-entrant: a task may add tasks while the list is being updated
  std::vector<std::shared_ptr<Task>> tasks_;
};
