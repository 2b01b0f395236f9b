#pragma once
// An event that a phone service raises from any thread (its own worker, an SDK callback) and whose handlers
// run on the main thread, in the next frame's queue. A handler unsubscribed before then is not called, so
// an object that unsubscribes when it is destroyed never hears an event raised just before.
// Subscribe and Unsubscribe: main thread. Raise: any thread.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/MainThread.h"

namespace platform {

template <class... Args>
class MainThreadEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  // Answers the id that unsubscribes the handler (never 0).
  int Subscribe(Handler handler) {
    const int id = state_->nextId++;
    state_->handlers.emplace_back(id, std::move(handler));
    return id;
  }
  void Unsubscribe(int id) {
    std::erase_if(state_->handlers, [id](const auto& entry) { return entry.first == id; });
  }
  int handlerCount() const { return static_cast<int>(state_->handlers.size()); }
  // Tests: forgets every handler.
  void Clear() { state_->handlers.clear(); }

  void Raise(Args... args) {
    MainThread::Post([state = state_, args...] {
      // A handler may unsubscribe itself or another: run over the list as it stood, asking for each entry
      // whether it is still subscribed.
      const auto snapshot = state->handlers;
      for (const auto& [id, handler] : snapshot) {
        const bool subscribed = std::any_of(state->handlers.begin(), state->handlers.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        if (subscribed && handler) handler(args...);
      }
    });
  }

 private:
  struct State {
    std::vector<std::pair<int, Handler>> handlers;
    int nextId = 1;
  };
  // Shared with the posted deliveries, which may run after the event's owner is gone.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform
