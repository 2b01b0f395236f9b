/*
 * Builds game objects and hands whatever touches the scene or runs hooks to detail::Lifecycle,
 * keeping only plain field changes here. Parent and children are read through the transform, which
 * holds the tree. Compile-time checks at the end pin the field layout.
 */
#include "platform/core/GameObject.h"

#include <string>

#include "platform/Log.h"
#include "platform/core/Lifecycle.h"

namespace platform {

// The object joins the scene first, since attaching can run Awake, which may already ask for the
// scene. The component list ends up owning the transform; transform_ stays a plain pointer.
GameObject* GameObject::CreateWith(std::string name, std::shared_ptr<Transform> transform) {
  auto object = detail::MakeObject<GameObject>(std::move(name), transform);
  GameObject* raw = detail::Lifecycle::AddObject(std::move(object));
  // The transform is a component like any other, first in the list: it gets its hooks too.
  detail::Lifecycle::Attach(raw, std::move(transform));
  return raw;
}

GameObject::GameObject(std::string name, std::shared_ptr<Transform> transform) {
  SetName(std::move(name));
  transform_ = transform.get();  // attached by CreateWith
}

void GameObject::SetName(std::string name) {
  // An equal name leaves the version alone, so it moves only on a real change.
  if (name == name_) return;
  name_ = std::move(name);
  nameVersion_ = NextVersion();
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  detail::Lifecycle::SetActive(this, active);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("A game object's layer must be between 0 and 31 (got " + std::to_string(layer) + ")");
    return;
  }
  layer_ = layer;
}

// Found by climbing to the root, so the cost grows with depth.
Scene GameObject::scene() const {
  return detail::Lifecycle::SceneOf(this);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
  detail::Lifecycle::Attach(this, std::move(component));
}

const std::vector<std::shared_ptr<GameObject>>& GameObject::childObjects() const {
  return transform_->childObjects();
}

GameObject* GameObject::parentObject() const {
  Transform* parent = transform_->parent();
  return parent != nullptr ? parent->gameObject() : nullptr;
}


#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
void GameObject::CheckLayout() {
  using detail::LineOfField;
  static_assert(offsetof(GameObject, layer_) < sizeof(Object) &&
                    LineOfField(offsetof(GameObject, nameVersion_) + sizeof(std::uint64_t) - 1) == 0,
                "the layer, the activity, the transform and the name version share the first line");
  static_assert(LineOfField(offsetof(GameObject, components_)) == 1 &&
                    LineOfField(offsetof(GameObject, componentKinds_)) == 1,
                "the components and their kinds share the second line");
  static_assert(detail::LinesOfObject(sizeof(GameObject)) == 3, "an object takes three lines");
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace platform
