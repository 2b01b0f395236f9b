/*
 * Records whether a signal has arrived, either one exact id or one of several stems plus a
 * postfix. The constructor subscribes to the signal channel with a handler that reaches the
 * anticipant through its shared State, and OnSignal sets the flag and ends the subscription on a
 * match. Callers then poll Happened.
 */
#include "tutorials/SignalAnticipant.h"

#include "data/events/EventManager.h"
#include "foundation/utils/Format.h"
#include "platform/Log.h"
#include "tutorials/Tutorial.h"

namespace Tutorials {

namespace {

// The handler holds the state weakly: a destroyed anticipant's state is gone, so the call does nothing.
template <class State>
EventHandler<std::string> WeakHandler(const std::shared_ptr<State>& state) {
  std::weak_ptr<State> weak = state;
  return EventHandler<std::string>([weak](const std::string& signal) {
    // The locked pointer keeps the state alive until OnSignal returns.
    if (std::shared_ptr<State> live = weak.lock(); live && live->owner != nullptr) live->owner->OnSignal(signal);
  });
}

}  // namespace

SignalAnticipant::SignalAnticipant(std::string eventId)
    : id_(++idGeneratorForTesting), state_(std::make_shared<State>()) {
  state_->eventId = std::move(eventId);
  // The id and owner are filled in before subscribing, so the handler never meets a half-built
  // state.
  state_->owner = this;
  state_->subscription = EventManager::OnSignal().Subscribe(this, WeakHandler(state_));
}

SignalAnticipant::~SignalAnticipant() {
  Unsubscribe();
  // A handler that has already locked the state can outlast this object; the null owner stops it
  // from calling in.
  state_->owner = nullptr;
}

void SignalAnticipant::Unsubscribe() {
  if (!state_->subscription) return;
  EventManager::OnSignal().UnSubscribe(this, state_->subscription);
  state_->subscription = {};
}

void SignalAnticipant::OnSignal(const std::string& signal) {
  // An empty subscription means the anticipant has already fired, so a late call cannot set the
  // flag again after Reset.
  if (!state_->subscription || signal != state_->eventId) return;
  if (Tutorial::logTutorial())
    platform::Log::Info(Engine::Format("[Tutorial] SignalAnticipant.OnSignal:\t\tanticipant={0}", ToString()));
  state_->eventHappened = true;
  Unsubscribe();
}

std::string SignalAnticipant::ToString() const {
  return Engine::Format("EventAnticipant[{0}, '{1}']", id_, state_->eventId);
}

SignalAnticipantMultiple::SignalAnticipantMultiple(std::vector<std::string> eventIds, std::string eventIdPostfix)
    : id_(++idGeneratorForTesting), state_(std::make_shared<State>()) {
  state_->eventIds = std::move(eventIds);
  state_->eventIdPostfix = std::move(eventIdPostfix);
  state_->owner = this;
  state_->subscription = EventManager::OnSignal().Subscribe(this, WeakHandler(state_));
}

SignalAnticipantMultiple::~SignalAnticipantMultiple() {
  Unsubscribe();
  state_->owner = nullptr;
}

void SignalAnticipantMultiple::Unsubscribe() {
  if (!state_->subscription) return;
  EventManager::OnSignal().UnSubscribe(this, state_->subscription);
  state_->subscription = {};
}

void SignalAnticipantMultiple::OnSignal(const std::string& signal) {
  if (!state_->subscription) return;
  for (const std::string& stem : state_->eventIds) {
    // With stems "open" and "close" and the postfix ".shop", the signal "close.shop" passes over
    // the first stem and fires on the second.
    if (stem + state_->eventIdPostfix != signal) continue;
    if (Tutorial::logTutorial())
      platform::Log::Info(
          Engine::Format("[Tutorial] SignalAnticipantMultiple.OnSignal:\t\tanticipant={0}", ToString()));
    state_->eventHappened = true;
    Unsubscribe();
    return;
  }
}

std::string SignalAnticipantMultiple::ToString() const {
  return Engine::Format("EventAnticipantMultiple[{0}]", id_);
}

}  // namespace Tutorials
