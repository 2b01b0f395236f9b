#pragma once
// Records what the class-wide model channels of T announce, in order: "+" appeared, "~" changed, "-"
// unregistered, each followed by the model's text.

#include <memory>
#include <string>
#include <vector>

#include "data/events/EventManager.h"

namespace model_test {

template <class T>
class ChannelLog {
 public:
  ChannelLog() {
    using Events = EventManager::ServerModelEvent<T>;
    appeared_ = Events::OnModelAppeared().Subscribe(nullptr, [this](const std::shared_ptr<T>& m) { Add("+", m); });
    changed_ = Events::OnModelChanged().Subscribe(nullptr, [this](const std::shared_ptr<T>& m) { Add("~", m); });
    removed_ =
        Events::OnModelUnregistered().Subscribe(nullptr, [this](const std::shared_ptr<T>& m) { Add("-", m); });
  }
  ~ChannelLog() {
    using Events = EventManager::ServerModelEvent<T>;
    Events::OnModelAppeared().UnSubscribe(nullptr, appeared_);
    Events::OnModelChanged().UnSubscribe(nullptr, changed_);
    Events::OnModelUnregistered().UnSubscribe(nullptr, removed_);
  }
  ChannelLog(const ChannelLog&) = delete;
  ChannelLog& operator=(const ChannelLog&) = delete;

  std::vector<std::string> entries;
  // The models announced, in order.
  std::vector<std::shared_ptr<T>> models;

 private:
  void Add(const char* what, const std::shared_ptr<T>& model) {
    entries.push_back(what + model->ToString());
    models.push_back(model);
  }
  Subscription appeared_, changed_, removed_;
};

}  // namespace model_test
