#pragma once
// Templates stand in for the editor's prefabs: a registered factory, by name, that builds a fresh object tree
// and returns its root. Object::Instantiate runs the factory; the objects built are dormant while it runs (no
// hooks, so the factory can set fields after AddComponent), and the creation hooks of every new component run
// before Instantiate returns, in build order. The copy's root is named after the built root plus "(Clone)",
// as the engine names copies.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

namespace platform {

class Template {
 public:
  using Factory = std::function<GameObject*()>;

  Template() = default;
  // A handle by name; it is resolved at Instantiate, so templates may be registered later.
  explicit Template(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // True when a factory of this name is registered.
  bool IsValid() const;
  explicit operator bool() const { return IsValid(); }

  static void Register(std::string name, Factory factory);
  static bool Exists(std::string_view name);
  static void ClearRegistry();

 private:
  std::string name_;
};

// The same as Object::Instantiate, with the root's component of type T (null when it has none).
template <typename T>
T* Instantiate(const Template& original, Transform* parent = nullptr) {
  GameObject* object = Object::Instantiate(original, parent);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

namespace detail {
// Builds objects dormant until the outermost scope ends, then wakes them all (Awake, OnEnable).
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};
}  // namespace detail

}  // namespace platform
