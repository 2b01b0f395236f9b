#pragma once
// Anticipants: counters of awaited answers through which controls ignore clicks while an answer is out. A
// control usually keeps one in a static of its class, so one awaited answer blocks all its instances.

#include <cstdint>
#include <memory>

namespace platform {
class Component;
}

class IAnticipant {
 public:
  virtual ~IAnticipant() = default;
  virtual bool IsAnticipating() const = 0;
  // Once per anticipated sending.
  virtual void OnStart() = 0;
  // Once per handled answer.
  virtual void OnFinish() = 0;
};

class AnticipantSimple : public IAnticipant {
 public:
  // The owning control is not kept.
  explicit AnticipantSimple(const platform::Component* behaviour = nullptr) {}

  bool IsAnticipating() const override { return anticipate > 0; }
  void OnStart() override { ++anticipate; }
  // An unmatched finish lets the count fall below 0; it then blocks nothing until it is above 0 again.
  void OnFinish() override { --anticipate; }

  // Creates the anticipant in the slot when the slot is empty, then asks it.
  static bool IsAnticipating(const platform::Component* behaviour, std::shared_ptr<IAnticipant>& anticipant) {
    if (!anticipant) anticipant = std::make_shared<AnticipantSimple>(behaviour);
    return anticipant->IsAnticipating();
  }

  std::int32_t anticipate = 0;
};
