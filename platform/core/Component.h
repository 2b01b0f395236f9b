#pragma once
// A component on a GameObject, with the engine's lifecycle hooks as virtuals that subclasses override.
//
// Lifecycle, in order (driven by the object model and Runtime::Step):
//   Awake       once, inside AddComponent / Instantiate / the scene build, when the object is active in the
//               hierarchy; otherwise when it first becomes active. Runs even if the component is disabled.
//   OnEnable    after Awake, and whenever the component becomes enabled and its object active.
//   Start       once, in the Update phase of the first frame in which the component is enabled and active,
//               before its first Update. Components enabled during a frame start in the next one.
//   Update      every frame (Update phase), LateUpdate every frame (LateUpdate phase), OnGUI every frame
//               (Render phase), while enabled and active.
//   OnDisable   when it stops being enabled and active (also before destruction).
//   OnDestroy   when destroyed, only if it was awoken.
//   OnApplicationQuit / Pause / Focus: delivered to every living component.
// The base Update, LateUpdate and OnGUI do nothing and tell the frame loop that the class has none, so a
// component pays per frame only for the hooks it overrides: never call them from an override.
// Hooks may change the scene freely (create, destroy, activate, reparent): dispatch runs over snapshots.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

// The engine kinds a component is of, fixed by its class's constructor: the draw list, the ray cast and the
// canvas lookups tell canvases, graphics and renderers apart by these bits, not by a dynamic_cast per
// component and frame. A subclass inherits its base's bits.
namespace component_kind {
inline constexpr unsigned kCanvas = 1u << 0;
inline constexpr unsigned kCanvasGroup = 1u << 1;
inline constexpr unsigned kRectMask = 1u << 2;
inline constexpr unsigned kGraphic = 1u << 3;
inline constexpr unsigned kText = 1u << 4;
inline constexpr unsigned kImage = 1u << 5;
inline constexpr unsigned kMeshRenderer = 1u << 6;
inline constexpr unsigned kSpriteRenderer = 1u << 7;
inline constexpr unsigned kParticleRenderer = 1u << 8;
inline constexpr unsigned kRectTransform = 1u << 9;
}  // namespace component_kind

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  // Kept from the first call on: an object keeps its transform, and a component its object.
  Transform* transform() const { return transform_ != nullptr ? transform_ : FindTransform(); }

  // A component's name is its object's name.
  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awoken and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return enabledState_; }
  // Its destruction has begun: the disable and destroy hooks it receives now are its last.
  bool isBeingDestroyed() const { return destroying_; }
  // Its component_kind bits.
  unsigned kinds() const { return kinds_; }
  bool IsKind(unsigned kind) const { return (kinds_ & kind) != 0; }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Runs the routine's first step now and the rest in the Routines phase of later frames. Refused (logged,
  // empty handle) when the object is inactive. The routine stops silently when this component is destroyed
  // or its object deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnGUI();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  // A renderer on this object came into or went out of every camera's view (the drawn frame decides).
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  // For the engine's own classes, in their constructors.
  void AddKind(unsigned kind) { kinds_ |= kind; }

 private:
  friend class detail::Lifecycle;
  friend class GameObject;
  friend class Renderer;

  Transform* FindTransform() const;
  static void CheckLayout();

  // What every walk over components asks first (the enabled state, the object, the kinds) ends the first
  // line, beside the instance id; the transform and what only the frame loop's list changes read begin the
  // second, which a subclass's first fields complete.
  bool enabled_ = true;
  bool enabledState_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;
  GameObject* owner_ = nullptr;
  unsigned kinds_ = 0;
  bool awoken_ = false;
  mutable Transform* transform_ = nullptr;  // the owner's, once asked for
  bool started_ = false;
  unsigned char defaultHooks_ = 0;   // bits of the per-frame hooks the class does not override
  int routineCount_ = 0;
  int slots_[4] = {-1, -1, -1, -1};  // positions in the frame loop's start/update/late-update/GUI lists
};

}  // namespace platform

#include "platform/core/GameObject.h"
