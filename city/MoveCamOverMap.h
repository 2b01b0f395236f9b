#pragma once
// The city camera mover: one-finger pans that keep the ground point under the finger, pinches that zoom
// the field of view (and with it the pitch), two-finger turns about a ground pivot, and programmatic glides
// that bring a ground point under the screen centre. A border rule keeps the ground point under the screen
// centre inside a disc around the world's vertical axis whose radius follows the zoom.
//
// The ground is the horizontal plane through the city grid, found once. The two curves (the border radius
// by zoom, the extra pitch by normalised field of view) come from the city view's GUI logic.
//
// Screen positions are pixels (a depth component is ignored); world points are three-component vectors.

#include <optional>
#include <vector>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Plane.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

class MoveCamOverMap : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(MoveCamOverMap)

  platform::Ref<platform::Camera> mainCamera;
  // Every camera whose field of view follows the zoom; the main camera belongs among them, because the zoom
  // step reads its field of view to know when it is done.
  std::vector<platform::Ref<platform::Camera>> cameras;
  float minOrthoSize = 0.3f;
  float maxOrthoSize = 30.0f;
  float cameraMoveSpeed = 3.0f;  // world units per second of a glide
  float cameraZoomSpeed = 2.0f;  // degrees of field of view per frame of an animated zoom
  float minFov = 10.0f;
  float maxFov = 30.0f;

  platform::Vector3 moveTarget;
  bool moveToTarget = false;
  // Also selects the border radius, so the scene gives it a start value.
  float zoomTarget = 0.0f;
  bool zoomToTarget = false;

  // The ground point under a screen position; logs and falls back to the grid's position (or the origin)
  // when the ray misses the ground.
  platform::Vector3 GetWorldPos(const platform::Vector3& screenPosition);
  // The same as seen from a camera placed at cameraPos; falls back silently to an orthographic estimate.
  platform::Vector3 GetWorldPos(const platform::Vector3& screenPosition, const platform::Vector3& cameraPos);

  // One-pointer pan; cancels a glide.
  void Drag(const platform::Vector2& position, const platform::Vector2& delta);
  // Two-pointer drag: zooms while the pointers are apart, pans only when they coincide; cancels a glide.
  void Drag(const platform::Vector2& position1, const platform::Vector2& delta1,
            const platform::Vector2& position2, const platform::Vector2& delta2);
  // Zooms by a relative amount (positive zooms in); an amount that is not a number is refused.
  void SetCameraZoom(float delta);

  void StartRotate(const platform::Vector2& position);
  void Rotate(float angle);

  void MoveTo(const platform::Vector3& lookAtWorld, bool instantly = false);
  void MoveToScreen(const platform::Vector3& screenPos);
  void MoveToDeltaWorld(const platform::Vector3& worldDelta);

  // Places the camera (a position that is not a number is refused), then applies the border rule.
  void SetCameraPosition(const platform::Vector3& pos);
  void MakeCameraInBorders(const platform::Vector3& cameraPosition);

  // The rotation pivot StartRotate found.
  const platform::Vector3& pivot() const { return point; }

 protected:
  void Update() override;

 private:
  void FindFloorPlane();
  platform::Vector3 ScreenCentre() const;
  platform::Transform* cameraTransform() const;
  void ZoomStep();
  void MoveStep();

  platform::Vector3 point;
  std::optional<platform::Plane> _floorPlane;
  platform::Vector2 centerOf2Touch;
};
