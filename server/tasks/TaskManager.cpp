/*
 * Runs the server's tasks in two lanes: a list whose unfinished tasks are updated on each pass,
 * and one tutorial sequence updated after it. Add may finish a task on the spot, while Schedule
 * leaves its first update to a pass. Tasks may add others while they run, so tasksLock_ must be
 * one that its holder can take again, and finished tasks leave empty slots until the outermost
 * pass ends. The driver table is separate: it only records tasks under an id, and no pass here
 * runs them.
 */
#include "server/tasks/TaskManager.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "data/assets/SO_Debug.h"
#include "foundation/utils/Format.h"
#include "platform/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "server/DebugSwitches.h"
#include "server/tasks/TaskSequence.h"

namespace {

// What the other threads see of the switches: the value last read on the main thread.
std::atomic<bool> g_debugTaskAdd{false};
std::atomic<bool> g_debugTaskDone{false};

constexpr double kFailureLogInterval = 1.0;

}  // namespace

// The sequence exists from construction on, so Update and AddTutorial use it without a null check.
TaskManager::TaskManager() : taskTutorial_(std::make_shared<TaskSequence>()) {}

TaskManager::~TaskManager() = default;

bool TaskManager::debugTaskAdd() {
  // Other threads get the stored copy, false until the main thread first reads the switch. Relaxed
  // order is enough, as the flag guards no other data.
  if (!platform::MainThread::IsMainThread()) return g_debugTaskAdd.load(std::memory_order_relaxed);
  const SO_Debug* table = DebugSwitches();
  const bool on = table != nullptr && table->debugTaskAdd();
  g_debugTaskAdd.store(on, std::memory_order_relaxed);
  return on;
}

bool TaskManager::debugTaskDone() {
  if (!platform::MainThread::IsMainThread()) return g_debugTaskDone.load(std::memory_order_relaxed);
  const SO_Debug* table = DebugSwitches();
  const bool on = table != nullptr && table->debugTaskDone();
  g_debugTaskDone.store(on, std::memory_order_relaxed);
  return on;
}

void TaskManager::Add(std::shared_ptr<Task> task, bool skipFrame) {
  if (!task) {
    platform::Log::Error("added null task");
    return;
  }
  if (debugTaskAdd()) platform::Log::Info("TaskManager.Add: " + task->GetLog());
  // Runs the first update before this call takes the lock, and on the caller's thread. A task that
  // is done never enters the list; an exception goes to the caller, not to LogFailure.
  if (!skipFrame && task->Update() == TaskResult::Done) {
    if (debugTaskDone()) {
      std::string text = "<color=green>task type<";
      text += task->TypeName();
      text += "> completed</color>";
      platform::Log::Info(text);
    }
    return;
  }
  std::lock_guard lock(tasksLock_);
  tasks_.push_back(std::move(task));
}

void TaskManager::Schedule(std::shared_ptr<Task> task) {
  std::lock_guard lock(tasksLock_);
  // A null task is ignored silently here, while Add logs an error.
  if (!task) return;
  if (debugTaskAdd()) platform::Log::Info("TaskManager.Schedule: " + task->GetLog());
  tasks_.push_back(std::move(task));
}

void TaskManager::Update() {
  {
    std::lock_guard lock(tasksLock_);
    // Counts nested passes, since a task may call Update again from its own update.
    ++passDepth_;
    int logDone = -1;  // the switch, read once a task finishes in this pass
    // By index from the end, reading the list afresh at each step: an update may append (Add), which
    // never moves an entry below the walk.
    for (std::size_t i = tasks_.size(); i-- > 0;) {
      // With three tasks the walk visits 2, 1, 0; one appended meanwhile lands at 3 and waits for
      // a later pass.
      Task* task = tasks_[i].get();
      if (task == nullptr) continue;  // finished earlier in this pass
      TaskResult result;
      try {
        result = task->Update();
      } catch (const std::exception& e) {
        LogFailure(task, task->TypeName(), e.what());
        // A task that throws stays in the list and is tried again on the next pass.
        continue;
      } catch (...) {
        LogFailure(task, task->TypeName(), "unknown exception");
        continue;
      }
      if (result != TaskResult::Done) continue;
      if (logDone < 0) logDone = debugTaskDone() ? 1 : 0;
      if (logDone == 1) platform::Log::Info("<color=green>task <" + task->ToString() + "> completed</color>");
      // Forgets the address, so a later task placed at the same one does not inherit its log
      // limit.
      if (!lastFailureLog_.empty()) lastFailureLog_.erase(task);
      // Empties the slot instead of erasing it, which would shift the indexes of an outer walk.
      // The task is released at the end of this turn, after its slot has been counted.
      std::shared_ptr<Task> finished = std::move(tasks_[i]);
      ++emptySlots_;
    }
    // Only the outermost pass may close the gaps, when no walk is using indexes any more.
    if (--passDepth_ == 0 && emptySlots_ != 0) {
      std::erase_if(tasks_, [](const std::shared_ptr<Task>& task) { return task == nullptr; });
      emptySlots_ = 0;
    }
  }
  std::lock_guard lane(tutorialLock_);
  try {
    // The result is ignored: the lane stays in place even when it has nothing left to do.
    taskTutorial_->Update();
  } catch (const std::exception& e) {
    LogFailure(taskTutorial_.get(), "the tutorial lane", e.what());
  } catch (...) {
    LogFailure(taskTutorial_.get(), "the tutorial lane", "unknown exception");
  }
}

void TaskManager::LogFailure(const void* key, std::string_view typeName, std::string_view what) {
  const double now = platform::Time::realtimeSinceStartupAsDouble();
  auto [entry, first] = lastFailureLog_.try_emplace(key, now);
  if (!first) {
    // Limits the log per key. Failures at 10.0, 10.4 and 11.0 s log the first and the third; the
    // silent one does not move the stored time.
    if (now - entry->second < kFailureLogInterval) return;
    entry->second = now;
  }
  std::string text = "TaskManager.Update: task <";
  text += typeName;
  text += "> failed: ";
  text += what;
  platform::Log::Error(text);
}

void TaskManager::AddTutorial(std::shared_ptr<Task> task) {
  std::lock_guard lane(tutorialLock_);
  taskTutorial_->Append(std::move(task));
}

int TaskManager::Count() {
  std::lock_guard lock(tasksLock_);
  // Leaves out the slots emptied during a pass, so a task that asks while running gets the number
  // of unfinished ones.
  return static_cast<int>(tasks_.size() - emptySlots_);
}

// The first registration of an id wins; a second is logged and its task is not kept.
bool TaskManager::RegisterDriverSafe(const std::string& driverId, std::shared_ptr<Task> task) {
  if (IsRegistered(driverId)) {
    platform::Log::Error(Engine::Format("TaskManager.RegisterDriverSafe: trying to register duplicate driver '{0}': {1}",
                                        driverId, task ? task->ToString() : std::string()));
    return false;
  }
  drivers_.emplace(driverId, std::move(task));
  return true;
}

// Removes by id alone, whichever task is registered under it; an unknown id does nothing.
void TaskManager::UnRegisterDriver(std::string_view driverId, const std::shared_ptr<Task>& /*task*/) {
  auto found = drivers_.find(driverId);
  if (found != drivers_.end()) drivers_.erase(found);
}

bool TaskManager::IsRegistered(std::string_view driverId) const { return drivers_.find(driverId) != drivers_.end(); }

void TaskManager::ClearDrivers() { drivers_.clear(); }
