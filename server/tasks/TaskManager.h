#pragma once
// The one runner of the server's task trees: the queue of running tasks, the tutorial lane and the
// registry of driver tasks. One instance for the life of the process, owned by The.
//
// Each frame Update walks the queue from the most recently added task to the oldest, updating each once and
// dropping those that report Done, then updates the tutorial lane once. A task that throws is logged (at
// most once a second per task) and stays queued; the pass goes on, so one failing task cannot freeze the
// others or the tutorials.
//
// Threads: everything runs on the main thread except Schedule, which the web socket's receive thread calls.
// The queue and the lane have a re-entrant lock each (a task's update may Add or AddTutorial while the pass
// holds the queue's lock); the pass holds the queue's lock for its walk only, so a task scheduled during a
// pass waits and is first updated in the next one. The drivers and the owner-driven operations are main
// thread only and not locked.

#include <concepts>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/tasks/Task.h"

class TaskSequence;

class TaskManager {
 public:
  TaskManager();
  ~TaskManager();
  TaskManager(const TaskManager&) = delete;
  TaskManager& operator=(const TaskManager&) = delete;

  // Runs the task's first update at once (outside the queue's lock) unless skipFrame, and queues it unless
  // that update finished it. A null task is logged and dropped. An exception of the first update reaches
  // the caller and the task is not queued.
  void Add(std::shared_ptr<Task> task, bool skipFrame = false);
  // Queues the task without running it; its first update comes with the next pass. Safe from any thread.
  // A null task is ignored.
  void Schedule(std::shared_ptr<Task> task);
  // One pass over the queue, then one update of the tutorial lane. Called once per frame.
  void Update();
  // Appends the task to the tutorial lane, which runs its entries one after another.
  void AddTutorial(std::shared_ptr<Task> task);
  // The number of queued tasks.
  int Count();

  // Owner-driven updates: tasks owned by a model or a view, updated by their owner through the manager.
  // The list's entries from the last to the first, each dropped when it reports Done; a null list does
  // nothing.
  template <class T>
    requires std::derived_from<T, Task>
  void Update(std::vector<std::shared_ptr<T>>& externTasks);
  template <class T>
    requires std::derived_from<T, Task>
  void Update(const std::shared_ptr<std::vector<std::shared_ptr<T>>>& externTasks) {
    if (externTasks) Update(*externTasks);
  }
  // One update; true when it reported Done, or when there is no task.
  template <class T>
    requires std::derived_from<T, Task>
  bool Update(const std::shared_ptr<T>& externTask) {
    return !externTask || externTask->Update() == TaskResult::Done;
  }
  // One update; true when it reported Done; false when there is no task.
  template <class T>
    requires std::derived_from<T, Task>
  bool IsDone(const std::shared_ptr<T>& task) {
    return task && task->Update() == TaskResult::Done;
  }

  // A driver is a long-running task that exists at most once per key. A held key is refused (logged).
  bool RegisterDriverSafe(const std::string& driverId, std::shared_ptr<Task> task);
  // Removes the key's driver, whatever task it holds (the task is not compared).
  void UnRegisterDriver(std::string_view driverId, const std::shared_ptr<Task>& task);
  bool IsRegistered(std::string_view driverId) const;
  void ClearDrivers();

  // The debug switches of the same names in the developer-switch table; off without one. On the main
  // thread they are read at each use; elsewhere they give the value last read on the main thread.
  static bool debugTaskAdd();
  static bool debugTaskDone();

  // The tutorial lane (tests and the tutorial engine look at it; it is never replaced).
  const std::shared_ptr<TaskSequence>& taskTutorial() const { return taskTutorial_; }

 private:
  void LogFailure(const void* key, std::string_view typeName, std::string_view what);

  std::recursive_mutex tasksLock_;
  // Finished tasks leave a null slot during a pass; the slots are closed up when the outermost pass ends,
  // so a pass never moves the entries it has still to visit.
  std::vector<std::shared_ptr<Task>> tasks_;
  std::size_t emptySlots_ = 0;
  int passDepth_ = 0;

  std::recursive_mutex tutorialLock_;
  std::shared_ptr<TaskSequence> taskTutorial_;

  std::map<std::string, std::shared_ptr<Task>, std::less<>> drivers_;

  // When each failing task was last logged (real time); entries leave with their task.
  std::unordered_map<const void*, double> lastFailureLog_;
};

template <class T>
  requires std::derived_from<T, Task>
void TaskManager::Update(std::vector<std::shared_ptr<T>>& externTasks) {
  for (std::size_t i = externTasks.size(); i-- > 0;) {
    if (i >= externTasks.size()) continue;
    // By pointer: an update may append to the list and move its entries, never the task itself.
    T* task = externTasks[i].get();
    if (task == nullptr || task->Update() == TaskResult::Done)
      externTasks.erase(externTasks.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
