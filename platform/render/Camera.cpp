/*
 * Keeps one shared list of enabled cameras and converts points between world, viewport and screen
 * space. OnEnable and OnDisable edit the list; main, allCameras and DrawOrder read it in the order
 * enabled. A world point goes through the view matrix to eye space, is divided by the view's half
 * extents into viewport fractions, and is scaled by the pixel rect to screen pixels; the opposite
 * conversions undo these steps.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"

namespace platform {
namespace {

std::vector<Ref<Camera>>& Enabled() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

// Drops refs that have become empty. The readers call this first because they use each entry
// without a null check.
void Prune() {
  std::erase_if(Enabled(), [](const Ref<Camera>& c) { return !c; });
}

// Half the view's size at one unit of distance (perspective) or at any distance (orthographic).
Vector2 HalfExtent(const Camera& camera) {
  if (camera.orthographic) return {camera.orthographicSize * camera.aspect(), camera.orthographicSize};
  // Half the vertical angle spans half the height: 60 degrees gives tan(30) = 0.577, and an aspect
  // of 2 makes the half width 1.155.
  float halfHeight = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  return {halfHeight * camera.aspect(), halfHeight};
}

}  // namespace

Camera* Camera::main() {
  Prune();
  for (const auto& camera : Enabled()) {
    if (camera->CompareTag("MainCamera")) return camera.get();
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  Prune();
  std::vector<Camera*> out;
  for (const auto& camera : Enabled()) out.push_back(camera.get());
  return out;
}

std::vector<Camera*> Camera::DrawOrder() {
  std::vector<Camera*> cameras = allCameras();
  // Texture targets first, so that what the screen's cameras show of them is this frame's picture.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    bool aTarget = a->targetTexture != nullptr, bTarget = b->targetTexture != nullptr;
    if (aTarget != bTarget) return aTarget;
    // Equal depths compare as neither before the other, so the stable sort leaves them in the
    // order enabled.
    return a->depth < b->depth;
  });
  return cameras;
}

void Camera::OnEnable() {
  Prune();
  Enabled().emplace_back(this);
}

void Camera::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

float Camera::aspect() const {
  if (aspectSet_) return aspect_;
  Rect pixels = pixelRect();
  // A pixel rect without height gives 1 instead of a division by zero.
  return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
  aspect_ = aspect;
  aspectSet_ = true;
}

Rect Camera::pixelRect() const {
  auto w = static_cast<float>(targetTexture != nullptr ? targetTexture->width() : Screen::width());
  auto h = static_cast<float>(targetTexture != nullptr ? targetTexture->height() : Screen::height());
  // The edges are clamped, not the size: on a target 800 pixels wide, a rect from 0.5 to 1.5
  // covers pixels 400 to 800.
  float x0 = Mathf::Clamp01(rect.xMin()) * w, x1 = Mathf::Clamp01(rect.xMax()) * w;
  float y0 = Mathf::Clamp01(rect.yMin()) * h, y1 = Mathf::Clamp01(rect.yMax()) * h;
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // The transform's scale is left out, so eye-space distances stay in world units whatever the
  // object's scale.
  Matrix4x4 cameraToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one);
  // Camera space is right-handed and looks down -z, as the projection expects.
  return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    Vector2 half = HalfExtent(*this);
    return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 eye = worldToCameraMatrix().MultiplyPoint3x4(world);
  float distance = -eye.z;
  Vector2 half = HalfExtent(*this);
  // Perspective divides by the distance; a point in the camera's plane has no image: it lands at the centre.
  float scale = orthographic ? 1.0f : (distance != 0.0f ? distance : 1.0f);
  // With half extents (1, 1) in perspective, eye point (2, 0, -4) has distance 4, so nx is 2 / 4 =
  // 0.5 and the viewport point is (0.75, 0.5, 4). Behind the camera the distance is negative,
  // which mirrors x and y about the centre; callers can tell by z.
  float nx = half.x != 0.0f ? eye.x / (half.x * scale) : 0.0f;
  float ny = half.y != 0.0f ? eye.y / (half.y * scale) : 0.0f;
  return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, distance};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  Vector2 half = HalfExtent(*this);
  float distance = viewport.z;
  // Multiplies back what WorldToViewportPoint divided by: (0.75, 0.5, 4) returns to eye point (2,
  // 0, -4). In perspective a z of 0 puts every viewport point at the camera's position.
  float scale = orthographic ? 1.0f : distance;
  Vector3 eye((viewport.x * 2.0f - 1.0f) * half.x * scale, (viewport.y * 2.0f - 1.0f) * half.y * scale,
              -distance);
  return cameraToWorldMatrix().MultiplyPoint3x4(eye);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  Rect pixels = pixelRect();
  float vx = pixels.width != 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f;
  float vy = pixels.height != 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f;
  return {vx, vy, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  Rect pixels = pixelRect();
  return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  // The z passed in is not used: the near distance replaces it.
  Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
  if (orthographic) return Ray(onNear, transform()->forward());
  return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace platform
