/*
 * Finds the topmost UI graphic under each pointer and turns input state into handler calls. Each
 * frame, Update on the current system takes touches or the mouse, casts with RaycastTop and passes
 * the result to ProcessPointer, which runs hover, press, drag and release in a fixed order. What a
 * later frame needs, such as the pressed object, the drag target and the last position, stays in
 * pointers_ under the pointer's id. The selection is shared by all pointers and moves on a press;
 * the selected object gets its update call after the pointers are handled.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <climits>
#include <optional>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SortingLayer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiGeometry.h"

namespace platform {
namespace {

// Systems stand in the order they were enabled, and the front one is current. The function-local
// static is created on first use, so it does not depend on initialisation order between source
// files.
std::vector<Ref<EventSystem>>& Enabled() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

// A canvas group on the way up that does not block ray casts lets the pointer through the graphic.
bool BlockedByGroup(const GameObject* object) {
  // The nearest groups are asked first. A group's own blocksRaycasts is tested before
  // ignoreParentGroups, so a group can cut off its ancestors' settings but not its own. The kind
  // mask skips objects without a group before their components are walked.
  for (const GameObject* o = object; o != nullptr; o = o->parentObject()) {
    if (!(o->componentKinds() & component_kind::kCanvasGroup)) continue;
    for (const auto& c : o->components()) {
      if (!c->IsKind(component_kind::kCanvasGroup) || !c->isActiveAndEnabled()) continue;
      const auto* group = static_cast<const CanvasGroup*>(c.get());
      if (!group->blocksRaycasts) return true;
      if (group->ignoreParentGroups) return false;
    }
  }
  return false;
}

// Sibling indices from the root down: later in this order is drawn later, over the earlier.
std::vector<int> DrawPath(const Transform* t) {
  // The second child of the first root gives {0, 1}. Vectors compare element by element and a
  // prefix is smaller, so a child ranks over its parent {0}, and a later sibling's subtree over an
  // earlier one's.
  std::vector<int> path;
  for (; t != nullptr; t = t->parent()) path.push_back(t->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// Point in a convex quadrilateral given in order (either winding).
bool InsideQuad(const std::array<Vector2, 4>& q, const Vector2& p) {
  // A quad without area (a graphic scaled to nothing, as a button is while it grows in) covers no point.
  float area = 0.0f;
  // This sums to twice the signed area, which is enough for a test against zero. Without the test,
  // four coinciding corners would make every cross product below zero, and the quad would seem to
  // cover every point.
  for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
  if (std::fabs(area) < 1e-6f) return false;
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vector2& a = q[i];
    const Vector2& b = q[(i + 1) % 4];
    // The sign tells on which side of the edge a to b the point lies. An inside point has the same
    // side for all four edges; zero, a point on an edge's line, sets neither flag, so borders
    // count as covered.
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0.0f) anyPositive = true;
    if (cross < 0.0f) anyNegative = true;
  }
  return !(anyPositive && anyNegative);
}

// The canvas that answers ray casts for graphics under this one.
Canvas* AnsweringCanvas(Canvas* canvas) {
  Canvas* c = canvas;
  // A nested canvas lacking either the override or an enabled raycaster defers to the next canvas
  // up. The climb ends at the root, which answers without needing a raycaster.
  while (!c->isRootCanvas()) {
    if (c->overrideSorting) {
      auto* raycaster = c->GetComponent<GraphicRaycaster>();
      if (raycaster != nullptr && raycaster->isActiveAndEnabled()) return c;
    }
    c = Canvas::InParent(*c->transform()->parent());
  }
  return c;
}

// Overlays are drawn after every camera; camera and world canvases in their camera's pass.
int PassRank(Canvas* canvas, const std::vector<Camera*>& cameras) {
  Camera* camera = canvas->renderCamera();
  // With no render camera the canvas ranks above every camera pass. Otherwise the rank is the
  // camera's place in the draw order, 2 for the third camera, or -1, below all, for a camera not
  // in that order.
  if (camera == nullptr) return INT_MAX;
  auto found = std::find(cameras.begin(), cameras.end(), camera);
  return found == cameras.end() ? -1 : static_cast<int>(found - cameras.begin());
}

// Indexed by the button number that Update passes to Input, so the order must stay left, right,
// middle.
constexpr PointerEventData::InputButton kButtons[] = {
    PointerEventData::InputButton::Left, PointerEventData::InputButton::Right,
    PointerEventData::InputButton::Middle};

// Ancestors of an object, itself first.
std::vector<GameObject*> Chain(GameObject* object) {
  // A null object gives an empty chain, which lets MoveHover treat "over nothing" like any other
  // case.
  std::vector<GameObject*> chain;
  for (GameObject* o = object; o != nullptr; o = o->parentObject()) chain.push_back(o);
  return chain;
}

}  // namespace

namespace detail {

bool GroupsAllowInteraction(const GameObject* object) {
  // One non-interactable group is enough to refuse, unless a nearer group ignores its parents.
  // That nearer group's own interactable flag still counts, because it is tested first.
  for (const GameObject* o = object; o != nullptr; o = o->parentObject()) {
    if (!(o->componentKinds() & component_kind::kCanvasGroup)) continue;
    for (const auto& c : o->components()) {
      if (!c->IsKind(component_kind::kCanvasGroup) || !c->isActiveAndEnabled()) continue;
      const auto* group = static_cast<const CanvasGroup*>(c.get());
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace detail

EventSystem* EventSystem::current() {
  auto& systems = Enabled();
  // Entries whose system is gone are dropped first, so the front entry, if there is one, can be
  // returned directly.
  std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
  return systems.empty() ? nullptr : systems.front().get();
}

void EventSystem::OnEnable() {
  Enabled().push_back(this);
}

void EventSystem::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<EventSystem>& s) { return !s || s.get() == this; });
}

namespace {

// Whether the rectangle, through its projection to the screen, holds the screen position.
bool CoversProjected(const RectTransform& rt, const UiProjection& projection, const Vector2& screenPosition) {
  std::array<Vector3, 4> corners;
  rt.GetLocalCorners(corners);
  std::array<Vector2, 4> screen;
  for (int i = 0; i < 4; ++i) {
    // One corner that cannot be projected rejects the whole rectangle; no part of it is clipped
    // and kept.
    if (!projection.Project(corners[i], screen[i])) return false;  // behind the camera
  }
  return InsideQuad(screen, screenPosition);
}

}  // namespace

bool EventSystem::Covers(const Graphic& graphic, const Vector2& screenPosition) {
  const RectTransform* rt = graphic.rectTransform();
  Canvas* canvas = graphic.canvas();
  if (rt == nullptr || canvas == nullptr) return false;
  UiProjection projection;
  // The whole projection is worked out for this single question. Ray casts go through CoversOn
  // instead, which reuses the part shared under one root canvas.
  if (!UiProjection::For(*rt, *canvas, projection)) return false;
  return CoversProjected(*rt, projection, screenPosition);
}

namespace {

// A graphic under the pointer with its rank: later pass, higher layer, higher order, later in the
// hierarchy is over. The hierarchy path is made only when the rest ties.
struct Hit {
  RaycastResult result;
  int pass;
  // The layer's rank value, looked up from its id. The id itself travels in result.sortingLayer
  // and is not what hits are compared by.
  int layer;
  std::vector<int> path;
  bool hasPath = false;

  // Walks up the hierarchy on the first call and keeps the path, so a hit compared several times
  // pays once.
  const std::vector<int>& Path() {
    if (!hasPath) {
      path = DrawPath(result.graphic->transform());
      hasPath = true;
    }
    return path;
  }
};

// The parameters are not const because a tie down to the sorting order makes Path() fill in the
// paths. Equal hits answer false, which RaycastTop relies on to keep the earlier one.
bool Over(Hit& a, Hit& b) {
  if (a.pass != b.pass) return a.pass > b.pass;
  if (a.layer != b.layer) return a.layer > b.layer;
  if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
  return a.Path() > b.Path();
}

// The same, for hits whose paths are made.
bool OverWithPaths(const Hit& a, const Hit& b) {
  if (a.pass != b.pass) return a.pass > b.pass;
  if (a.layer != b.layer) return a.layer > b.layer;
  if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
  // Reads the stored paths directly: hits whose Path() was not called first would compare as equal
  // here.
  return a.path > b.path;
}

// The part of a screen canvas's projection that all its graphics share (UiProjection::ScreenRoot), worked
// out once per ray cast for the root canvas last met: nothing moves during a cast.
struct SharedProjection {
  const Canvas* root = nullptr;
  Matrix4x4 rootToScreen;
};

// EventSystem::Covers for a graphic whose canvas is known, with the shared part of its projection kept.
bool CoversOn(const Graphic& graphic, Canvas& canvas, const Vector2& screenPosition, SharedProjection& shared) {
  const RectTransform* rt = graphic.rectTransform();
  if (rt == nullptr) return false;
  UiProjection projection;
  Canvas* root = canvas.rootCanvas();
  // World canvases get a full projection for each graphic. Under a screen canvas, consecutive
  // graphics with the same root reuse one matrix; only the last root is remembered, so going back
  // to an earlier root computes it again.
  if (root->renderMode == RenderMode::WorldSpace) {
    if (!UiProjection::For(*rt, canvas, projection)) return false;
  } else {
    if (shared.root != root) {
      shared.root = root;
      shared.rootToScreen = UiProjection::ScreenRoot(canvas);
    }
    projection = UiProjection::OnScreen(shared.rootToScreen, *rt);
  }
  return CoversProjected(*rt, projection, screenPosition);
}

// Calls hit for every raycast target under the screen position, in the graphics' order.
template <typename OnHit>
void ForEachHit(const Vector2& screenPosition, OnHit&& hit) {
  const std::vector<Camera*> cameras = Camera::DrawOrder();
  SharedProjection shared;
  // Most graphics are no raycast targets: only the ones that are are visited.
  for (Graphic* graphic : Graphic::ActiveRaycastTargets()) {
    // The simple activity and canvas checks come first, ahead of the hierarchy walk and the
    // projection, which cost more per graphic.
    if (!graphic->isActiveAndEnabled()) continue;
    Canvas* canvas = graphic->canvas();
    if (canvas == nullptr || !canvas->isActiveAndEnabled()) continue;
    if (BlockedByGroup(graphic->gameObject()) || !CoversOn(*graphic, *canvas, screenPosition, shared)) continue;
    Canvas* answering = AnsweringCanvas(canvas);
    RaycastResult result{graphic->gameObject(), graphic, screenPosition, answering->sortingOrder,
                         answering->sortingLayerID()};
    // The pass comes from the root canvas, while layer and order come from the answering canvas. A
    // nested canvas can thus reorder itself within its root's pass but not leave it.
    hit(Hit{result, PassRank(canvas->rootCanvas(), cameras),
            SortingLayer::GetLayerValueFromID(answering->sortingLayerID()), {}, false});
  }
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) const {
  std::vector<Hit> hits;
  ForEachHit(screenPosition, [&hits](Hit&& hit) {
    // The path must be made before sorting, since OverWithPaths takes const hits and cannot make
    // it.
    hit.Path();
    hits.push_back(std::move(hit));
  });
  // Stability keeps full ties in visiting order, so the first entry is the same hit RaycastTop
  // picks.
  std::stable_sort(hits.begin(), hits.end(), OverWithPaths);
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (auto& hit : hits) out.push_back(hit.result);
  return out;
}

RaycastResult EventSystem::RaycastTop(const Vector2& screenPosition) const {
  // The first hit that none after it is over: what a stable sort puts first.
  std::optional<Hit> top;
  ForEachHit(screenPosition, [&top](Hit&& hit) {
    // Only a hit strictly over the current top replaces it. One pass suffices, and paths are made
    // just for hits that tie on pass, layer and order.
    if (!top || Over(hit, *top)) top = std::move(hit);
  });
  return top ? top->result : RaycastResult{};
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  if (selected_.get() == selected) return;
  GameObject* previous = selected_.get();
  // The new selection is stored before either handler runs, so an OnDeselect that asks for the
  // current selection already sees the new object.
  selected_ = selected;
  Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto found = pointers_.find(pointerId);
  return found != pointers_.end() && found->second.pointerCurrentRaycast.gameObject != nullptr;
}

void EventSystem::Update() {
  // With several systems enabled only the current one dispatches, so input is not delivered twice.
  if (current() != this) return;
  if (Input::touchCount() > 0) {
    for (const Touch& touch : Input::touches()) {
      PointerState state;
      state.down = touch.phase == TouchPhase::Began;
      state.up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      // A finger counts as held from the frame it lands until the frame it lifts, which reports up
      // instead.
      state.held = !state.up;
      ProcessPointer(touch.fingerId, PointerEventData::InputButton::Left, touch.position, state, {}, true,
                     RaycastTop(touch.position));
    }
    // Forgets fingers that are no longer reported, so a returning finger id starts with fresh
    // data. Negative ids are the mouse buttons and stay.
    std::erase_if(pointers_, [](const auto& entry) {
      if (entry.first < 0) return false;
      for (const Touch& t : Input::touches()) {
        if (t.fingerId == entry.first) return false;
      }
      return true;
    });
  } else {
    Vector3 mouse = Input::mousePosition();
    Vector2 position(mouse.x, mouse.y);
    // The three buttons share one position, so one cast serves them all.
    const RaycastResult top = RaycastTop(position);
    for (int b = 0; b < 3; ++b) {
      PointerState state{Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b), Input::GetMouseButton(b)};
      // Buttons 0, 1 and 2 become pointers -1, -2 and -3. Only the left one carries hover and
      // scroll; otherwise one mouse movement or wheel step could be delivered three times.
      ProcessPointer(-1 - b, kButtons[b], position, state, b == 0 ? Input::mouseScrollDelta() : Vector2(),
                     b == 0, top);
    }
  }
  if (GameObject* selected = selected_.get()) {
    Execute<IUpdateSelectedHandler>(selected, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
  }
}

void EventSystem::ProcessPointer(int pointerId, PointerEventData::InputButton button, const Vector2& position,
                                 PointerState state, const Vector2& scroll, bool hovers,
                                 const RaycastResult& top) {
  auto [entry, added] = pointers_.try_emplace(pointerId);
  PointerEventData& data = entry->second;
  data.pointerId = pointerId;
  data.button = button;
  // Must be read before position is overwritten: moving from x 100 to 107 gives 7. A new or just
  // pressed pointer gets zero, so a finger landing elsewhere does not report a jump.
  data.delta = added || state.down ? Vector2() : position - data.position;
  data.position = position;
  data.scrollDelta = scroll;
  data.pointerCurrentRaycast = top;
  GameObject* over = data.pointerCurrentRaycast.gameObject;

  // Enter events come before the press, and press before release, so a tap that begins and ends
  // within one frame still gives a full click. The drag step also runs on release, delivering the
  // last movement before the drag ends.
  if (state.down) {
    if (hovers || pointerId >= 0) MoveHover(data, over);
    ProcessPress(data);
  }
  if (hovers && !state.down) MoveHover(data, over);
  if (state.held || state.up) ProcessDrag(data);
  if (state.up) {
    ProcessRelease(data);
    if (pointerId >= 0) MoveHover(data, nullptr);  // a lifted finger hovers over nothing
  }
  if (scroll.sqrMagnitude() > 0.0f && over != nullptr) {
    ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(data); });
  }
}

// Only the parts of the two ancestor chains that differ get events. Going from C to D, both
// children of B, exits C and enters D while B hears nothing; a null target exits the whole old
// chain. Execute is called directly, so canvas groups' interactable flag is not consulted here.
void EventSystem::MoveHover(PointerEventData& data, GameObject* now) {
  GameObject* before = data.pointerEnter.get();
  if (before == now) return;
  std::vector<GameObject*> oldChain = Chain(before);
  std::vector<GameObject*> newChain = Chain(now);
  auto contains = [](const std::vector<GameObject*>& chain, GameObject* o) {
    return std::find(chain.begin(), chain.end(), o) != chain.end();
  };
  data.pointerEnter = now;
  for (GameObject* o : oldChain) {
    // From the first common ancestor upward the chains are identical, so the walk can stop.
    if (contains(newChain, o)) break;
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  }
  for (GameObject* o : newChain) {
    if (contains(oldChain, o)) break;
    Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

void EventSystem::ProcessPress(PointerEventData& data) {
  GameObject* over = data.pointerCurrentRaycast.gameObject;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.eligibleForClick = true;
  data.dragging = false;
  data.delta = Vector2();

  // The selection follows the press: the nearest selectable that takes it, or nothing.
  GameObject* selectable = GetEventHandler<ISelectHandler>(over);
  // A Selectable that is not interactable clears the selection instead of taking it. A select
  // handler on an object without a Selectable is accepted as it is.
  if (selectable != nullptr) {
    auto* widget = selectable->GetComponent<Selectable>();
    if (widget != nullptr && !widget->IsInteractable()) selectable = nullptr;
  }
  SetSelectedGameObject(selectable);

  GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) {
    h.OnPointerDown(data);
  });
  // Objects that handle clicks but not pointer down are still recorded as pressed, as
  // ProcessRelease needs. If a child takes the pointer down and only its parent handles clicks,
  // the two differ and no click follows.
  if (pressed == nullptr) pressed = GetEventHandler<IPointerClickHandler>(over);
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  // The drag target is fixed at the press and keeps the drag even when the pointer leaves it.
  data.pointerDrag = GetEventHandler<IDragHandler>(over);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (drag == nullptr) return;
  if (!data.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100 and
    // still waits, while (8, 8) gives 128 and begins the drag.
    if ((data.position - data.pressPosition).sqrMagnitude() <= threshold * threshold) return;
    // The begin handler runs before dragging is set and before delta is widened, so it sees this
    // frame's movement only.
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
    // The movement before the threshold belongs to the drag too.
    data.delta = data.position - data.pressPosition;
    // When another object takes the drag, as when a scrolling area is dragged by a button inside
    // it, the pressed object gets its pointer up now and loses the click. If one object has both
    // roles, the click stays possible.
    if (data.pointerPress.get() != drag) {
      GameObject* press = data.pointerPress.get();
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress = nullptr;
      data.rawPointerPress = nullptr;
    }
  } else if (data.delta.sqrMagnitude() == 0.0f) {
    return;
  }
  // Read again through the Ref, because the begin handler may have changed or destroyed the
  // target.
  if (GameObject* target = data.pointerDrag.get()) {
    Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
  }
}

void EventSystem::ProcessRelease(PointerEventData& data) {
  GameObject* over = data.pointerCurrentRaycast.gameObject;
  GameObject* press = data.pointerPress.get();
  // Goes to the pressed object wherever the pointer is now. After a drag taken by another object
  // this is null, so no second pointer up is sent.
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
  // Both ends are compared as handlers, not as raw hits: pressing a button's background and
  // releasing over its label still resolves to the same button.
  if (press != nullptr && press == clickHandler && data.eligibleForClick) {
    ++data.clickCount;
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  // A drag target is noted at every press over a drag handler, so dragging must confirm that the
  // drag really began.
  if (GameObject* drag = data.pointerDrag.get(); drag != nullptr && data.dragging) {
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  // Cleared last, so the handlers above can still read the press and drag state.
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  data.dragging = false;
}

}  // namespace platform
