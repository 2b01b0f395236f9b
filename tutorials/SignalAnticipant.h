#pragma once
// Listeners that record one tutorial signal. An anticipant subscribes to EventManager::OnSignal when made,
// fires on the first signal that matches exactly (case-sensitive), and then unsubscribes for good: Reset
// clears the flag only. Destroying an anticipant unsubscribes it too; the channel reaches it through a weak
// reference, so a trigger that is already running never calls into a destroyed one.

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventListener.h"

namespace Tutorials {

class SignalAnticipant {
 public:
  // Anticipants made so far; tests set it back to 0.
  static inline int idGeneratorForTesting = 0;

  explicit SignalAnticipant(std::string eventId);
  ~SignalAnticipant();
  SignalAnticipant(const SignalAnticipant&) = delete;
  SignalAnticipant& operator=(const SignalAnticipant&) = delete;

  int id() const { return id_; }
  const std::string& eventId() const { return state_->eventId; }
  void OnSignal(const std::string& signal);
  bool Happened() const { return state_->eventHappened; }
  void Reset() { state_->eventHappened = false; }
  // "EventAnticipant[{0}, '{1}']".
  std::string ToString() const;

 private:
  struct State {
    std::string eventId;
    bool eventHappened = false;
    Subscription subscription;
    SignalAnticipant* owner = nullptr;
  };
  void Unsubscribe();

  int id_ = 0;
  std::shared_ptr<State> state_;
};

// Waits for any of several stems followed by one postfix; the first stem that matches fires it.
class SignalAnticipantMultiple {
 public:
  static inline int idGeneratorForTesting = 0;

  SignalAnticipantMultiple(std::vector<std::string> eventIds, std::string eventIdPostfix);
  ~SignalAnticipantMultiple();
  SignalAnticipantMultiple(const SignalAnticipantMultiple&) = delete;
  SignalAnticipantMultiple& operator=(const SignalAnticipantMultiple&) = delete;

  int id() const { return id_; }
  void OnSignal(const std::string& signal);
  bool Happened() const { return state_->eventHappened; }
  void Reset() { state_->eventHappened = false; }
  // "EventAnticipantMultiple[{0}]".
  std::string ToString() const;

 private:
  struct State {
    std::vector<std::string> eventIds;
    std::string eventIdPostfix;
    bool eventHappened = false;
    Subscription subscription;
    SignalAnticipantMultiple* owner = nullptr;
  };
  void Unsubscribe();

  int id_ = 0;
  std::shared_ptr<State> state_;
};

}  // namespace Tutorials
