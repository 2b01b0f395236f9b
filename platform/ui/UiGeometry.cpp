/*
 * Turns points of a UI element into screen pixels in one of two ways. For picks the way from the
 * root canvas's render mode and fills the matching matrix, and Project and PixelScale then branch
 * on screenSpace.
 */
#include "platform/ui/UiGeometry.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"

namespace platform {

bool UiProjection::For(const Transform& element, Canvas& canvas, UiProjection& out) {
  Canvas* root = canvas.rootCanvas();
  if (root->renderMode == RenderMode::WorldSpace) {
    out.screenSpace = false;
    out.camera = canvas.renderCamera();
    out.localToWorld = element.localToWorldMatrix();
    return out.camera != nullptr;
  }
  out = OnScreen(ScreenRoot(canvas), element);
  return true;
}

Matrix4x4 UiProjection::ScreenRoot(Canvas& canvas) {
  // Read right to left: world space to the root's local space, then on to the screen.
  return canvas.rootToScreenMatrix() * canvas.rootCanvas()->transform()->worldToLocalMatrix();
}

UiProjection UiProjection::OnScreen(const Matrix4x4& screenRoot, const Transform& element) {
  UiProjection out;
  out.screenSpace = true;
  out.camera = nullptr;
  out.localToScreen = screenRoot * element.localToWorldMatrix();
  return out;
}

bool UiProjection::Project(const Vector3& local, Vector2& screen) const {
  if (screenSpace) {
    Vector3 p = localToScreen.MultiplyPoint3x4(local);
    screen = {p.x, p.y};
    return true;
  }
  Vector3 s = camera->WorldToScreenPoint(localToWorld.MultiplyPoint3x4(local));
  screen = {s.x, s.y};
  // The z is the depth from the camera. Even when the answer is false, screen has been written.
  return s.z >= camera->nearClipPlane;
}

float UiProjection::PixelScale() const {
  Vector2 a, b;
  Project(Vector3(0.0f, 0.0f, 0.0f), a);
  Project(Vector3(1.0f, 0.0f, 0.0f), b);
  float d = (b - a).magnitude();
  // An element scaled to zero or a non-finite projection gives 1, so callers can divide by the
  // result.
  return std::isfinite(d) && d > 0.0f ? d : 1.0f;
}

}  // namespace platform
