/*
 * Places arrows around a GUI element and swings them while the highlight is enabled. The manager
 * instantiates a highlight and calls Init, which stores the target and arrow bits and lays the
 * arrows out once. The hook added in OnEnable then drives FixedStep, which recomputes the resting
 * places from the element's current rect and offsets the arrows in use by the runner's value.
 * UpdatePosition has to come before the shifts, because they build on the posAnchor it writes.
 */
#include "tutorials/Highlight.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/core/Application.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"

namespace Tutorials {

using platform::Vector2;
using platform::Vector3;

// ---- ArrowRecord ----

void ArrowRecord::Init(const Vector2& newMargin, bool active, int newFlag) {
  margin = newMargin;
  flag = newFlag;
  if (platform::RectTransform* arrow = uiTransform.get()) arrow->gameObject()->SetActive(active);
}

bool ArrowRecord::IsActive() const {
  platform::RectTransform* arrow = uiTransform.get();
  return arrow != nullptr && arrow->gameObject()->activeSelf();
}

// The anchor is stored even without a transform. The shifts add their offset to it and not to the
// arrow's current place, so the swing cannot drift from step to step.
void ArrowRecord::SetPosition(const Vector2& position) {
  posAnchor = Vector3(position.x, position.y, 0.0f);
  if (platform::RectTransform* arrow = uiTransform.get()) {
    arrow->SetLocalPosition(posAnchor);
    arrow->SetLocalScale(Vector3::one);
  }
}

void ArrowRecord::ShiftY(const platform::Camera*, float min, float max, float t) {
  if (platform::RectTransform* arrow = uiTransform.get())
    arrow->SetLocalPosition(posAnchor + Vector3(0.0f, platform::Mathf::Lerp(min, max, t), 0.0f));
}

void ArrowRecord::ShiftX(const platform::Camera* camera, float min, float max, float t) {
  if (platform::RectTransform* arrow = uiTransform.get()) {
    arrow->SetLocalPosition(posAnchor + Vector3(platform::Mathf::Lerp(min, max, t), 0.0f, 0.0f));
    // Runs after the offset, since it reads the arrow's resulting world position. It leaves
    // posAnchor alone, so the next shift starts from the resting place again.
    GetAnchorFixed(camera);
  }
}

void ArrowRecord::ShiftXY(const Vector2& min, const Vector2& max, float t) {
  if (platform::RectTransform* arrow = uiTransform.get()) {
    const Vector2 shift(platform::Mathf::Lerp(min.x, max.x, t), platform::Mathf::Lerp(min.y, max.y, t));
    arrow->SetLocalPosition(posAnchor + Vector3(shift.x, shift.y, 0.0f));
  }
}

void ArrowRecord::GetAnchorFixed(const platform::Camera* camera) {
  platform::RectTransform* arrow = uiTransform.get();
  if (arrow == nullptr) return;
  // Without a camera the canvas is an overlay: world units are screen pixels.
  const float screenW = static_cast<float>(platform::Screen::width());
  const float screenH = static_cast<float>(platform::Screen::height());
  const Vector3 world = arrow->position();
  // A zero screen size gives 0 instead of a division by zero. On an overlay 1920 pixels wide, a
  // right arrow at world x 96 has viewport x 0.05; a margin.x of 0.1 raises it to 0.1, which is x
  // 192.
  Vector3 viewport = camera != nullptr ? camera->WorldToViewportPoint(world)
                                       : Vector3(screenW > 0 ? world.x / screenW : 0.0f,
                                                 screenH > 0 ? world.y / screenH : 0.0f, world.z);
  const Vector3 before = viewport;
  switch (flag) {
    case Highlight::ArrowRight: viewport.x = std::max(viewport.x, margin.x); break;
    case Highlight::ArrowLeft: viewport.x = std::min(viewport.x, 1.0f - margin.x); break;
    case Highlight::ArrowTop: viewport.y = std::max(viewport.y, margin.y); break;
    case Highlight::ArrowBottom: viewport.y = std::min(viewport.y, 1.0f - margin.y); break;
    default: break;
  }
  // Exact comparison works because min and max return one of their inputs unchanged; an arrow
  // within its limit skips the conversion back.
  if (viewport.x == before.x && viewport.y == before.y) return;
  arrow->SetPosition(camera != nullptr ? camera->ViewportToWorldPoint(viewport)
                                       : Vector3(viewport.x * screenW, viewport.y * screenH, world.z));
}

// ---- Highlight ----

void Highlight::Init(platform::Camera* camera, platform::RectTransform* newTarget, int newArrows) {
  canvasCamera = camera;
  struct Slot {
    ArrowRecord* record;
    int bit;
  };
  // The bit tests whether the arrow is in use and also becomes the flag that GetAnchorFixed
  // switches on. With newArrows 18 (16 + 2), the right and right top arrows are shown and the
  // others hidden.
  for (Slot slot : {Slot{&uiArrowTop, ArrowTop}, Slot{&uiArrowRight, ArrowRight}, Slot{&uiArrowBottom, ArrowBottom},
                    Slot{&uiArrowLeft, ArrowLeft}, Slot{&uiArrowRightTop, ArrowRightTop},
                    Slot{&uiArrowRightBottom, ArrowRightBottom}}) {
    if (slot.record->uiTransform.get() != nullptr) slot.record->Init(margin, Flag(newArrows, slot.bit), slot.bit);
  }
  arrows = newArrows;
  target = newTarget;
  tRunner.Init(tSpeed, 0.0f, Engine::PingPongRunner::Direction::One);
  // FixedStep passes the end nearer the element first, and a negative amplitude would swap near
  // and far.
  tAmplitude = std::fabs(tAmplitude);
  UpdatePosition();
}

void Highlight::Remove() {
  removed_ = true;
  platform::Object::Destroy(gameObject());
}

void Highlight::UpdatePosition() {
  platform::RectTransform* element = target.get();
  if (element == nullptr) return;
  // Arrow positions are local to the highlight, so it moves onto the element first and the
  // element's own rect can then serve for the offsets.
  transform()->SetPosition(element->position());
  const platform::Rect r = element->rect();
  // For a rect 100 wide and 40 high centred on 0, w is 50 and h is 20: the top arrow rests at (0,
  // 40), the right one at (100, 0) and the right top one at (70, 40).
  const float w = r.width / 2.0f;
  const float h = r.height / 2.0f;
  uiArrowTop.SetPosition({r.xMin() + w, r.yMax() + h});
  uiArrowRight.SetPosition({r.xMax() + w, r.yMin() + h});
  uiArrowBottom.SetPosition({r.xMin() + w, r.yMin() - h});
  uiArrowLeft.SetPosition({r.xMin() - w, r.yMin() + h});
  // The corner arrows stand off the right corners on the diagonal, as far out in x and in y as the nearer
  // side arrow stands off its edge, so each points straight at its corner.
  const float d = std::min(w, h);
  uiArrowRightTop.SetPosition({r.xMax() + d, r.yMax() + d});
  uiArrowRightBottom.SetPosition({r.xMax() + d, r.yMin() - d});
}

void Highlight::FixedStep() {
  if (target.get() == nullptr) {
    Remove();
    return;
  }
  UpdatePosition();
  const float t = tRunner.GetCurrentT();
  const float a = tAmplitude;
  const platform::Camera* camera = canvasCamera.get();
  if (Flag(arrows, ArrowTop)) uiArrowTop.ShiftY(camera, -a, a, t);
  if (Flag(arrows, ArrowRight)) uiArrowRight.ShiftX(camera, -a, a, t);
  if (Flag(arrows, ArrowBottom)) uiArrowBottom.ShiftY(camera, a, -a, t);
  if (Flag(arrows, ArrowLeft)) uiArrowLeft.ShiftX(camera, a, -a, t);
  // The corner arrows swing as far as the side ones, along their diagonals.
  const float c = a * 0.70710678f;
  // With a at 5, c is about 3.54, and a move of 3.54 on both axes is 5 units long.
  if (Flag(arrows, ArrowRightTop)) uiArrowRightTop.ShiftXY({-c, -c}, {c, c}, t);
  if (Flag(arrows, ArrowRightBottom)) uiArrowRightBottom.ShiftXY({-c, c}, {c, -c}, t);
  tRunner.Update();
}

void Highlight::OnEnable() {
  // Zero means no hook is held; the check keeps a repeated enable from adding a second one.
  if (fixedHook_ != 0) return;
  platform::Ref<Highlight> self(this);
  fixedHook_ = platform::Runtime::AddHook(platform::FramePhase::FixedUpdate, [self] {
    Highlight* highlight = self.get();
    // A highlight that removed itself takes no more steps.
    if (highlight != nullptr && !highlight->removed_) highlight->FixedStep();
  });
}

void Highlight::OnDisable() {
  if (fixedHook_ != 0) platform::Runtime::RemoveHook(fixedHook_);
  fixedHook_ = 0;
}

// ---- HighlightManager ----

Highlight* HighlightManager::AddHighlight(platform::RectTransform* target, int flags) {
  Highlight* highlight = platform::Instantiate<Highlight>(templateHighlight, transform());
  if (highlight == nullptr) return nullptr;
  highlight->Init(canvasCamera.get(), target, flags);
  highlights.emplace_back(highlight);
  return highlight;
}

void HighlightManager::RemoveHighlight(Highlight* highlight) {
  // An entry whose highlight is gone also yields null, so a null argument would match it and
  // Remove would be called through a null pointer.
  if (highlight == nullptr) return;
  for (auto it = highlights.begin(); it != highlights.end(); ++it) {
    if (it->get() != highlight) continue;
    highlight->Remove();
    highlights.erase(it);
    return;
  }
}

void HighlightManager::RemoveHighlights() {
  for (platform::Ref<Highlight>& highlight : highlights)
    if (Highlight* h = highlight.get()) h->Remove();
  highlights.clear();
}

}  // namespace Tutorials
