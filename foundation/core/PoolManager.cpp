/*
 * Implements the typeless half of the pools: Take hands out a stored copy or makes one, and Give
 * stores a copy or destroys it. The constructor fills the pool through the same MakeCopy and Give,
 * so initial copies are handled like returned ones, including the AddingToPool call. Stored copies
 * are weakly tracked: one destroyed elsewhere leaves an empty reference, which the methods skip or
 * drop.
 */
#include "foundation/core/PoolManager.h"

#include <algorithm>

#include "foundation/core/Logger.h"

namespace Engine {

PoolBase::PoolBase(std::type_index type, std::string_view typeName, int defaultSize, int limit,
                   platform::Template tmpl, Finder find)
    : type_(type), typeName_(typeName), find_(find), _limit(limit), _template(std::move(tmpl)) {
  platform::GameObject* container = platform::GameObject::Create("Pool [" + typeName_ + "]");
  container->SetActive(false);
  _layer = container->transform();
  if (_template.name().empty()) return;  // nothing to copy yet
  // The limit caps the initial fill: a default of 10 with a limit of 4 makes 4 copies.
  const int initial = std::min(defaultSize, limit);
  for (int i = 0; i < initial; ++i) {
    platform::Component* copy = MakeCopy();
    if (copy == nullptr) break;  // logged; the next copies would fail alike
    Give(copy);
  }
}

// Empty references are left out, so the result can be below _objects.size().
int PoolBase::Count() const {
  return static_cast<int>(
      std::count_if(_objects.begin(), _objects.end(), [](const auto& o) { return bool(o); }));
}

void PoolBase::AdoptTemplate(const platform::Template& candidate) {
  if (_template.name().empty()) _template = candidate;
}

platform::Component* PoolBase::Take() {
  // A pooled copy can be destroyed behind the pool's back (with a parent it was given to, say): skip it.
  while (!_objects.empty()) {
    platform::Component* element = _objects.back().get();
    _objects.pop_back();
    if (element == nullptr) continue;
    element->gameObject()->SetActive(true);
    return element;
  }
  return MakeCopy();
}

void PoolBase::Give(platform::Component* element) {
  if (element == nullptr) return;
  // Dead references must go before the limit test: with a limit of 40, 40 entries of which 3 are
  // destroyed leave 37, and the element is kept.
  DropDestroyed();
  platform::Transform* container = _layer.get();
  if (static_cast<int>(_objects.size()) >= _limit || container == nullptr) {
    platform::Object::Destroy(element->gameObject());
    return;
  }
  element->gameObject()->SetActive(false);
  element->transform()->SetParent(container);
  if (auto* poolable = dynamic_cast<PoolManager::IPoolable*>(element)) poolable->AddingToPool();
  _objects.emplace_back(element);
}

platform::Component* PoolBase::MakeCopy() {
  if (_template.name().empty()) {
    Logger::LogError("Pool [" + typeName_ + "]: no template to copy");
    return nullptr;
  }
  platform::GameObject* root = platform::Object::Instantiate(_template);
  if (root == nullptr) return nullptr;  // Instantiate has logged why
  // find_ is a plain function pointer because this also runs in the base constructor, where a
  // virtual call could not reach Pool<T>.
  platform::Component* component = find_(root);
  if (component == nullptr) {
    Logger::LogError("Pool [" + typeName_ + "]: the template '" + _template.name() + "' has no " + typeName_);
    platform::Object::Destroy(root);
  }
  return component;
}

void PoolBase::DropDestroyed() {
  std::erase_if(_objects, [](const platform::Ref<platform::Component>& o) { return !o; });
}

}  // namespace Engine

// Expects a type that has no pool yet, as PoolFor checks first; emplace would not replace an
// existing entry. The raw pointer is taken beforehand because the map then owns the pool.
Engine::PoolBase* PoolManager::Store(std::unique_ptr<Engine::PoolBase> pool) {
  Engine::PoolBase* stored = pool.get();
  if (platform::Transform* container = stored->GetPoolContainer()) container->SetParent(transform());
  _pools.emplace(stored->Type(), std::move(pool));
  return stored;
}
