#pragma once
// A data asset of which one copy exists, reachable as SO_Singleton<T>::Singleton() (T is the concrete
// table). The first asset of type T registers itself on creation; Singleton() searches every loaded object of
// type T when none is registered or the registered one was destroyed.

#include "data/assets/SO_Base.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/resources/ScriptableObject.h"

template <typename T>
class SO_Singleton : public SO_Base {
  using Slot = Engine::SingletonSlot<T>;

 public:
  static T* Singleton() {
    if (!Slot::Exists()) InitializeSingleton();
    return Slot::Get();
  }

  // Registers the first loaded object of type T (possibly none) when no living one is registered.
  static void InitializeSingleton() {
    if (Slot::Exists()) return;
    auto all = platform::FindObjectsOfTypeAll<T>();
    Slot::Set(all.empty() ? nullptr : all.front());
  }

 protected:
  void Awake() override { InitializeSingleton(); }
};
