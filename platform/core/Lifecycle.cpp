#include "platform/core/Lifecycle.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/core/RoutineScheduler.h"

namespace platform::detail {
namespace {

// The frame loop's per-hook lists. Removal leaves a hole (so a pass in progress never shifts), additions go
// to the end (so a pass in progress never sees them); holes are closed after each pass.
enum ListKind { kStartList = 0, kUpdateList = 1, kLateList = 2, kGuiList = 3 };

// A queued destroy; the object's raw pointer, when it is a game object, is only read once its owner is known
// to hold it still.
struct PendingDestroy {
  std::weak_ptr<Object> target;
  GameObject* object;
};

struct World {
  std::vector<std::shared_ptr<GameObject>> roots;  // every scene, in creation order
  std::vector<std::shared_ptr<Object>> graveyard;  // destroyed this frame; freed at its end
  // Every object of the trees destroyed this frame, each tree parents first, each object once: their
  // memory is given back from here, children first, instead of by each tree's owner going down it.
  std::vector<GameObject*> buried;
  std::vector<PendingDestroy> pendingDestroy;
  std::vector<Component*> lists[4];
  int holes[4] = {0, 0, 0, 0};
  std::unordered_map<int, Scene> scenes;  // loaded scenes by handle
  int activeScene = 0;
  int persistentScene = 0;
  int nextSceneHandle = 1;
  int buildDepth = 0;
  std::vector<std::weak_ptr<GameObject>> built;
  // Scratch stacks of the activation refresh and of the destroy.
  std::vector<GameObject*> activationObjects;
  std::vector<Component*> activationComponents;
  std::vector<GameObject*> destroyObjects;
  std::vector<Component*> destroyComponents;
};

// Gives a scratch stack back to the size it had when a pass took its part of it, however the pass ends.
template <typename T>
class ScratchScope {
 public:
  ScratchScope(std::vector<T>& stack, std::size_t size) : stack_(stack), size_(size) {}
  ~ScratchScope() { stack_.resize(size_); }
  ScratchScope(const ScratchScope&) = delete;
  ScratchScope& operator=(const ScratchScope&) = delete;

 private:
  std::vector<T>& stack_;
  std::size_t size_;
};

World& W() {
  static World world;
  return world;
}

void EnsureScenes() {
  World& w = W();
  if (w.activeScene != 0) return;
  Scene persistent{w.nextSceneHandle++, "DontDestroyOnLoad", "", -1};
  Scene untitled{w.nextSceneHandle++, "", "", -1};
  w.persistentScene = persistent.handle;
  w.activeScene = untitled.handle;
  w.scenes[persistent.handle] = persistent;
  w.scenes[untitled.handle] = untitled;
}

void ListAdd(ListKind kind, Component* c, int& slot) {
  if (slot >= 0) return;
  auto& list = W().lists[kind];
  slot = static_cast<int>(list.size());
  list.push_back(c);
}

void ListRemove(ListKind kind, int& slot) {
  if (slot < 0) return;
  W().lists[kind][static_cast<size_t>(slot)] = nullptr;
  ++W().holes[kind];
  slot = -1;
}

template <typename SlotOf>
void ListCompact(ListKind kind, SlotOf slotOf) {
  World& w = W();
  if (w.holes[kind] == 0) return;
  auto& list = w.lists[kind];
  size_t out = 0;
  for (Component* c : list) {
    if (c == nullptr) continue;
    slotOf(c) = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
  w.holes[kind] = 0;
}

// Runs one hook; an exception escaping it is logged and the frame goes on, as the engine does.
template <typename F>
void Invoke(const Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Write(LogType::Exception, std::string(hook) + " of '" + c->name() + "' threw: " + e.what());
  } catch (...) {
    Log::Write(LogType::Exception,
               std::string(hook) + " of '" + c->name() + "' threw a non-standard exception");
  }
}

// The components of a large scene lie apart in memory and most are out of the cache when their hook comes:
// asking for one a few places ahead lets its wait overlap the hooks before it. A list changed by a hook
// (a hole, a component added at the end) is read as it is; a prefetch never faults.
void PrefetchAhead(const std::vector<Component*>& list, size_t i, size_t n) {
  constexpr size_t kAhead = 8;
  if (i + kAhead < n && i + kAhead < list.size()) {
    // Its first line holds the hook's table, its second the started flag the walk tests first.
    const Component* c = list[i + kAhead];
    __builtin_prefetch(c);
    if (c != nullptr) __builtin_prefetch(SharedCountOf(c) + kCacheLine);
  }
}

void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  for (const auto& child : object->childObjects()) CollectSubtree(child.get(), out);
}

std::vector<std::shared_ptr<Component>> SnapshotAll() {
  std::vector<std::shared_ptr<Component>> out;
  std::vector<GameObject*> objects;
  for (const auto& root : W().roots) CollectSubtree(root.get(), objects);
  for (GameObject* o : objects) out.insert(out.end(), o->components().begin(), o->components().end());
  return out;
}

// A frame's queued destroys are mostly of trees out of the cache: the shared count of each (which the
// lock reads) and the top of its tree are asked for a few destroys ahead, in two steps, the second reading
// what the first brought, and only of an object its owners still hold.
void PrefetchPending(const std::vector<PendingDestroy>& pending, std::size_t i) {
  constexpr std::size_t kAhead = 4;
  if (i + 2 * kAhead < pending.size()) {
    if (const GameObject* far = pending[i + 2 * kAhead].object) {
      __builtin_prefetch(SharedCountOf(far));
      __builtin_prefetch(far);
      __builtin_prefetch(reinterpret_cast<const char*>(far) + 64);
    }
  }
  if (i + kAhead < pending.size()) {
    const PendingDestroy& near = pending[i + kAhead];
    if (near.object != nullptr && !near.target.expired()) Lifecycle::PrefetchTop(near.object);
  }
}

}  // namespace

void Lifecycle::PrefetchTop(const GameObject* object) {
  __builtin_prefetch(object->transform_);
  __builtin_prefetch(&object->transform_->children_);
  __builtin_prefetch(object->components_.data());
}

// The trees of a frame's destroys lie out of the cache by its end, and letting each go from its root walks
// it down one pointer at a time, every count and destructor waiting on the one before. The buried list has
// them flat, parents first: taken from its end, each object lets go of its children, which it comes after
// and whose own children are already gone, so every object goes alone, just after its turn. Each object's
// parts are asked for a few turns ahead, in three steps, as each step needs what the one before brought:
// the object, then its transform and components list, then its children list and its components.
void Lifecycle::ReleaseBuried(std::vector<GameObject*>& buried) {
  constexpr std::size_t kAhead = 8;
  const std::size_t n = buried.size();
  auto object = [&buried](std::size_t i) { return buried[i]; };
  for (std::size_t i = n; i-- > 0;) {
    if (i >= 3 * kAhead) {
      GameObject* far = object(i - 3 * kAhead);
      __builtin_prefetch(SharedCountOf(far));
      __builtin_prefetch(far);
      __builtin_prefetch(reinterpret_cast<const char*>(far) + 64);
      __builtin_prefetch(reinterpret_cast<const char*>(far) + 128);
    }
    if (i >= 2 * kAhead) {
      GameObject* mid = object(i - 2 * kAhead);
      __builtin_prefetch(SharedCountOf(mid->transform_));
      __builtin_prefetch(mid->transform_);
      __builtin_prefetch(&mid->transform_->children_);
      __builtin_prefetch(mid->components_.data());
    }
    if (i >= kAhead) {
      GameObject* near = object(i - kAhead);
      __builtin_prefetch(near->transform_->children_.data());
      for (const auto& c : near->components_) {
        __builtin_prefetch(SharedCountOf(c.get()));
        __builtin_prefetch(c.get());
      }
    }
    GameObject* o = object(i);
    // Its children's own children are gone by now: each goes without walking further.
    auto& children = o->transform_->children_;
    children.clear();
    o->transform_->childGaps_ = 0;
  }
}

// What is left: the trees' roots, now alone, and components destroyed alone.
void Lifecycle::ReleaseGraveyard(std::vector<std::shared_ptr<Object>>& graveyard) {
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < graveyard.size(); ++i) {
    if (i + kAhead < graveyard.size()) {
      const Object* next = graveyard[i + kAhead].get();
      __builtin_prefetch(SharedCountOf(next));
      __builtin_prefetch(next);
    }
    graveyard[i].reset();
  }
}

// A tree walk waits on memory: each object, its transform and its component list lie apart, and in a large
// scene most are out of the cache. Asking for every child's parts before the walk goes down the first lets
// those waits overlap: first the objects themselves, all together, then what they point to.
void Lifecycle::PrefetchObjects(const std::vector<std::shared_ptr<GameObject>>& objects) {
  for (const auto& object : objects) __builtin_prefetch(object.get());
  for (const auto& object : objects) {
    __builtin_prefetch(object->transform_);
    __builtin_prefetch(&object->transform_->children_);
    __builtin_prefetch(object->components_.data());
  }
}

// The slots of Component are private; Lifecycle is its friend, so the list helpers take them from here.
#define SLOT(c, kind) ((c)->slots_[kind])

GameObject* Lifecycle::AddObject(std::shared_ptr<GameObject> object) {
  EnsureScenes();
  World& w = W();
  GameObject* raw = object.get();
  raw->sceneHandle_ = w.activeScene;
  if (w.buildDepth > 0) {
    raw->dormant_ = true;
    w.built.push_back(object);
  }
  w.roots.push_back(std::move(object));
  return raw;
}

void Lifecycle::Attach(GameObject* object, std::shared_ptr<Component> component) {
  if (object->destroyed() || IsDestroying(object)) {
    Log::Error("AddComponent refused: the object '" + object->name() + "' is destroyed");
    // The caller holds the raw pointer: keep it valid, and reading as destroyed, until the frame ends.
    component->MarkDestroyed();
    W().graveyard.push_back(std::move(component));
    return;
  }
  Component* raw = component.get();
  raw->owner_ = object;
  object->components_.push_back(std::move(component));
  object->componentKinds_ |= raw->kinds_;
  MarkTreeChanged(object->transform());
  if (raw->kinds_ & component_kind::kCanvas) object->transform()->ForgetNearestCanvas();
  Sync(raw);
}

void Lifecycle::Sync(Component* c) {
  GameObject* o = c->owner_;
  if (o == nullptr || o->dormant_ || c->destroyed()) return;
  if (o->activeInHierarchy_ && !c->awoken_ && !c->destroying_) {
    c->awoken_ = true;
    Invoke(c, "Awake", [c] { c->Awake(); });
  }
  // Re-read: Awake may have changed anything.
  bool desired = c->awoken_ && !c->destroying_ && !c->destroyed() && c->enabled_ &&
                 c->owner_->activeInHierarchy_ && !c->owner_->dormant_;
  if (desired && !c->enabledState_) {
    c->enabledState_ = true;
    if (!c->started_) ListAdd(kStartList, c, SLOT(c, kStartList));
    if (!(c->defaultHooks_ & kDefaultUpdate)) ListAdd(kUpdateList, c, SLOT(c, kUpdateList));
    if (!(c->defaultHooks_ & kDefaultLateUpdate)) ListAdd(kLateList, c, SLOT(c, kLateList));
    if (!(c->defaultHooks_ & kDefaultGUI)) ListAdd(kGuiList, c, SLOT(c, kGuiList));
    Invoke(c, "OnEnable", [c] { c->OnEnable(); });
  } else if (!desired && c->enabledState_) {
    c->enabledState_ = false;
    for (int k = 0; k < 4; ++k) ListRemove(static_cast<ListKind>(k), SLOT(c, k));
    Invoke(c, "OnDisable", [c] { c->OnDisable(); });
  }
}

void Lifecycle::SetEnabled(Component* c, bool enabled) {
  if (c->enabled_ == enabled) return;
  c->enabled_ = enabled;
  Sync(c);
}

void Lifecycle::SetActive(GameObject* object, bool active) {
  if (object->destroyed() || object->activeSelf_ == active) return;
  object->activeSelf_ = active;
  RefreshActivation(object);
}

void Lifecycle::CollectActivationChanges(GameObject* o, std::vector<GameObject*>& changed) {
  GameObject* parent = o->parentObject();
  CollectActivationChanges(o, parent == nullptr || parent->activeInHierarchy_, changed);
}

void Lifecycle::CollectActivationChanges(GameObject* o, bool parentActive, std::vector<GameObject*>& changed) {
  const bool now = o->activeSelf_ && parentActive;
  // Each object's flag follows its parent's, so where it stays, nothing below it changes either.
  if (now == o->activeInHierarchy_) return;
  o->activeInHierarchy_ = now;
  changed.push_back(o);
  // The hooks' pass reads every component of a changed object: ask for them all together.
  for (const auto& c : o->components_) __builtin_prefetch(c.get());
  // The children's parent is this object, whose flag is now set.
  const auto& children = o->childObjects();
  PrefetchObjects(children);
  for (const auto& child : children) CollectActivationChanges(child.get(), now, changed);
}

void Lifecycle::RefreshActivation(GameObject* object) {
  // Every flag is set before the first hook runs. The lists are stacks shared by every refresh: a refresh
  // started by a hook works above its caller's part and gives the room back, so a refresh allocates nothing
  // once they have grown. They hold plain pointers: an object or component destroyed by a hook meanwhile
  // stays in the graveyard until the frame's end, and reads as destroyed.
  MarkTreeChanged(object->transform());
  World& w = W();
  auto& changed = w.activationObjects;
  auto& components = w.activationComponents;
  const std::size_t objectsFrom = changed.size();
  ScratchScope keepObjects(changed, objectsFrom);
  CollectActivationChanges(object, changed);
  const std::size_t objectsTo = changed.size();
  for (std::size_t i = objectsFrom; i < objectsTo; ++i) {
    GameObject* o = changed[i];
    if (o->destroyed()) continue;
    const std::size_t from = components.size();
    ScratchScope keepComponents(components, from);
    for (const auto& c : o->components_) components.push_back(c.get());
    const std::size_t to = components.size();
    for (std::size_t j = from; j < to; ++j) {
      Component* c = components[j];
      if (!o->activeInHierarchy_ && c->routineCount_ > 0) StopRoutinesOf(c);
      if (c->owner_ == o) Sync(c);
    }
  }
}

void Lifecycle::Reparent(Transform* child, Transform* parent) {
  World& w = W();
  GameObject* childObject = child->owner_;
  std::shared_ptr<GameObject> owned = std::static_pointer_cast<GameObject>(childObject->shared_from_this());
  int scene = SceneOf(childObject).handle;
  if (child->parent_ != nullptr) {
    child->parent_->RemoveChild(child);
  } else {
    // Looked for from the end: an object is made at the top level and most often placed under its parent
    // right away, so it is the last root, and a scene of many roots pays nothing for it.
    auto it = std::find(w.roots.rbegin(), w.roots.rend(), owned);
    if (it != w.roots.rend()) w.roots.erase(std::next(it).base());
  }
  child->parent_ = parent;
  if (parent != nullptr) {
    parent->AddChild(std::move(owned));
  } else {
    childObject->sceneHandle_ = scene;
    w.roots.push_back(std::move(owned));
  }
  child->MarkWorldDirty();
  child->ForgetNearestCanvas();
  RefreshActivation(childObject);
}

void Lifecycle::SetSiblingIndex(Transform* child, int index) {
  World& w = W();
  std::shared_ptr<GameObject> owned = std::static_pointer_cast<GameObject>(child->owner_->shared_from_this());
  if (child->parent_ != nullptr) child->parent_->CloseChildGaps();
  auto& list = child->parent_ != nullptr ? child->parent_->children_ : w.roots;
  auto it = std::find(list.begin(), list.end(), owned);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(owned));
  MarkTreeChanged(child->parent_);
  if (child->parent_ != nullptr) child->parent_->RenumberChildren();
}

bool Lifecycle::IsDestroying(const GameObject* object) {
  return object->destroying_;
}

void Lifecycle::Destroy(Object* object) {
  if (object == nullptr || object->destroyed() || object->destroyQueued_) return;
  if (dynamic_cast<Transform*>(object) != nullptr) {
    Log::Error("Destroying the transform component is not permitted; destroy the game object instead");
    return;
  }
  object->destroyQueued_ = true;
  W().pendingDestroy.push_back({object->weak_from_this(), dynamic_cast<GameObject*>(object)});
}

void Lifecycle::DestroyImmediate(Object* object) {
  if (object == nullptr || object->destroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c) != nullptr) {
      Log::Error("Destroying the transform component is not permitted; destroy the game object instead");
      return;
    }
    DestroyComponentNow(c);
  } else {
    object->MarkDestroyed();
  }
}

void Lifecycle::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  std::shared_ptr<Component> keep = std::static_pointer_cast<Component>(c->shared_from_this());
  if (c->routineCount_ > 0) StopRoutinesOf(c);
  c->destroying_ = true;
  Sync(c);
  if (c->awoken_) Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
  c->MarkDestroyed();
  if (GameObject* o = c->owner_) {
    auto& list = o->components_;
    auto it = std::find(list.begin(), list.end(), keep);
    if (it != list.end()) list.erase(it);
    o->componentKinds_ = 0;
    for (const auto& other : list) o->componentKinds_ |= other->kinds_;
    MarkTreeChanged(o->transform());
    if (c->kinds_ & component_kind::kCanvas) o->transform()->ForgetNearestCanvas();
  }
  W().graveyard.push_back(std::move(keep));
}

void Lifecycle::CollectDestroyed(GameObject* o, std::vector<GameObject*>& out) {
  // Marked as it is listed, before any hook runs: no hook can move an object out of a tree being destroyed
  // (re-parenting refuses it) or free one (the root is kept, and each object by its parent, until the
  // frame's end), so the list holds plain pointers.
  o->destroying_ = true;
  out.push_back(o);
  // The disable pass reads every component next: ask for them all together.
  for (const auto& c : o->components_) __builtin_prefetch(c.get());
  const auto& children = o->childObjects();
  PrefetchObjects(children);
  for (const auto& child : children) CollectDestroyed(child.get(), out);
}

void Lifecycle::DestroyObjectNow(GameObject* object) {
  if (object->destroying_) return;
  World& w = W();
  std::shared_ptr<GameObject> keep = std::static_pointer_cast<GameObject>(object->shared_from_this());
  // The subtree and each object's components are listed on the scratch stacks, as the activation refresh
  // does: a destroy from one of the hooks works above this one's part. The components are plain pointers
  // there: one that a hook destroys meanwhile stays in the graveyard until the frame's end.
  auto& objects = w.destroyObjects;
  auto& components = w.destroyComponents;
  const std::size_t objectsFrom = objects.size();
  ScratchScope keepObjects(objects, objectsFrom);
  CollectDestroyed(object, objects);
  const std::size_t objectsTo = objects.size();
  // Disable everything first (parents first), then destroy (children first), as the engine does.
  for (std::size_t i = objectsFrom; i < objectsTo; ++i) {
    GameObject* o = objects[i];
    const std::size_t from = components.size();
    ScratchScope keepComponents(components, from);
    for (const auto& c : o->components_) components.push_back(c.get());
    const std::size_t to = components.size();
    for (std::size_t j = from; j < to; ++j) {
      Component* c = components[j];
      if (c->routineCount_ > 0) StopRoutinesOf(c);
      c->destroying_ = true;
      // Being destroyed, it can only be switched off.
      if (c->enabledState_) Sync(c);
    }
  }
  for (std::size_t i = objectsTo; i-- > objectsFrom;) {
    const std::size_t from = components.size();
    ScratchScope keepComponents(components, from);
    for (const auto& c : objects[i]->components_) components.push_back(c.get());
    for (std::size_t j = components.size(); j-- > from;) {
      Component* c = components[j];
      if (c->awoken_ && !c->destroyed()) Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  for (std::size_t i = objectsFrom; i < objectsTo; ++i) {
    GameObject* o = objects[i];
    for (const auto& c : o->components_) {
      for (int k = 0; k < 4; ++k) ListRemove(static_cast<ListKind>(k), SLOT(c.get(), k));
      if (c->routineCount_ > 0) StopRoutinesOf(c.get());
      c->MarkDestroyed();
    }
    // An object listed by a walk nested in this one (its parent went from one of its hooks) was marked and
    // buried by that walk.
    if (!o->destroyed()) w.buried.push_back(o);
    o->MarkDestroyed();
  }
  Transform* t = object->transform();
  if (t->parent_ != nullptr) {
    t->parent_->RemoveChild(t);
    t->parent_ = nullptr;
  } else {
    // From the end, as a reset takes the roots last first.
    auto it = std::find(w.roots.rbegin(), w.roots.rend(), keep);
    if (it != w.roots.rend()) w.roots.erase(std::next(it).base());
  }
  w.graveyard.push_back(std::move(keep));
}

void Lifecycle::DontDestroyOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (go == nullptr)
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
  if (go == nullptr || go->destroyed()) return;
  if (go->parentObject() != nullptr) {
    Log::Warning("DontDestroyOnLoad only works for root objects or components on root objects ('" +
                 go->name() + "')");
    return;
  }
  EnsureScenes();
  go->sceneHandle_ = W().persistentScene;
}

void Lifecycle::BeginBuild() {
  ++W().buildDepth;
}

void Lifecycle::EndBuild() {
  World& w = W();
  if (--w.buildDepth > 0) return;
  std::vector<std::weak_ptr<GameObject>> built;
  built.swap(w.built);
  std::vector<std::shared_ptr<GameObject>> objects;
  for (const auto& weak : built) {
    if (auto o = weak.lock(); o && !o->destroyed()) {
      o->dormant_ = false;
      objects.push_back(std::move(o));
    }
  }
  for (const auto& o : objects) {
    if (o->destroyed()) continue;
    std::vector<std::shared_ptr<Component>> components(o->components_.begin(), o->components_.end());
    for (const auto& c : components)
      if (c->owner_ == o.get()) Sync(c.get());
  }
}

Scene Lifecycle::SceneOf(const GameObject* object) {
  EnsureScenes();
  const GameObject* root = object;
  while (GameObject* p = root->parentObject()) root = p;
  if (root->destroyed()) return {};
  auto it = W().scenes.find(root->sceneHandle_);
  return it != W().scenes.end() ? it->second : Scene{};
}

Scene Lifecycle::ActiveScene() {
  EnsureScenes();
  return W().scenes[W().activeScene];
}

Scene Lifecycle::PersistentScene() {
  EnsureScenes();
  return W().scenes[W().persistentScene];
}

void Lifecycle::ReplaceActiveScene(const Scene& scene) {
  EnsureScenes();
  World& w = W();
  std::vector<std::shared_ptr<GameObject>> doomed;
  for (const auto& root : w.roots)
    if (root->sceneHandle_ != w.persistentScene) doomed.push_back(root);
  for (const auto& root : doomed) DestroyObjectNow(root.get());
  w.scenes.erase(w.activeScene);
  Scene next = scene;
  next.handle = w.nextSceneHandle++;
  w.scenes[next.handle] = next;
  w.activeScene = next.handle;
}

const std::vector<std::shared_ptr<GameObject>>& Lifecycle::Roots() {
  return W().roots;
}

void Lifecycle::RunStartAndUpdate() {
  World& w = W();
  {
    auto& list = w.lists[kStartList];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i];
      if (c == nullptr) continue;
      ListRemove(kStartList, SLOT(c, kStartList));
      if (c->started_ || !c->enabledState_) continue;
      c->started_ = true;
      Invoke(c, "Start", [c] { c->Start(); });
    }
    ListCompact(kStartList, [](Component* c) -> int& { return SLOT(c, kStartList); });
  }
  auto& list = w.lists[kUpdateList];
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    PrefetchAhead(list, i, n);
    Component* c = list[i];
    if (c == nullptr || !c->started_) continue;
    Invoke(c, "Update", [c] { c->Update(); });
    if (c->defaultHooks_ & kDefaultUpdate) ListRemove(kUpdateList, SLOT(c, kUpdateList));
  }
  ListCompact(kUpdateList, [](Component* c) -> int& { return SLOT(c, kUpdateList); });
}

void Lifecycle::RunLateUpdate() {
  auto& list = W().lists[kLateList];
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    PrefetchAhead(list, i, n);
    Component* c = list[i];
    if (c == nullptr || !c->started_) continue;
    Invoke(c, "LateUpdate", [c] { c->LateUpdate(); });
    if (c->defaultHooks_ & kDefaultLateUpdate) ListRemove(kLateList, SLOT(c, kLateList));
  }
  ListCompact(kLateList, [](Component* c) -> int& { return SLOT(c, kLateList); });
}

void Lifecycle::RunGUI() {
  auto& list = W().lists[kGuiList];
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->started_) continue;
    Invoke(c, "OnGUI", [c] { c->OnGUI(); });
    if (c->defaultHooks_ & kDefaultGUI) ListRemove(kGuiList, SLOT(c, kGuiList));
  }
  ListCompact(kGuiList, [](Component* c) -> int& { return SLOT(c, kGuiList); });
}

void Lifecycle::RunEndOfFrame() {
  World& w = W();
  // Destroys queued by OnDestroy hooks run in the same pass.
  while (!w.pendingDestroy.empty()) {
    std::vector<PendingDestroy> pending;
    pending.swap(w.pendingDestroy);
    for (std::size_t i = 0; i < pending.size(); ++i) {
      PrefetchPending(pending, i);
      if (auto o = pending[i].target.lock()) {
        o->destroyQueued_ = false;
        DestroyImmediate(o.get());
      }
    }
    pending.clear();
    if (w.pendingDestroy.empty()) w.pendingDestroy.swap(pending);
  }
  // Destructors may not touch the world, but keep them off its vectors anyway. The lists keep their room for
  // the next frame: a large destroy would otherwise grow them anew each time, and their freeing has the heap
  // sort out every small block the trees gave back.
  std::vector<GameObject*> buried;
  buried.swap(w.buried);
  std::vector<std::shared_ptr<Object>> graveyard;
  graveyard.swap(w.graveyard);
  ReleaseBuried(buried);
  ReleaseGraveyard(graveyard);
  buried.clear();
  graveyard.clear();
  if (w.buried.empty()) w.buried.swap(buried);
  if (w.graveyard.empty()) w.graveyard.swap(graveyard);
}

void Lifecycle::BroadcastQuit() {
  for (const auto& c : SnapshotAll())
    if (!c->destroyed()) Invoke(c.get(), "OnApplicationQuit", [&c] { c->OnApplicationQuit(); });
}

void Lifecycle::BroadcastPause(bool paused) {
  for (const auto& c : SnapshotAll())
    if (!c->destroyed())
      Invoke(c.get(), "OnApplicationPause", [&c, paused] { c->OnApplicationPause(paused); });
}

void Lifecycle::BroadcastFocus(bool focused) {
  for (const auto& c : SnapshotAll())
    if (!c->destroyed())
      Invoke(c.get(), "OnApplicationFocus", [&c, focused] { c->OnApplicationFocus(focused); });
}

void Lifecycle::Reset() {
  World& w = W();
  w.buildDepth = 0;
  w.built.clear();
  // Objects destroyed by others' OnDestroy leave the roots list; take a fresh look each time round.
  while (!w.roots.empty()) DestroyObjectNow(w.roots.back().get());
  RunEndOfFrame();
  ResetRoutines();
  for (int k = 0; k < 4; ++k) {
    w.lists[k].clear();
    w.holes[k] = 0;
  }
  w.pendingDestroy.clear();
  w.graveyard.clear();
  w.scenes.clear();
  w.activeScene = 0;
  w.persistentScene = 0;
  EnsureScenes();
}

#undef SLOT

// Lookups over the loaded scenes.
namespace {
Component* FindIn(GameObject* o, bool includeInactive, ComponentMatch match) {
  if (!includeInactive && !o->activeInHierarchy()) return nullptr;
  for (const auto& c : o->components())
    if (match(c.get())) return c.get();
  for (const auto& child : o->childObjects())
    if (Component* c = FindIn(child.get(), includeInactive, match)) return c;
  return nullptr;
}
void CollectIn(GameObject* o, bool includeInactive, ComponentMatch match, std::vector<Component*>& out) {
  if (!includeInactive && !o->activeInHierarchy()) return;
  for (const auto& c : o->components())
    if (match(c.get())) out.push_back(c.get());
  for (const auto& child : o->childObjects()) CollectIn(child.get(), includeInactive, match, out);
}
}  // namespace

Component* FindLoadedComponent(bool includeInactive, ComponentMatch match) {
  for (const auto& root : W().roots)
    if (Component* c = FindIn(root.get(), includeInactive, match)) return c;
  return nullptr;
}

void CollectLoadedComponents(bool includeInactive, ComponentMatch match, std::vector<Component*>& out) {
  for (const auto& root : W().roots) CollectIn(root.get(), includeInactive, match, out);
}

}  // namespace platform::detail
