#pragma once
// The UI event system: the ray cast (which UI raycast targets lie under a screen point) and, once per frame
// in its Update, the pointer dispatch and the selection.
//
// Ray cast. A graphic is hit when it is enabled on an active object, is a raycast target, sits under an
// enabled canvas, is not behind a canvas group that blocks ray casts, and its rectangle covers the point.
// Screen-space canvases are placed by the screen and their scaler (wherever their own transform is); world
// canvases are projected through their camera. Hits come topmost first: overlay canvases over camera ones
// (later cameras over earlier), then by the answering canvas's sorting layer and order, then later in the
// hierarchy over earlier. The answering canvas is the root canvas, or a nested canvas that overrides sorting
// and has an enabled GraphicRaycaster; other nested canvases rank with their parent.
//
// Dispatch. Touches when any finger is down, else the mouse (left, right and middle buttons). Each event
// goes to the nearest object on or above the topmost hit with an enabled handler of its kind; when that
// object lies inside a canvas group that is not interactable, the event goes nowhere. Per pointer and frame: a press (pointer down;
// the selection moves to the nearest selectable, or to nothing); movement (enter/exit, then a begin drag
// once the pointer is more than pixelDragThreshold from the press, then drags); a release (pointer up,
// a click when it ends over the object that took the press and no other object took the drag, end drag).
// The first drag after a begin drag carries the movement since the press, so a drag's deltas add up to the
// pointer's whole movement.

#include <map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"

namespace platform {

class Canvas;
class Graphic;

// Marks a canvas as one that answers ray casts for its own subtree (see above). The blocking mask is kept
// for callers that set it; nothing but UI graphics takes part in UI ray casts here.
class GraphicRaycaster : public Component {
 public:
  int blockingMask = ~0;
};

class EventSystem : public Component {
 public:
  // The first event system enabled and still enabled, or null.
  static EventSystem* current();

  // How far (pixels) a pressed pointer moves before a drag begins.
  int pixelDragThreshold = 10;

  // Every raycast target under the screen position (pixels, bottom-left origin), topmost first.
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;

  // Whether the graphic's rectangle covers the screen position (its activity and flags not checked).
  static bool Covers(const Graphic& graphic, const Vector2& screenPosition);

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the current object (its IDeselectHandler) and selects the new one (its ISelectHandler).
  void SetSelectedGameObject(GameObject* selected);
  // Whether the pointer (-1: the mouse; a finger's index) was over a UI raycast target at the last dispatch.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // The nearest object on or above start with an enabled component implementing THandler outside any
  // non-interactable canvas group, or null.
  template <typename THandler>
  static GameObject* GetEventHandler(GameObject* start);
  // Calls every enabled THandler on the nearest such object; answers that object, or null.
  template <typename THandler, typename Call>
  static GameObject* ExecuteHierarchy(GameObject* start, Call&& call);
  // Calls every enabled THandler on the object itself; answers whether there was one.
  template <typename THandler, typename Call>
  static bool Execute(GameObject* target, Call&& call);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct PointerState {
    bool down = false;
    bool up = false;
    bool held = false;
  };
  void ProcessPointer(int pointerId, PointerEventData::InputButton button, const Vector2& position,
                      PointerState state, const Vector2& scroll, bool hovers, const RaycastResult& top);
  void ProcessPress(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void ProcessRelease(PointerEventData& data);
  void MoveHover(PointerEventData& data, GameObject* now);
  // The first of RaycastAll (none when nothing is hit), without ranking every hit.
  RaycastResult RaycastTop(const Vector2& screenPosition) const;

  std::map<int, PointerEventData> pointers_;
  Ref<GameObject> selected_;
};

namespace detail {
// Whether the object lies inside no canvas group that forbids interaction.
bool GroupsAllowInteraction(const GameObject* object);
}  // namespace detail

template <typename THandler, typename Call>
bool EventSystem::Execute(GameObject* target, Call&& call) {
  if (target == nullptr) return false;
  bool any = false;
  for (THandler* handler : target->GetComponents<THandler>()) {
    auto* component = dynamic_cast<Component*>(handler);
    if (component == nullptr || !component->isActiveAndEnabled()) continue;
    any = true;
    call(*handler);
  }
  return any;
}

template <typename THandler>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
  for (GameObject* o = start; o != nullptr; o = o->parentObject()) {
    for (THandler* handler : o->GetComponents<THandler>()) {
      auto* component = dynamic_cast<Component*>(handler);
      if (component != nullptr && component->isActiveAndEnabled()) {
        return detail::GroupsAllowInteraction(o) ? o : nullptr;
      }
    }
  }
  return nullptr;
}

template <typename THandler, typename Call>
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, Call&& call) {
  GameObject* target = GetEventHandler<THandler>(start);
  Execute<THandler>(target, call);
  return target;
}

}  // namespace platform
