#pragma once
// A scene component of which one instance is reachable from anywhere as SingletonBehaviour<T>::Singleton()
// (T is the concrete subclass, which names itself with ENGINE_TYPE_NAME).
//
// - Singleton() searches the loaded scenes when no living instance is registered, under T's re-entrant lock,
//   and logs an error when there is none. Once the application quits it gives none without searching.
// - The first instance created registers itself; a later one, while the first lives, is reported through
//   OnMultipleInstancesFound, whose base logs an error and keeps the duplicate.
// - Nothing is released on destroy: a destroyed instance counts as none, so the next search or the next
//   created instance takes its place.
// Subclasses that override Awake or OnApplicationQuit call the base. A subclass that wants to survive scene
// loads sets doNotDestroyOnLoad in its own Awake before calling this one.

#include <string>
#include <string_view>

#include "foundation/core/BaseBehaviour.h"
#include "foundation/core/Logger.h"
#include "foundation/core/SingletonSlot.h"

namespace Engine {
// The name of T in the quit warning: T::kFullTypeName (with its namespace, "Tutorials.FocusManager") when T
// declares one, else its plain name.
template <typename T>
constexpr std::string_view FullTypeName() {
  if constexpr (requires { T::kFullTypeName; })
    return T::kFullTypeName;
  else
    return T::kTypeName;
}
}  // namespace Engine

template <typename T>
class SingletonBehaviour : public BaseBehaviour {
  using Slot = Engine::SingletonSlot<T>;

 public:
  bool doNotDestroyOnLoad = false;

  static T* Singleton() {
    if (Slot::quitting()) {
      Engine::Logger::LogWarning(
          "[Singleton] Instance '" + std::string(Engine::FullTypeName<T>()) +
          "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::scoped_lock lock(Slot::Lock());
    if (!Slot::Exists()) {
      Slot::Set(platform::Object::FindObjectOfType<T>());
      if (!Slot::Exists())
        Engine::Logger::LogError("Singleton <" + std::string(T::kTypeName) + "> does not exist");
    }
    return Slot::Get();
  }

  // A living registered instance; never searches.
  static bool Exists() { return Slot::Exists(); }

 protected:
  void Awake() override {
    BaseBehaviour::Awake();
    if (doNotDestroyOnLoad) platform::Object::DontDestroyOnLoad(gameObject());
    if (!Slot::Exists())
      Slot::Set(GetComponent<T>());
    else if (Slot::Get() != static_cast<T*>(this))
      OnMultipleInstancesFound();
  }

  void OnApplicationQuit() override { Slot::SetQuitting(); }

  // A second instance was created while the first lives.
  virtual void OnMultipleInstancesFound() {
    Engine::Logger::LogError("Singleton <" + std::string(T::kTypeName) +
                             "> multiple instances not supported");
  }
};
