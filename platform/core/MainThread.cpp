/*
 * A mutex-guarded list carries callbacks from posting threads to whichever thread calls
 * RunPending, which takes the whole list at once and runs it unlocked.
 */
#include "platform/core/MainThread.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  // Atomic because IsMainThread reads it from other threads without taking the mutex.
  std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
};

Queue& Q() {
  static Queue queue;
  return queue;
}

// Touch the queue while the process starts, so the starting thread is the main one until the loop runs.
[[maybe_unused]] const bool gQueueReady = (Q(), true);

}  // namespace

void MainThread::Post(std::function<void()> callback) {
  if (!callback) return;
  std::lock_guard lock(Q().mutex);
  Q().pending.push_back(std::move(callback));
}

bool MainThread::IsMainThread() {
  return Q().mainThread.load() == std::this_thread::get_id();
}
void MainThread::MarkCurrent() {
  Q().mainThread = std::this_thread::get_id();
}

void MainThread::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(Q().mutex);
    // Emptying the list under the lock lets callbacks call Post without deadlocking or disturbing
    // the loop: with A and B queued, a C posted by A stays in pending for the next call.
    batch.swap(Q().pending);
  }
  for (auto& callback : batch) {
    try {
      callback();
    } catch (const std::exception& e) {
      Log::Error(std::string("A callback posted to the main thread threw: ") + e.what());
    } catch (...) {
      Log::Error("A callback posted to the main thread threw a non-standard exception");
    }
  }
}

void MainThread::Clear() {
  std::lock_guard lock(Q().mutex);
  // Called from a running callback, this leaves the rest of that batch to run.
  Q().pending.clear();
}

}  // namespace platform
