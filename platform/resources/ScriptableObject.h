#pragma once
// Data assets: objects that live outside every scene (the editor's data assets), loaded from the assets
// folder or made at run time, and found again by type. Every asset made through CreateInstance is known to
// the object model until it is destroyed or released, so FindObjectsOfTypeAll sees assets beside scene
// components. Assets have one hook, Awake, run on creation. Main thread only, like the rest of the object
// model.

#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

class ScriptableObject : public Object {
 public:
  // A new asset of type T, known to FindAll from now on.
  template <typename T>
  static std::shared_ptr<T> CreateInstance() {
    static_assert(std::is_base_of_v<ScriptableObject, T>, "CreateInstance needs a ScriptableObject");
    auto asset = std::make_shared<T>();
    Register(asset);
    static_cast<ScriptableObject&>(*asset).Awake();
    return asset;
  }

  // Every living asset of type T, in the order made.
  template <typename T>
  static std::vector<T*> FindAll() {
    std::vector<T*> out;
    for (ScriptableObject* asset : Living())
      if (auto* t = dynamic_cast<T*>(asset)) out.push_back(t);
    return out;
  }

 protected:
  // Runs once the new asset is known to FindAll, before its fields are loaded.
  virtual void Awake() {}

 private:
  static void Register(const std::shared_ptr<ScriptableObject>& asset);
  // Drops the assets that are destroyed or no longer held, and answers the rest.
  static std::vector<ScriptableObject*> Living();
};

// Every loaded object of type T: the components of the loaded scenes, inactive ones included, then the data
// assets.
template <typename T>
std::vector<T*> FindObjectsOfTypeAll() {
  std::vector<T*> out;
  if constexpr (std::is_base_of_v<Component, T>) out = Object::FindObjectsOfType<T>(true);
  if constexpr (std::is_base_of_v<ScriptableObject, T>) out = ScriptableObject::FindAll<T>();
  return out;
}

}  // namespace platform
