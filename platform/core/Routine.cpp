/*
 * Runs coroutines across frames for components. StartCoroutine takes over a coroutine's frame,
 * records it in one shared scheduler and runs its first step; awaiting then stores on that record
 * what to wait for, and AdvanceRoutines resumes the innermost frame once the wait is over. Nested
 * routines share one record, whose leaf moves down when a child is awaited and back up when it
 * finishes. Stopping only marks a routine that is running, because a frame may be destroyed only
 * while suspended; otherwise Release frees it at once.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace platform {
namespace detail {

struct RoutineState {
  int id = 0;
  Component* host = nullptr;  // valid while the routine lives: the host stops its routines before it goes
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost routine, the one to resume
  WaitKind wait = WaitKind::None;
  int waitFrame = 0;
  double waitUntil = 0.0;
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> operation;
  int otherRoutine = 0;
  bool running = false;
  bool finished = false;  // ran to its end, failed, or was stopped
};

namespace {

struct Scheduler {
  std::vector<RoutineState*> routines;  // start order; null where one ended during a pass
  std::unordered_map<int, RoutineState*> byId;
  // Starts at 1 because 0 marks an empty handle; ResetRoutines leaves it alone, so older handles
  // don't match later routines.
  int nextId = 1;
  // While true, Release nulls a slot instead of erasing it, so the indices of the pass stay put.
  bool passing = false;
};

Scheduler& S() {
  static Scheduler scheduler;
  return scheduler;
}

// Frees the frames (the root owns the nested ones through their Routine objects) and the record.
void Release(RoutineState* state) {
  Scheduler& s = S();
  s.byId.erase(state->id);
  auto it = std::find(s.routines.begin(), s.routines.end(), state);
  if (it != s.routines.end()) {
    if (s.passing)
      *it = nullptr;
    else
      s.routines.erase(it);
  }
  if (state->host != nullptr) --Lifecycle::RoutineCount(state->host);
  // Copied out because the record is deleted first. Destructors of the frame's locals run last,
  // when the id is gone and a stop by handle finds nothing.
  Routine::Handle root = state->root;
  state->root = nullptr;
  state->predicate = nullptr;
  state->operation.reset();
  delete state;
  if (root) root.destroy();
}

// Runs the innermost routine up to its next wait; releases the routine if it ended.
void Resume(RoutineState* state) {
  state->wait = WaitKind::None;
  state->running = true;
  state->leaf.resume();
  state->running = false;
  // The step may have ended or stopped its own routine; the frame has suspended by now, so it can
  // be destroyed.
  if (state->finished) Release(state);
}

bool WaitIsOver(RoutineState* state) {
  int frame = Time::frameCount();
  // These waits cannot end in the frame they began: a routine that awaits NextFrame during Update
  // of frame 7 is also met by that frame's pass, and 7 <= 7 keeps it waiting until frame 8.
  if (frame <= state->waitFrame && state->wait != WaitKind::Operation &&
      state->wait != WaitKind::OtherRoutine)
    return false;
  switch (state->wait) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameSeconds:
      return Time::timeAsDouble() >= state->waitUntil;
    case WaitKind::RealSeconds:
      return Time::realtimeSinceStartupAsDouble() >= state->waitUntil;
    case WaitKind::Until:
    case WaitKind::While: {
      bool value = state->predicate ? state->predicate() : true;
      return state->wait == WaitKind::Until ? value : !value;
    }
    case WaitKind::Operation:
      return frame > state->waitFrame && (!state->operation || state->operation->isDone());
    case WaitKind::OtherRoutine:
      // Release removes the id, so absence means ended. With no frame check, a waiter listed after
      // the routine it awaits can continue in the same pass; one listed before it continues in the
      // next.
      return !S().byId.contains(state->otherRoutine);
  }
  return true;
}

RoutineState* StateOf(Routine::Handle h) {
  return h.promise().state;
}

void BeginWait(Routine::Handle h, WaitKind kind) {
  RoutineState* state = StateOf(h);
  state->wait = kind;
  state->waitFrame = Time::frameCount();
}

}  // namespace

void SetWait(Routine::Handle awaiting, WaitKind kind, double seconds) {
  BeginWait(awaiting, kind);
  RoutineState* state = StateOf(awaiting);
  // The deadline is fixed when the wait begins: at game time 10.0, 0.5 seconds gives 10.5, and the
  // first later frame at or past 10.5 resumes the routine.
  if (kind == WaitKind::GameSeconds) state->waitUntil = Time::timeAsDouble() + seconds;
  if (kind == WaitKind::RealSeconds) state->waitUntil = Time::realtimeSinceStartupAsDouble() + seconds;
}

void SetWaitPredicate(Routine::Handle awaiting, WaitKind kind, std::function<bool()> predicate) {
  BeginWait(awaiting, kind);
  StateOf(awaiting)->predicate = std::move(predicate);
}

void SetWaitOperation(Routine::Handle awaiting, std::shared_ptr<AsyncOperation> operation) {
  BeginWait(awaiting, WaitKind::Operation);
  StateOf(awaiting)->operation = std::move(operation);
}

void SetWaitRoutine(Routine::Handle awaiting, int routineId) {
  BeginWait(awaiting, WaitKind::OtherRoutine);
  StateOf(awaiting)->otherRoutine = routineId;
}

void AdvanceRoutines() {
  Scheduler& s = S();
  if (s.passing) return;
  s.passing = true;
  size_t n = s.routines.size();  // routines started during the pass wait for the next frame
  // Indexed, not iterated: a resumed routine may start another, and that push_back can move the
  // vector's storage.
  for (size_t i = 0; i < n; ++i) {
    RoutineState* state = s.routines[i];
    if (state == nullptr || state->finished) continue;
    bool over = false;
    state->running = true;  // a predicate may stop this very routine: keep the record until it returns
    try {
      over = WaitIsOver(state);
    } catch (const std::exception& e) {
      Log::Error(std::string("A routine's wait condition threw: ") + e.what());
      state->finished = true;
    } catch (...) {
      Log::Error("A routine's wait condition threw a non-standard exception");
      state->finished = true;
    }
    state->running = false;
    // Set by a catch block above or by a predicate that stopped its own routine, which left the
    // release to this point.
    if (state->finished) {
      Release(state);
      continue;
    }
    if (over) Resume(state);
  }
  std::erase(s.routines, nullptr);
  s.passing = false;
}

void StopRoutinesOf(Component* host) {
  // Collected first because Release edits the scheduler's list, which would upset a loop over it.
  std::vector<RoutineState*> mine;
  for (RoutineState* state : S().routines)
    if (state != nullptr && state->host == host) mine.push_back(state);
  for (RoutineState* state : mine) {
    state->finished = true;
    // A routine that stops itself is released once it has suspended.
    if (!state->running) Release(state);
  }
}

void ResetRoutines() {
  Scheduler& s = S();
  std::vector<RoutineState*> all;
  for (RoutineState* state : s.routines)
    if (state != nullptr) all.push_back(state);
  for (RoutineState* state : all) {
    state->finished = true;
    if (!state->running) Release(state);
  }
  s.routines.clear();
  s.byId.clear();
}

}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A routine ended with an exception: ") + e.what());
  } catch (...) {
    Log::Error("A routine ended with a non-standard exception");
  }
  // Marks the record shared by the whole chain, so FinalAwaiter does not go back to a parent and
  // the awaiting routines end too.
  if (state != nullptr) state->finished = true;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& p = finished.promise();
  detail::RoutineState* state = p.state;
  if (state == nullptr) return std::noop_coroutine();
  if (p.parent && !state->finished) {
    // Back to the routine that awaited this one, in the same frame.
    state->leaf = Handle::from_address(p.parent.address());
    return p.parent;
  }
  state->finished = true;
  return std::noop_coroutine();
}

// The child gets its parent's record, so waits set anywhere in the chain land in one place.
// Returning the child starts its first step without passing through the scheduler.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& p = child.promise();
  p.state = parent.promise().state;
  p.parent = parent;
  if (p.state != nullptr) {
    p.state->leaf = child;
    p.state->wait = detail::WaitKind::None;
  }
  return child;
}

bool RoutineHandle::IsRunning() const {
  return id != 0 && detail::S().byId.contains(id);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!routine) return {};
  // On refusal the frame still belongs to the routine parameter, whose destructor frees it without
  // a step having run.
  if (owner_ == nullptr || destroyed() || destroying_ || !owner_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
    return {};
  }
  auto& s = detail::S();
  auto* state = new detail::RoutineState;
  state->id = s.nextId++;
  state->host = this;
  state->root = routine.Release();
  state->leaf = state->root;
  // Must be set before the first step, since the awaiters find the record through the promise.
  state->root.promise().state = state;
  s.routines.push_back(state);
  s.byId[state->id] = state;
  ++routineCount_;
  // Made before Resume, which deletes the record if the routine ends in its first step; the handle
  // then reports not running.
  RoutineHandle handle{state->id};
  detail::Resume(state);
  return handle;
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  auto& s = detail::S();
  auto it = s.byId.find(handle.id);
  if (it == s.byId.end() || it->second->host != this) return;
  detail::RoutineState* state = it->second;
  state->finished = true;
  if (!state->running) detail::Release(state);
}

void Component::StopAllCoroutines() {
  if (routineCount_ > 0) detail::StopRoutinesOf(this);
}

}  // namespace platform
