#pragma once
// UIUtils: helpers for scene objects and widgets of the reusable library: removing children, localising
// labels, time-outs on their own helper objects, template and scene tests, colours, the main camera's
// visible size, and filtered component searches. Main thread only (they touch scene objects).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "foundation/core/TypeName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"

namespace platform {
class SpriteRenderer;
class Text;
}  // namespace platform

namespace Engine {

class UIUtils {
 public:
  UIUtils() = delete;

  // Hosts the routine of one time-out; its object lives until the time-out fires, and destroying the
  // object earlier cancels the time-out silently.
  class TimeoutObject : public platform::Component, public TypedObject {
   public:
    ENGINE_TYPE_NAME(TimeoutObject)
  };

  // Removes every child of t. While playing each child is detached at once and destroyed at the end of the
  // frame; otherwise it is destroyed immediately.
  static void DestroyChildren(platform::Transform* t);
  // True when the object belongs to no named scene (a template, not an object of a loaded scene).
  static bool IsTemplate(const platform::GameObject* object);
  // True when the object is active in the hierarchy, or else belongs to a named scene.
  static bool IsObjectOnScene(const platform::GameObject* object);

  // Shows the translation of key on the text label of t (or of its first active descendant with one), and
  // keeps it translated through a label localiser on the label's object. Nothing without a label.
  static void Localize(platform::Transform* t, const std::string& key);
  // The same for a given label; a null label is logged.
  static void Localize(platform::Text* label, const std::string& key);

  // Calls back after the delay (milliseconds) from a helper object named "TimeoutCallback" + delay + name.
  // Game time (paused at time scale 0, always a later frame) unless ignoreTimeScale, which polls the real
  // time from this very call on (a delay of 0 calls back before returning). With keep the helper survives
  // scene loads; otherwise a scene load cancels the time-out.
  static void SetTimeout(std::function<void()> callback, int32_t milliseconds, std::string_view name,
                         bool ignoreTimeScale, bool keep);
  // The routine behind SetTimeout: waits, destroys the helper object when it still exists, then calls back.
  static platform::Routine TimeoutRoutine(float seconds, std::function<void()> callback, bool ignoreTimeScale,
                                          platform::Ref<platform::GameObject> helper);
  // Each frame from the first on, reports the completed fraction of a wall-clock timer of the seconds to
  // progress; in the frame the timer has ended, after that last report, calls back and ends.
  static platform::Routine TimeoutRoutineWithProgress(float seconds, std::function<void(float)> progress,
                                                      std::function<void()> callback);

  static bool IsIPhonePlayer();
  // The colour with its alpha replaced by the integer (so only 0 and 1 mean anything).
  static platform::Color SetColorAlpha(const platform::Color& color, int32_t alpha);
  // Animates the renderer's colour to the target over the seconds (game time); a later animation of the
  // same object replaces this one.
  static void AnimateColorTo(platform::SpriteRenderer* renderer, const platform::Color& target,
                             float seconds);
  // The main orthographic camera's visible height and width in world units (0, logged, without a main
  // camera).
  static float GetCameraHeight();
  static float GetCameraWidth();

  // The components of type T in t's subtree (t included; inactive objects only with includeInactive), in
  // the platform's order, kept when all the given conditions hold: skipThis, not on t; strict, exactly of
  // type T (no subtype); onlyThis, on t; onlyChildren, on a direct child of t.
  template <typename T>
  static std::vector<T*> GetComponentsInChildren(platform::Transform* t, bool includeInactive = false,
                                                 bool skipThis = false, bool strict = false,
                                                 bool onlyThis = false, bool onlyChildren = false);
  // The components of type T on t and its ancestors (inactive objects only with includeInactive), nearest
  // first; skipThis drops those on t.
  template <typename T>
  static std::vector<T*> GetComponentsInParent(platform::Transform* t, bool includeInactive = false,
                                               bool skipThis = false);
  template <typename T>
  static T* GetComponent(platform::Transform* t, bool includeInactive = false, bool strict = false) {
    return First(GetComponentsInChildren<T>(t, includeInactive, false, strict, true, false));
  }
  template <typename T>
  static T* GetComponentInChildren(platform::Transform* t, bool includeInactive = false,
                                   bool skipThis = false, bool strict = false, bool onlyChildren = false) {
    return First(GetComponentsInChildren<T>(t, includeInactive, skipThis, strict, false, onlyChildren));
  }
  template <typename T>
  static T* GetComponentInParent(platform::Transform* t, bool includeInactive = false,
                                 bool skipThis = false) {
    return First(GetComponentsInParent<T>(t, includeInactive, skipThis));
  }

 private:
  template <typename T>
  static T* First(const std::vector<T*>& found) {
    return found.empty() ? nullptr : found.front();
  }
};

template <typename T>
std::vector<T*> UIUtils::GetComponentsInChildren(platform::Transform* t, bool includeInactive, bool skipThis,
                                                 bool strict, bool onlyThis, bool onlyChildren) {
  std::vector<T*> kept;
  if (t == nullptr) return kept;
  for (T* c : t->gameObject()->GetComponentsInChildren<T>(includeInactive)) {
    const platform::Transform* at = c->transform();
    if (skipThis && at == t) continue;
    if (strict && typeid(*c) != typeid(T)) continue;
    if (onlyThis && at != t) continue;
    if (onlyChildren && at->parent() != t) continue;
    kept.push_back(c);
  }
  return kept;
}

template <typename T>
std::vector<T*> UIUtils::GetComponentsInParent(platform::Transform* t, bool includeInactive, bool skipThis) {
  std::vector<T*> found;
  if (t == nullptr) return found;
  for (const platform::GameObject* o = skipThis ? t->gameObject()->parentObject() : t->gameObject();
       o != nullptr; o = o->parentObject()) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (T* c : o->GetComponents<T>()) found.push_back(c);
  }
  return found;
}

}  // namespace Engine
