#pragma once
// Where a UI element lands on the screen: one mapping from an element's local space to screen pixels
// (bottom-left origin), shared by the ray cast and the draw list so what is hit is what is drawn.
// Under a screen-space root canvas it is affine and comes from the screen size and the scale factor alone;
// under a world canvas it projects through the canvas's camera.

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class Camera;
class Canvas;
class Transform;

struct UiProjection {
  bool screenSpace = true;
  Matrix4x4 localToScreen = Matrix4x4::identity;  // screen space
  Matrix4x4 localToWorld = Matrix4x4::identity;   // world space
  const Camera* camera = nullptr;                 // world space

  // The element under the canvas; false when it has no way to the screen (a world canvas without camera).
  static bool For(const Transform& element, Canvas& canvas, UiProjection& out);
  // The part of a screen-space canvas's projection that every element under its root shares (the screen's
  // matrix times the root's inverse), and the projection of an element from it: For gives the same bits, so
  // a walk over many elements of one canvas works the shared part out once.
  static Matrix4x4 ScreenRoot(Canvas& canvas);
  static UiProjection OnScreen(const Matrix4x4& screenRoot, const Transform& element);
  // False when the point lies behind the camera.
  bool Project(const Vector3& local, Vector2& screen) const;
  // Screen pixels per local unit along x (for text and border sizes).
  float PixelScale() const;
};

}  // namespace platform
