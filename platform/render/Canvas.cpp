/*
 * Relates canvases to their parents, root and camera, and fits root screen-space canvases to the
 * screen. CanvasScaler::Handle stores a scale factor in the root canvas; PlaceOnScreen, run from
 * LateUpdate, reads it to set the rectangle's size, position, rotation and scale. Nested canvases
 * take their camera and scale factor from the root, found by climbing ParentCanvas, so their own
 * values for these have no effect while nested.
 */
#include "platform/render/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/EnabledList.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SortingLayer.h"

namespace platform {
const std::vector<Canvas*>& Canvas::ActiveCanvases() {
  return EnabledList<Canvas>::Items();
}

void Canvas::OnEnable() {
  EnabledList<Canvas>::Add(this, enabledPlace_);
}

void Canvas::OnDisable() {
  EnabledList<Canvas>::Remove(enabledPlace_);
}

void Canvas::SetSortingLayerID(int id) {
  sortingLayerID_ = SortingLayer::ValidOrDefault(id);
}

std::string Canvas::sortingLayerName() const {
  return SortingLayer::IDToName(sortingLayerID_);
}

void Canvas::SetSortingLayerName(std::string_view name) {
  sortingLayerID_ = SortingLayer::NameToID(name);
}

Canvas* Canvas::sortingCanvas() {
  Canvas* c = this;
  // Climbs until a canvas overrides sorting or has no parent canvas, so a child of an overriding
  // nested canvas sorts by that one, not by the root.
  while (!c->overrideSorting) {
    Canvas* above = c->ParentCanvas();
    if (above == nullptr) break;
    c = above;
  }
  return c;
}

Camera* Canvas::renderCamera() {
  Canvas* root = rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera.get();
    case RenderMode::WorldSpace:
      // The fallback can be null too, when no enabled camera is tagged as main.
      return root->worldCamera ? root->worldCamera.get() : Camera::main();
  }
  return nullptr;
}

Matrix4x4 Canvas::rootToScreenMatrix() {
  Canvas* root = rootCanvas();
  Vector3 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f);
  float s = root->scaleFactor_;
  // Scales first, then moves the origin to the screen's centre, which matches the centred pivot
  // PlaceOnScreen sets. On a 1920 by 1080 screen with factor 2, local (100, 0) lands at (1160,
  // 540).
  return Matrix4x4::Translate(centre) * Matrix4x4::Scale(Vector3(s, s, s));
}

Canvas* Canvas::ParentCanvas() const {
  const Transform* t = transform();
  // The search starts at the parent, so a canvas is not found as its own parent.
  const Transform* parent = t != nullptr ? t->parent() : nullptr;
  return parent != nullptr ? static_cast<Canvas*>(parent->NearestCanvas()) : nullptr;
}

Canvas* Canvas::InParent(const Transform& transform) {
  return static_cast<Canvas*>(transform.NearestCanvas());
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  while (Canvas* above = root->ParentCanvas()) root = above;
  return root;
}

float Canvas::scaleFactor() const {
  if (const Canvas* above = ParentCanvas()) return above->scaleFactor();
  return scaleFactor_;
}

void Canvas::SetScaleFactor(float scale) {
  // Zero, negative and NaN scales become 1, which keeps PlaceOnScreen from dividing by zero.
  scaleFactor_ = scale > 0.0f ? scale : 1.0f;
}

void Canvas::LateUpdate() {
  PlaceOnScreen();
}

void Canvas::PlaceOnScreen() {
  if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (rt == nullptr) return;
  Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  float scale = scaleFactor_;
  Vector2 size = screen / scale;
  // Each setter here and below runs only when its value differs, so a steady canvas writes nothing
  // to its transform.
  if (rt->anchorMin() != Vector2::zero) rt->SetAnchorMin(Vector2::zero);
  if (rt->anchorMax() != Vector2::zero) rt->SetAnchorMax(Vector2::zero);
  if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot(Vector2(0.5f, 0.5f));
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);

  const Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
  Vector3 position(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
  Quaternion rotation;
  float worldScale = scale;
  if (camera != nullptr && screen.y > 0.0f) {
    // One canvas unit covers the world size of one screen pixel at the plane's distance.
    float viewHeight = camera->orthographic
                           ? 2.0f * camera->orthographicSize
                           : 2.0f * planeDistance * std::tan(camera->fieldOfView * Mathf::Deg2Rad * 0.5f);
    // With an orthographic size of 5, a 1080 pixel high screen and factor 2, a unit is 10 / 1080 *
    // 2 = 0.0185 world units; the rectangle's 540 units then fill the view's height of 10.
    worldScale = viewHeight / screen.y * scale;
    position = camera->ViewportToWorldPoint(Vector3(0.5f, 0.5f, planeDistance));
    rotation = camera->transform()->rotation();
  }
  Vector3 scale3(worldScale, worldScale, worldScale);
  if (!Vector3::ExactlyEqual(rt->position(), position)) rt->SetPosition(position);
  if (rt->rotation() != rotation) rt->SetRotation(rotation);
  if (!Vector3::ExactlyEqual(rt->localScale(), scale3)) rt->SetLocalScale(scale3);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // The ratios and their logarithms below need positive sizes.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
      screenSize.y <= 0.0f) {
    return 1.0f;
  }
  float sx = screenSize.x / referenceResolution.x;
  float sy = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blending in log space keeps the result symmetric: half way between 2x and 0.5x is 1x.
      float logWeighted = Mathf::Lerp(std::log2(sx), std::log2(sy), matchWidthOrHeight);
      // For a 1600 by 600 screen and an 800 by 600 reference, the ratios are 2 and 1; a match of
      // 0.5 gives 2^0.5, about 1.41.
      return std::exp2(logWeighted);
    }
    case ScreenMatchMode::Expand:
      // The smaller ratio leaves the canvas at least as large as the reference on both axes;
      // Shrink's larger one leaves it no larger on either.
      return std::fmin(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::fmax(sx, sy);
  }
  return 1.0f;
}

void CanvasScaler::Handle() {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->isRootCanvas()) return;
  Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  canvas->SetScaleFactor(ComputeScaleFactor(screen));
  // Copied on every Handle, so a value set directly on the canvas is overwritten at the scaler's
  // next update.
  canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

}  // namespace platform
