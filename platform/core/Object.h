#pragma once
// The root of the scene object model: a name, an instance id, and the destroyed state that Ref<T> reads.
//
// Ownership: the object model owns every GameObject (scenes own their roots, a Transform owns its children's
// objects) and a GameObject owns its components; everyone else holds Ref<T>. A raw pointer handed out by a
// lookup stays valid until the end of the frame even if its target is destroyed meanwhile (destroyed objects
// are kept until then), so a hook may always finish what it was doing.
//
// Destroy is deferred: the target keeps answering (Ref non-null, lookups find it) until the end of the
// current frame, as the engine does. DestroyImmediate destroys at once. Either way a Ref reads null
// afterwards.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Version.h"

namespace platform {

class GameObject;
class Component;
class Transform;
class Template;
struct Vector3;
struct Quaternion;

namespace detail {
class Lifecycle;

// The memory of the scene objects and their components (each together with its shared owner's count, as
// make_shared puts them). A scene makes and drops them by the hundred thousand, and the general heap's
// bookkeeping of so many small blocks freed at once (merging each with its neighbours) cost more than the
// objects' own teardown. So each block size has its own list of free blocks, per thread and without locks,
// that the next object of that size takes first; the pages those lists carve from are kept for the
// process's life. A tree made at once lies together in them. Under the address sanitizer the blocks come
// from the ordinary heap, so every use after free is still caught.
void* AllocateObjectBlock(std::size_t bytes);
void FreeObjectBlock(void* block, std::size_t bytes) noexcept;

template <typename T>
struct ObjectBlockAllocator {
  using value_type = T;
  ObjectBlockAllocator() = default;
  template <typename U>
  ObjectBlockAllocator(const ObjectBlockAllocator<U>&) noexcept {}  // NOLINT: rebinding, as allocators do
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateObjectBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeObjectBlock(p, n * sizeof(T)); }
  template <typename U>
  friend bool operator==(const ObjectBlockAllocator&, const ObjectBlockAllocator<U>&) noexcept {
    return true;
  }
};

// What comes before a scene object in its block: the shared owner's count (use and weak counts behind a
// vtable pointer). A block of more than one cache line starts on a line, so the counts and the object's
// first fields share the block's first line, and each later line of an object of a given class holds the
// same fields wherever the object lies.
inline constexpr std::size_t kCacheLine = 64;
inline constexpr std::size_t kSharedCountBytes = 16;
// The line of its block that a scene object's field at this offset lies in (0: with the shared count).
constexpr std::size_t LineOfField(std::size_t offset) { return (kSharedCountBytes + offset) / kCacheLine; }
// The lines a scene object of this size takes in its block.
constexpr std::size_t LinesOfObject(std::size_t bytes) {
  return (kSharedCountBytes + bytes + kCacheLine - 1) / kCacheLine;
}
// Where the shared count of a scene object made by MakeObject lies, for asking for it ahead (a handle's read
// and the object's release read it first); never read through.
inline const char* SharedCountOf(const void* object) {
  return static_cast<const char*>(object) - kSharedCountBytes;
}

// A new scene object or component in those blocks.
template <typename T, typename... Args>
std::shared_ptr<T> MakeObject(Args&&... args) {
  static_assert(alignof(T) <= alignof(std::max_align_t), "object blocks are aligned as the heap's are");
  return std::allocate_shared<T>(ObjectBlockAllocator<T>{}, std::forward<Args>(args)...);
}
}  // namespace detail

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A game object keeps its own name and a component answers its object's; any other object's name is
  // kept aside, off the lines a frame reads.
  virtual const std::string& name() const;
  virtual void SetName(std::string name);
  // Changes with every SetName that changes this object's name, so a reader that copied the name compares a
  // number to know it is still the same (a component's name is its object's: ask the object).
  virtual std::uint64_t nameVersion() const;
  // Unique among all objects of the process; never reused.
  int GetInstanceID() const { return instanceId_; }
  // True once the object has really been destroyed (not merely queued for the end of the frame).
  bool destroyed() const { return destroyed_; }

  // Destroys the object (a GameObject with its children, or one component) at the end of the frame.
  static void Destroy(Object* object);
  static void DestroyImmediate(Object* object);
  // Keeps a root object (and its children) alive across scene loads.
  static void DontDestroyOnLoad(Object* object);

  // The first / every component of type T on an active object of the loaded scenes (persistent ones
  // included), in scene order, each object before its children.
  template <typename T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <typename T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  // Builds a fresh copy of the template; the creation hooks of its components run before this returns.
  // With a parent the copy keeps its local placement under it; with a position and rotation it is placed
  // there.
  static GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
  static GameObject* Instantiate(const Template& original, const Vector3& position,
                                 const Quaternion& rotation, Transform* parent = nullptr);

 protected:
  // For the object model: marks the object destroyed.
  void MarkDestroyed() { destroyed_ = true; }

 private:
  friend class detail::Lifecycle;
  static void CheckLayout();

  // 29 bytes of data with the vtable pointer and the shared-from-this handle: together with the shared
  // count in front they leave the first line's last 19 bytes to the subclass, whose first fields take the
  // tail of these (a class with virtuals lends its padding). A handle's read (the use count and
  // destroyed_) and a renderer's compare (the instance id) stay on that line.
  int instanceId_;
  bool destroyed_ : 1 = false;
  bool destroyQueued_ : 1 = false;
  bool namedAside_ : 1 = false;  // a name is kept aside for this object
};

// A handle to a scene object that reads as null once its target is destroyed (also when it was never set).
// Compares by target identity; two handles of destroyed targets are both null and compare equal.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle converts implicitly, as a null reference does
  Ref(T* target) {        // NOLINT: so lookups can be stored directly
    if (target != nullptr) {
      weak_ = std::static_pointer_cast<T>(std::static_pointer_cast<Object>(target->shared_from_this()));
      raw_ = target;
    }
  }
  Ref(const std::shared_ptr<T>& target) : weak_(target), raw_(target.get()) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT: a derived handle converts to a base one

  T* get() const {
    if (raw_ == nullptr || weak_.expired() || static_cast<const Object*>(raw_)->destroyed()) return nullptr;
    return raw_;
  }
  // The shared owner, or null when the target is gone.
  std::shared_ptr<T> lock() const { return get() != nullptr ? weak_.lock() : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    weak_.reset();
    raw_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::weak_ptr<T> weak_;
  T* raw_ = nullptr;
};

}  // namespace platform
