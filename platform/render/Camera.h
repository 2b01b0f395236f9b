#pragma once
// A camera on a GameObject: orthographic or perspective, looking along its transform's forward (+z).
// Coordinate spaces, as the engine's:
//   screen    pixels from the bottom-left of the screen, y up; z is the distance in world units in front of
//             the camera (along its forward axis)
//   viewport  0..1 over the camera's rect (bottom-left 0,0); z as for screen
//   world     y-up, left-handed
// Matrices are worked out on each call from the transform and settings: nothing to keep in step.

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderTexture.h"

namespace platform {

class Camera : public Component {
 public:
  // The first enabled camera whose object is tagged "MainCamera", or null.
  static Camera* main();
  // Every enabled camera, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  // Every enabled camera in the order they draw: those with a target texture first, then by ascending
  // depth, ties in the order enabled.
  static std::vector<Camera*> DrawOrder();

  enum class ClearFlags { SolidColor = 0, Nothing = 1 };
  // SolidColor fills the camera's rect with backgroundColor before drawing; Nothing draws over what earlier
  // cameras drew.
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor{24.0f / 255.0f, 28.0f / 255.0f, 36.0f / 255.0f, 1.0f};
  // One bit per object layer (0-31): the camera draws only renderers and canvases on its layers.
  int cullingMask = ~0;
  bool Culls(int layer) const { return ((static_cast<unsigned>(cullingMask) >> (layer & 31)) & 1u) == 0; }

  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float fieldOfView = 60.0f;      // vertical, in degrees
  float nearClipPlane = 0.3f;  // an orthographic camera may have it below 0, to draw what lies behind it
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the screen drawn into, as viewport fractions
  // Set: the camera draws into this texture instead of the screen (before the screen's cameras), and its
  // pixel rect, screen points and aspect are over the texture's pixels.
  std::shared_ptr<RenderTexture> targetTexture;

  // Width over height of the pixel rect, unless set; ResetAspect returns to that.
  float aspect() const;
  void SetAspect(float aspect);
  void ResetAspect() { aspectSet_ = false; }

  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // Rays start on the near plane; a perspective ray points away from the camera's position, an orthographic
  // one along its forward axis.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspect_ = 1.0f;
  bool aspectSet_ = false;
};

}  // namespace platform
