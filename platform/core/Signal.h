#pragma once
// A widget's event: listeners added with AddListener, each removed by the id it returned (or all at once).
// Invoke calls the listeners in the order added, over the list as it was when the call began, so a listener
// may add or remove listeners (itself included) while it runs. Main thread only, like the widgets.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    int id = nextId_++;
    auto next = std::make_shared<List>(*listeners_);
    next->push_back({id, std::move(listener)});
    listeners_ = std::move(next);
    return id;
  }
  // False when no listener has that id (already removed).
  bool RemoveListener(int id) {
    auto next = std::make_shared<List>(*listeners_);
    auto removed = std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    if (removed == 0) return false;
    listeners_ = std::move(next);
    return true;
  }
  void RemoveAllListeners() { listeners_ = std::make_shared<List>(); }
  int listenerCount() const { return static_cast<int>(listeners_->size()); }

  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = listeners_;
    for (const Entry& entry : *snapshot) entry.listener(args...);
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<const List> listeners_ = std::make_shared<List>();
  int nextId_ = 1;
};

}  // namespace platform
