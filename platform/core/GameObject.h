#pragma once
// A scene object: a name, an active flag, a layer (0-31), a tag, one Transform and its components.
//
// Create puts the new object at the top level of the active scene. Lookups go in the engine's order: the
// object's components in the order added (the transform first), then the children depth first.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace platform {

enum class HideFlags : uint8_t {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSave = 52,
  HideAndDontSave = 61
};

class GameObject final : public Object {
 public:
  // An object's components, in the object blocks with the objects themselves (a scene of many objects
  // made or dropped at once would otherwise pay the general heap for each list).
  using ComponentList =
      std::vector<std::shared_ptr<Component>, detail::ObjectBlockAllocator<std::shared_ptr<Component>>>;

  // TTransform: Transform or a subclass of it, made as the object's transform.
  template <typename TTransform = Transform>
  static GameObject* Create(std::string name = "New Game Object") {
    static_assert(std::is_base_of_v<Transform, TTransform>,
                  "an object's transform must derive from Transform");
    return CreateWith(std::move(name), detail::MakeObject<TTransform>());
  }

  GameObject(std::string name, std::shared_ptr<Transform> transform);
  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void SetName(std::string name) override;
  std::uint64_t nameVersion() const override { return nameVersion_; }

  Transform* transform() const { return transform_; }
  GameObject* gameObject() { return this; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Fires OnEnable / OnDisable (and a first Awake) down the tree as the hierarchy's activity changes.
  void SetActive(bool active);

  int layer() const { return layer_; }
  // Layers outside 0-31 are refused with an error.
  void SetLayer(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  HideFlags hideFlags() const { return hideFlags_; }
  void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }  // kept, but has no effect: there is no editor

  // The scene of the object's root; the persistent scene ("DontDestroyOnLoad") after DontDestroyOnLoad.
  Scene scene() const;

  // Adds a component; its Awake (and OnEnable) run before this returns when the object is active.
  // The result may already be destroyed when Awake destroyed it (check with Ref or destroyed()).
  template <typename T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    static_assert(!std::is_base_of_v<Transform, T>, "the transform is made with the object: use Create<T>()");
    auto component = detail::MakeObject<T>();
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : childObjects())
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o != nullptr; o = o->parentObject()) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (auto* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  int componentCount() const { return static_cast<int>(components_.size()); }
  // The component_kind bits of its components together (kept as components come and go).
  unsigned componentKinds() const { return componentKinds_; }
  // Every component, the transform first, in the order added.
  const ComponentList& components() const { return components_; }
  // The objects of the transform's children, in order; the parent's object or null.
  const std::vector<std::shared_ptr<GameObject>>& childObjects() const;
  GameObject* parentObject() const;

  // Named messages with one argument. Handlers register by name (with the component they belong to, or
  // none); SendMessage runs those of the name in the order registered, skipping handlers whose component
  // is gone. An inactive object receives nothing, and a message without a receiver is no error: the
  // answer says whether some handler ran.
  using MessageHandler = std::function<void(const std::any& argument)>;
  int AddMessageHandler(std::string name, Component* owner, MessageHandler handler);
  void RemoveMessageHandler(int id);
  bool SendMessage(std::string_view name, const std::any& argument = {});

 private:
  struct MessageReceiver {
    int id;
    std::string name;
    bool owned;
    Ref<Component> owner;
    MessageHandler handler;
  };

  friend class detail::Lifecycle;
  friend class Transform;
  static GameObject* CreateWith(std::string name, std::shared_ptr<Transform> transform);
  void Attach(std::shared_ptr<Component> component);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : childObjects()) child->CollectInChildren(out, includeInactive);
  }

  static void CheckLayout();

  // The first line (with the shared count) ends with what a renderer's walk and a tree walk ask first: the
  // layer, the activity, the transform and the name version. The second holds the components; the name,
  // the tag and the message handlers, read on demand, come after. 176 bytes: three lines with the shared
  // count.
  std::uint8_t layer_ = 0;  // 0-31, as SetLayer allows
  bool activeInHierarchy_ = true;
  bool activeSelf_ = true;
  Transform* transform_ = nullptr;
  std::uint64_t nameVersion_ = NextVersion();
  bool dormant_ = false;
  bool destroying_ = false;  // being built by a template or scene builder: no hooks until the build ends
  HideFlags hideFlags_ = HideFlags::None;
  ComponentList components_;
  unsigned componentKinds_ = 0;
  int sceneHandle_ = 0;  // meaningful on roots only
  std::string name_;
  std::string tag_ = "Untagged";
  std::vector<MessageReceiver> messageReceivers_;
};

// Component lookups forward to the object.
template <typename T>
T* Component::GetComponent() const {
  return owner_ != nullptr ? owner_->GetComponent<T>() : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return owner_ != nullptr ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ != nullptr ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_ != nullptr ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_ != nullptr ? owner_->GetComponentInParent<T>(includeInactive) : nullptr;
}

namespace detail {
using ComponentMatch = bool (*)(const Component*);
Component* FindLoadedComponent(bool includeInactive, ComponentMatch match);
void CollectLoadedComponents(bool includeInactive, ComponentMatch match, std::vector<Component*>& out);
}  // namespace detail

template <typename T>
T* Object::FindObjectOfType(bool includeInactive) {
  return dynamic_cast<T*>(detail::FindLoadedComponent(
      includeInactive, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }));
}
template <typename T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<Component*> found;
  detail::CollectLoadedComponents(
      includeInactive, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, found);
  std::vector<T*> out;
  out.reserve(found.size());
  for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
  return out;
}

}  // namespace platform

// Last, so that including any one of the object model's headers gives all three.
#include "platform/core/Transform.h"
