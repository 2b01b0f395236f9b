#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <array>

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {

std::vector<Ref<EventSystem>>& Enabled() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

// A canvas group on the way up that does not block ray casts lets the pointer through the graphic.
bool BlockedByGroup(const GameObject* object) {
  for (const GameObject* o = object; o != nullptr; o = o->parentObject()) {
    for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      if (!group->isActiveAndEnabled()) continue;
      if (!group->blocksRaycasts) return true;
      if (group->ignoreParentGroups) return false;
    }
  }
  return false;
}

// Sibling indices from the root down: later in this order is drawn later, over the earlier.
std::vector<int> DrawPath(const Transform* t) {
  std::vector<int> path;
  for (; t != nullptr; t = t->parent()) path.push_back(t->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// Point in a convex quadrilateral given in order (either winding).
bool InsideQuad(const std::array<Vector2, 4>& q, const Vector2& p) {
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vector2& a = q[i];
    const Vector2& b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0.0f) anyPositive = true;
    if (cross < 0.0f) anyNegative = true;
  }
  return !(anyPositive && anyNegative);
}

}  // namespace

EventSystem* EventSystem::current() {
  auto& systems = Enabled();
  std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
  return systems.empty() ? nullptr : systems.front().get();
}

void EventSystem::OnEnable() {
  Enabled().push_back(this);
}

void EventSystem::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<EventSystem>& s) { return !s || s.get() == this; });
}

bool EventSystem::Covers(const Graphic& graphic, const Vector2& screenPosition) {
  const RectTransform* rt = graphic.rectTransform();
  Canvas* canvas = graphic.canvas();
  if (rt == nullptr || canvas == nullptr) return false;
  Canvas* root = canvas->rootCanvas();
  const Camera* camera =
      root->renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : root->worldCamera.get();
  std::array<Vector3, 4> corners;
  rt->GetWorldCorners(corners);
  std::array<Vector2, 4> screen;
  for (int i = 0; i < 4; ++i) {
    if (camera == nullptr) {
      screen[i] = {corners[i].x, corners[i].y};
      continue;
    }
    Vector3 s = camera->WorldToScreenPoint(corners[i]);
    if (s.z < 0.0f) return false;  // behind the camera
    screen[i] = {s.x, s.y};
  }
  return InsideQuad(screen, screenPosition);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) const {
  struct Hit {
    RaycastResult result;
    std::vector<int> path;
  };
  std::vector<Hit> hits;
  for (Graphic* graphic : Graphic::ActiveGraphics()) {
    if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
    Canvas* canvas = graphic->canvas();
    if (canvas == nullptr || !canvas->isActiveAndEnabled()) continue;
    if (BlockedByGroup(graphic->gameObject()) || !Covers(*graphic, screenPosition)) continue;
    Canvas* root = canvas->rootCanvas();
    int order = canvas->overrideSorting || canvas == root ? canvas->sortingOrder : root->sortingOrder;
    hits.push_back({{graphic->gameObject(), graphic, screenPosition, order}, DrawPath(graphic->transform())});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    return a.path > b.path;
  });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (auto& hit : hits) out.push_back(hit.result);
  return out;
}

}  // namespace platform
