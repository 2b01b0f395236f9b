#pragma once
// Pools of reusable scene objects, one per component type, kept by the scene's PoolManager. Each pool holds
// inactive copies of one template under an inactive container object ("Pool [" + type name + "]") below the
// manager's object; it hands out the most recently returned copy first, makes a new copy from its template
// when it is empty, and destroys what comes back once it holds its limit. Pools live as long as their
// manager (a manager that does not survive scene loads takes its pools and copies with its scene).
//
// Templates are the platform's named templates; a copy's component of type T sits on the copy's root.
// Returning an object of a type that has no pool yet makes that pool without a template (a live object
// cannot be copied here): it starts empty, and the first template given for the type later is adopted.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Template.h"

namespace Engine {

// The typeless part of a pool; Pool<T> adds the component type.
class PoolBase {
 public:
  static constexpr int DefaultInitialPoolSize = 10;
  static constexpr int DefaultMaxPoolSize = 40;

  virtual ~PoolBase() = default;
  PoolBase(const PoolBase&) = delete;
  PoolBase& operator=(const PoolBase&) = delete;

  // The container object's transform (null once it has been destroyed).
  platform::Transform* GetPoolContainer() const { return _layer.get(); }
  std::type_index Type() const { return type_; }
  // The copies waiting in the pool.
  int Count() const;
  int Limit() const { return _limit; }
  const platform::Template& GetTemplate() const { return _template; }
  // Gives a pool made without a template the template to copy; a pool that has one keeps it.
  void AdoptTemplate(const platform::Template& candidate);

 protected:
  using Finder = platform::Component* (*)(platform::GameObject*);

  PoolBase(std::type_index type, std::string_view typeName, int defaultSize, int limit,
           platform::Template tmpl, Finder find);
  platform::Component* Take();
  void Give(platform::Component* element);

 private:
  platform::Component* MakeCopy();
  void DropDestroyed();

  std::type_index type_;
  std::string typeName_;
  Finder find_;
  platform::Ref<platform::Transform> _layer;
  std::vector<platform::Ref<platform::Component>> _objects;
  int _limit;
  platform::Template _template;
};

template <typename T>
class Pool final : public PoolBase {
 public:
  explicit Pool(platform::Template tmpl)
      : Pool(DefaultInitialPoolSize, DefaultMaxPoolSize, std::move(tmpl)) {}
  Pool(int defaultSize, int limit, platform::Template tmpl)
      : PoolBase(typeid(T), FullTypeName<T>(), defaultSize, limit, std::move(tmpl), &Find) {}

  // An active copy: the last one returned, else a new copy of the template (where the copy is made, in the
  // template's own active state); null when the pool is empty and has no usable template. The caller
  // places and parents it.
  T* GetFromPool() { return static_cast<T*>(Take()); }
  // Deactivates the element, moves it under the container and keeps it (telling it AddingToPool when it
  // is a PoolManager::IPoolable); once the pool holds its limit the element is destroyed instead.
  void ReturnToPool(T* element) { Give(element); }

 private:
  static platform::Component* Find(platform::GameObject* root) { return root->GetComponent<T>(); }
};

}  // namespace Engine

class PoolManager : public SingletonBehaviour<PoolManager> {
 public:
  ENGINE_TYPE_NAME(PoolManager)

  // Pooled components that want to hear when they enter their pool.
  class IPoolable {
   public:
    virtual ~IPoolable() = default;
    virtual void AddingToPool() = 0;
  };

  // The pool of T, made from the template on first use (the template is ignored afterwards); null when
  // the scene has no pool manager.
  template <typename T>
  static Engine::Pool<T>* GetPool(const platform::Template& tmpl) {
    PoolManager* manager = Singleton();
    return manager != nullptr ? static_cast<Engine::Pool<T>*>(manager->PoolFor<T>(&tmpl)) : nullptr;
  }
  // An active object of type T from its pool; null when the scene has no pool manager.
  template <typename T>
  static T* GetFromPool(const platform::Template& tmpl) {
    Engine::Pool<T>* pool = GetPool<T>(tmpl);
    return pool != nullptr ? pool->GetFromPool() : nullptr;
  }
  // Gives the element back to the pool of T; without a pool manager the element is left alone.
  template <typename T>
  static void ReturnToPool(T* element) {
    if (element == nullptr) return;
    PoolManager* manager = Singleton();
    if (manager != nullptr)
      static_cast<Engine::Pool<T>*>(manager->PoolFor<T>(nullptr))->ReturnToPool(element);
  }

 private:
  // The pool of T, made on first use (from the template, or without one); a template-less pool adopts the
  // template.
  template <typename T>
  Engine::PoolBase* PoolFor(const platform::Template* tmpl) {
    auto it = _pools.find(typeid(T));
    if (it != _pools.end()) {
      if (tmpl != nullptr) it->second->AdoptTemplate(*tmpl);
      return it->second.get();
    }
    return Store(std::make_unique<Engine::Pool<T>>(tmpl != nullptr ? *tmpl : platform::Template()));
  }
  Engine::PoolBase* Store(std::unique_ptr<Engine::PoolBase> pool);

  std::unordered_map<std::type_index, std::unique_ptr<Engine::PoolBase>> _pools;
};
