/*
 * Keeps a list of delayed and repeating calls and runs those whose time has come. InvokeRepeating
 * appends an entry, cancelling only flags it, and Advance runs the due ones, then erases entries
 * that are flagged or whose owner is gone. Until then such entries stay listed, so the queries
 * filter them out.
 */
#include "platform/core/TimedCalls.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

struct Entry {
  int id;
  Ref<Component> owner;
  const Component* ownerAddress;
  std::shared_ptr<std::function<void()>> call;
  double due;
  double interval;
  TimedCallClock clock;
  bool cancelled = false;
};

struct State {
  std::vector<Entry> entries;
  int nextId = 1;
};

State& S() {
  static State state;
  return state;
}

double Now(TimedCallClock clock) {
  return clock == TimedCallClock::Game ? Time::timeAsDouble() : Time::unscaledTimeAsDouble();
}

}  // namespace

int TimedCalls::InvokeRepeating(Component* owner, std::function<void()> call, float delaySeconds,
                                float intervalSeconds, TimedCallClock clock) {
  State& s = S();
  int id = s.nextId++;
  s.entries.push_back({id, Ref<Component>(owner), owner, std::make_shared<std::function<void()>>(std::move(call)),
                       Now(clock) + std::max(0.0f, delaySeconds), intervalSeconds, clock});
  return id;
}

void TimedCalls::Cancel(int id) {
  for (Entry& e : S().entries) {
    if (e.id == id) e.cancelled = true;
  }
}

void TimedCalls::CancelAll(const Component* owner) {
  for (Entry& e : S().entries) {
    if (e.ownerAddress == owner) e.cancelled = true;
  }
}

bool TimedCalls::IsInvoking(int id) {
  for (const Entry& e : S().entries) {
    if (e.id == id) return !e.cancelled && e.owner.get() != nullptr;
  }
  return false;
}

bool TimedCalls::IsInvoking(const Component* owner) {
  for (const Entry& e : S().entries) {
    if (e.ownerAddress == owner && !e.cancelled && e.owner.get() != nullptr) return true;
  }
  return false;
}

int TimedCalls::Count() {
  int count = 0;
  for (const Entry& e : S().entries) count += !e.cancelled && e.owner.get() != nullptr;
  return count;
}

void TimedCalls::Advance() {
  State& s = S();
  if (s.entries.empty()) return;
  // Calls may schedule or cancel calls: run over the ids due now, looking each up again before it runs.
  std::vector<int> due;
  for (const Entry& e : s.entries) {
    // The tolerance absorbs rounding in summed deltas: ten steps of 0.1 reach 0.9999999999999999,
    // which still meets a due time of 1.0.
    if (!e.cancelled && e.owner.get() != nullptr && Now(e.clock) + 1e-9 >= e.due) due.push_back(e.id);
  }
  for (int id : due) {
    auto found = std::find_if(s.entries.begin(), s.entries.end(), [id](const Entry& e) { return e.id == id; });
    if (found == s.entries.end() || found->cancelled || found->owner.get() == nullptr) continue;
    // This copy keeps the function alive while it runs, since the call may add entries and move
    // the vector's storage, or clear it.
    std::shared_ptr<std::function<void()>> call = found->call;
    if (found->interval > 0.0) {
      found->due += found->interval;
      // A long frame runs the call once, not once per missed interval.
      const double now = Now(found->clock);
      // With due 1.0, interval 0.5 and now 3.2, due first becomes 1.5, then 3.7.
      if (found->due + 1e-9 < now) found->due = now + found->interval;
    } else {
      // Flagged before the call runs, so IsInvoking for this id is already false inside it.
      found->cancelled = true;
    }
    (*call)();
  }
  std::erase_if(s.entries, [](const Entry& e) { return e.cancelled || e.owner.get() == nullptr; });
}

void TimedCalls::Reset() {
  // nextId carries on, so an id handed out before the reset does not match a later entry.
  S().entries.clear();
}

}  // namespace platform
