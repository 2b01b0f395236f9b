/*
 * Keeps the factories registered by name and runs them to create copies. Both Instantiate
 * overloads open a BuildScope, have Build look up and call the factory, place the root, and close
 * the scope before returning, so the creation hooks see the object already in its place. A missing
 * factory, a null result or a standard exception is logged and comes back as null.
 */
#include "platform/core/Template.h"

#include <exception>
#include <map>

#include "platform/Log.h"
#include "platform/core/Lifecycle.h"

namespace platform {
namespace {

// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, Template::Factory, std::less<>>& Registry() {
  static std::map<std::string, Template::Factory, std::less<>> registry;
  return registry;
}

GameObject* Build(const Template& original) {
  auto it = Registry().find(original.name());
  if (it == Registry().end()) {
    Log::Error("Instantiate: no template is registered under the name '" + original.name() + "'");
    return nullptr;
  }
  Template::Factory factory = it->second;  // a copy: the factory may register templates itself
  try {
    GameObject* root = factory();
    if (root == nullptr) Log::Error("Instantiate: the template '" + original.name() + "' built nothing");
    // The engine names copies after their original.
    if (root != nullptr) root->SetName(root->name() + "(Clone)");
    return root;
  } catch (const std::exception& e) {
    Log::Error("Instantiate: the template '" + original.name() + "' failed: " + e.what());
  }
  return nullptr;
}

}  // namespace

bool Template::IsValid() const {
  return Exists(name_);
}

void Template::Register(std::string name, Factory factory) {
  Registry()[std::move(name)] = std::move(factory);
}

bool Template::Exists(std::string_view name) {
  return Registry().find(name) != Registry().end();
}

void Template::ClearRegistry() {
  Registry().clear();
}

GameObject* Object::Instantiate(const Template& original, Transform* parent) {
  GameObject* root = nullptr;
  {
    detail::BuildScope scope;
    root = Build(original);
    if (root != nullptr && parent != nullptr) root->transform()->SetParent(parent, false);
  }
  return root;
}

GameObject* Object::Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  GameObject* root = nullptr;
  {
    detail::BuildScope scope;
    root = Build(original);
    if (root != nullptr) {
      if (parent != nullptr) root->transform()->SetParent(parent, false);
      // Set after parenting, so the given values are the last ones written to the transform.
      root->transform()->SetPosition(position);
      root->transform()->SetRotation(rotation);
    }
  }
  return root;
}

namespace detail {
BuildScope::BuildScope() {
  Lifecycle::BeginBuild();
}
// Ending the build in a destructor keeps Begin and End paired even when an exception leaves the
// scope.
BuildScope::~BuildScope() {
  Lifecycle::EndBuild();
}
}  // namespace detail

}  // namespace platform
