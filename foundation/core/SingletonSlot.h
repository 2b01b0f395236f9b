#pragma once
// The one mechanism behind every singleton component of the client (SingletonBehaviour<T>, the application
// hub, the persistent hosts and players): per type T, the registered instance, a re-entrant lock for the
// search-and-register step, and the flag that the application is quitting. A registered instance that has
// been destroyed counts as none, so the next search or the next created instance takes its place.
//
// What becomes of a second instance is each class's own rule (log and keep it, destroy the component,
// destroy its whole object); Claim reports the duplicate and HandleDuplicate carries out the rule.
// Main thread, except where a class takes the lock itself.

#include <mutex>
#include <vector>

#include "platform/core/GameObject.h"

namespace Engine {

enum class DuplicateHandling {
  Keep,              // leave the duplicate alive (the caller has reported it)
  DestroyComponent,  // destroy the duplicate component only
  DestroyObject,     // destroy the duplicate's whole object
};

namespace singleton_detail {
using ResetFn = void (*)();
void RegisterReset(ResetFn reset);
}  // namespace singleton_detail

// Carries out a class's rule for a duplicate instance.
void HandleDuplicate(platform::Component& duplicate, DuplicateHandling handling);

// Forgets every registered instance and quit flag of every type (tests run one after another in a process).
void ResetSingletonSlots();

template <typename T>
class SingletonSlot {
 public:
  enum class Claim {
    Registered,  // no living instance was registered: the candidate is now
    Already,     // the candidate is the registered instance
    Duplicate,   // another living instance is registered
  };

  // The registered instance, or null when none is or it has been destroyed.
  static T* Get() { return State().instance.get(); }
  static bool Exists() { return Get() != nullptr; }

  // Registers the candidate (null clears) whatever was registered.
  static void Set(T* candidate) {
    Touch();
    State().instance = candidate;
  }

  static Claim TryClaim(T* candidate) {
    T* current = Get();
    if (current == nullptr) {
      Set(candidate);
      return Claim::Registered;
    }
    return current == candidate ? Claim::Already : Claim::Duplicate;
  }

  // Clears the registration when it is this instance.
  static void Release(const T* instance) {
    if (State().instance.get() == instance) State().instance.reset();
  }

  static std::recursive_mutex& Lock() { return State().lock; }

  static bool quitting() { return State().quitting; }
  static void SetQuitting() {
    Touch();
    State().quitting = true;
  }

 private:
  struct Slot {
    platform::Ref<T> instance;
    std::recursive_mutex lock;
    bool quitting = false;
    bool resettable = false;
  };
  static Slot& State() {
    static Slot slot;
    return slot;
  }
  static void Touch() {
    Slot& s = State();
    if (s.resettable) return;
    s.resettable = true;
    singleton_detail::RegisterReset([] {
      State().instance.reset();
      State().quitting = false;
    });
  }
};

}  // namespace Engine
