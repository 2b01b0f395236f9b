#pragma once
// A scripted task for the task engine's tests: it records each update under its name in a shared journal,
// runs an optional action inside the update, and finishes at a given update (or never).

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/tasks/Task.h"

namespace task_test {

using Journal = std::vector<std::string>;

class Probe : public Task {
 public:
  ENGINE_TYPE_NAME(Probe)

  static constexpr int kNever = -1;

  Probe(std::string name, Journal* journal, int doneAt = kNever)
      : name(std::move(name)), journal(journal), doneAt(doneAt) {}

  TaskResult Update() override {
    ++updates;
    if (journal != nullptr) journal->push_back(name);
    if (action) action();
    if (throws) throw std::runtime_error(name + " broke");
    return doneAt != kNever && updates >= doneAt ? TaskResult::Done : TaskResult::Continue;
  }
  std::string ToString() const override { return "Probe " + name; }

  std::string name;
  Journal* journal;
  int doneAt;
  int updates = 0;
  bool throws = false;
  std::function<void()> action;
};

inline std::shared_ptr<Probe> MakeProbe(std::string name, Journal* journal, int doneAt = Probe::kNever) {
  return std::make_shared<Probe>(std::move(name), journal, doneAt);
}

}  // namespace task_test
