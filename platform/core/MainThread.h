#pragma once
// Runs callbacks posted from any thread on the main thread, in posting order, in the MainThreadQueue phase of
// the next frame. A callback posted while the queue runs waits for the next frame. Exceptions escaping a
// callback are logged and do not stop the others.

#include <functional>

namespace platform {

class MainThread {
 public:
  static void Post(std::function<void()> callback);
  // True on the thread that runs the frame loop (the last to call Runtime::Step, Runtime::Reset or
  // MarkCurrent; before any of them, the thread that started the process).
  static bool IsMainThread();
  static void MarkCurrent();

  // For Runtime: runs what was posted before this call; and drops everything queued.
  static void RunPending();
  static void Clear();
};

}  // namespace platform
