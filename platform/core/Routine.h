#pragma once
// Routines: C++20 coroutines that run across frames, started on a component with StartCoroutine.
//
//   platform::Routine Blink(Ref<Light> light) {
//     while (true) {
//       co_await platform::WaitForSeconds(0.5f);
//       light->Toggle();
//     }
//   }
//   component->StartCoroutine(Blink(light));
//
// The first step runs inside StartCoroutine; later steps run in the Routines phase (after Update).
// Awaitables:
//   NextFrame{}                 the next frame
//   WaitForSeconds(s)           s seconds of game time; always a later frame; paused while the time scale is
//   0 WaitForSecondsRealtime(s)   s seconds of unscaled time; always a later frame WaitUntil(f) /
//   WaitWhile(f) checked once per frame from the next frame on, until f() is true / false another Routine
//   runs it nested (its first step at once); continues when it finishes a RoutineHandle             waits
//   until that separately started routine has finished an AsyncOperation           waits until it is done (a
//   scene load)
// An exception escaping a routine is logged as an error and ends that routine (and the ones awaiting it).
// Awaitables are only meaningful inside a Routine.

#include <coroutine>
#include <functional>
#include <memory>

namespace platform {

class AsyncOperation;
class Component;

namespace detail {
struct RoutineState;
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> parent;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  // Awaiting a routine inside another runs it nested.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  explicit operator bool() const { return static_cast<bool>(handle_); }
  NestedAwaiter operator co_await() && noexcept { return {handle_}; }

  // For the scheduler: hands over the coroutine frame.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Names one started routine; empty when starting failed.
struct RoutineHandle {
  int id = 0;
  bool valid() const { return id != 0; }
  // True while the routine has not finished or been stopped.
  bool IsRunning() const;
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace detail {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, While, Operation, OtherRoutine };

// Sets the current step's wait of the routine that `awaiting` belongs to.
void SetWait(Routine::Handle awaiting, WaitKind kind, double seconds = 0.0);
void SetWaitPredicate(Routine::Handle awaiting, WaitKind kind, std::function<bool()> predicate);
void SetWaitOperation(Routine::Handle awaiting, std::shared_ptr<AsyncOperation> operation);
void SetWaitRoutine(Routine::Handle awaiting, int routineId);

template <WaitKind Kind>
struct TimedAwaiter {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { SetWait(h, Kind, seconds); }
  void await_resume() const noexcept {}
};

template <WaitKind Kind>
struct PredicateAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { SetWaitPredicate(h, Kind, std::move(predicate)); }
  void await_resume() const noexcept {}
};

}  // namespace detail

struct NextFrame : detail::TimedAwaiter<detail::WaitKind::NextFrame> {};

struct WaitForSeconds : detail::TimedAwaiter<detail::WaitKind::GameSeconds> {
  explicit WaitForSeconds(double s) { seconds = s; }
};

struct WaitForSecondsRealtime : detail::TimedAwaiter<detail::WaitKind::RealSeconds> {
  explicit WaitForSecondsRealtime(double s) { seconds = s; }
};

struct WaitUntil : detail::PredicateAwaiter<detail::WaitKind::Until> {
  explicit WaitUntil(std::function<bool()> f) { predicate = std::move(f); }
};

struct WaitWhile : detail::PredicateAwaiter<detail::WaitKind::While> {
  explicit WaitWhile(std::function<bool()> f) { predicate = std::move(f); }
};

struct RoutineHandleAwaiter {
  RoutineHandle handle;
  bool await_ready() const { return !handle.IsRunning(); }
  void await_suspend(Routine::Handle h) const { detail::SetWaitRoutine(h, handle.id); }
  void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle handle) {
  return {handle};
}

struct OperationAwaiter {
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::SetWaitOperation(h, std::move(operation)); }
  void await_resume() const noexcept {}
};
// A null operation waits one frame.
inline OperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation) {
  return {std::move(operation)};
}

}  // namespace platform
