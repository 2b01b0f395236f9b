/*
 * Drives one frame at a time through the phases and keeps the hooks that outside services attach
 * to them. Step walks the phases in enum order; RunPhase does each phase's built-in work and then
 * calls its hooks, except that FixedUpdate calls them inside its own loop. The shared Loop holds
 * the hook lists, a guard against nested frames and the leftover fixed-step time, and Reset
 * returns all but the id counter to a fresh state.
 */
#include "platform/Runtime.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Log.h"
#include "platform/core/Application.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/MainThread.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/TimedCalls.h"
#include "platform/core/Time.h"
#include "platform/render/Physics.h"
#include "platform/render/QualitySettings.h"

namespace platform {
namespace {

constexpr int kPhaseCount = static_cast<int>(FramePhase::EndOfFrame) + 1;

struct HookEntry {
  int id;
  Runtime::Hook hook;
};
using HookList = std::vector<HookEntry>;

struct Loop {
  // Copy on write: a phase runs over the list as it was when the phase began.
  std::shared_ptr<const HookList> hooks[kPhaseCount];
  int nextHookId = 1;
  bool stepping = false;
  double fixedBacklog = 0.0;  // game time not yet covered by fixed steps
};

Loop& L() {
  static Loop loop;
  return loop;
}

void RunHooks(FramePhase phase) {
  // Holding a share keeps this list alive and unchanged while a hook adds or removes hooks, which
  // swaps the slot's pointer.
  std::shared_ptr<const HookList> hooks = L().hooks[static_cast<int>(phase)];
  if (!hooks) return;
  for (const auto& entry : *hooks) entry.hook();
}

void RunFixedSteps() {
  Loop& loop = L();
  loop.fixedBacklog += Time::deltaTime();
  const double step = Time::fixedDeltaTime();
  // With a step of 0.02, a 0.05 s frame runs two steps and carries 0.01 over; another 0.05 s frame
  // then runs three. The 1e-9 keeps rounding error from delaying a step that is due.
  while (loop.fixedBacklog + 1e-9 >= step) {
    loop.fixedBacklog -= step;
    RunHooks(FramePhase::FixedUpdate);
    // The physics step follows the fixed-step work, as its trigger calls report where things now stand.
    Physics::Simulate();
  }
}

void RunPhase(FramePhase phase) {
  switch (phase) {
    case FramePhase::FixedUpdate:
      // Returns early because the hooks have already run once per step; falling through would run
      // them an extra time.
      RunFixedSteps();
      return;
    case FramePhase::Input:
    case FramePhase::Http:
      break;
    case FramePhase::MainThreadQueue:
      MainThread::RunPending();
      break;
    case FramePhase::SceneLoading:
      SceneManager::AdvanceLoading();
      break;
    case FramePhase::Update:
      detail::Lifecycle::RunStartAndUpdate();
      break;
    case FramePhase::Routines:
      detail::AdvanceRoutines();
      TimedCalls::Advance();
      break;
    case FramePhase::LateUpdate:
      detail::Lifecycle::RunLateUpdate();
      break;
    case FramePhase::Render:
      detail::Lifecycle::RunGUI();
      break;
    case FramePhase::EndOfFrame:
      detail::Lifecycle::RunEndOfFrame();
      break;
  }
  RunHooks(phase);
}

}  // namespace

void Runtime::Step(double deltaSeconds) {
  Loop& loop = L();
  if (loop.stepping) {
    Log::Error("Runtime::Step called from inside a frame; ignored");
    return;
  }
  loop.stepping = true;
  MainThread::MarkCurrent();  // the frame loop's thread is the main thread by definition
  Time::BeginFrame(deltaSeconds);
  for (int phase = 0; phase < kPhaseCount; ++phase) RunPhase(static_cast<FramePhase>(phase));
  loop.stepping = false;
}

int Runtime::AddHook(FramePhase phase, Hook hook) {
  Loop& loop = L();
  // Reset leaves the counter alone, so an id kept from before a Reset cannot remove a newer hook.
  int id = loop.nextHookId++;
  auto& slot = loop.hooks[static_cast<int>(phase)];
  auto next = slot ? std::make_shared<HookList>(*slot) : std::make_shared<HookList>();
  next->push_back({id, std::move(hook)});
  slot = std::move(next);
  return id;
}

void Runtime::RemoveHook(int id) {
  for (auto& slot : L().hooks) {
    if (!slot) continue;
    // Searches before copying, so only the list that holds the id is rebuilt. An unknown id
    // changes nothing.
    auto found = std::find_if(slot->begin(), slot->end(), [id](const HookEntry& e) { return e.id == id; });
    if (found == slot->end()) continue;
    auto next = std::make_shared<HookList>(*slot);
    std::erase_if(*next, [id](const HookEntry& e) { return e.id == id; });
    slot = std::move(next);
    return;
  }
}

void Runtime::Reset() {
  Loop& loop = L();
  // Objects go first, so hooks, timed calls or main-thread work that their teardown adds are
  // cleared by the lines below.
  detail::Lifecycle::Reset();
  detail::ResetRoutines();
  for (auto& slot : loop.hooks) slot.reset();
  loop.stepping = false;
  loop.fixedBacklog = 0.0;
  TimedCalls::Reset();
  SceneManager::Reset();
  Template::ClearRegistry();
  MainThread::Clear();
  MainThread::MarkCurrent();
  Time::ResetClocks();
  Application::Reset();
  QualitySettings::Reset();
  RenderSettings::Reset();
  Physics::ResetContacts();
}

}  // namespace platform
