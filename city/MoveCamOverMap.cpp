/*
 * Moves, zooms and turns the camera over the city by comparing floor points under screen
 * positions. Gestures either shift the camera at once or store a target and a flag, which Update
 * works off frame by frame, zoom before movement. Positions set through SetCameraPosition are then
 * checked against a border circle around the world's vertical axis, and the correction comes back
 * through MoveTo. The floor plane is looked up on first need and then kept.
 */
#include "city/MoveCamOverMap.h"

#include <charconv>
#include <cmath>
#include <string>

#include "city/CityGrid.h"
#include "city/CityView.h"
#include "foundation/core/Logger.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

using platform::Vector2;
using platform::Vector3;

namespace {

std::string Text(float f) {
  char buffer[32];
  // Two decimals with a point whatever the locale: 1234.5 becomes "1234.50".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

std::string Text(const Vector3& v) { return "(" + Text(v.x) + ", " + Text(v.y) + ", " + Text(v.z) + ")"; }

bool IsNaN(const Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// The floor's height source: the city grid's position while the city view is current.
bool CityFloor(Vector3& position) {
  CityView* view = CityView::View();
  CityGrid* grid = view != nullptr ? view->cityGrid() : nullptr;
  if (grid == nullptr) return false;
  position = grid->transform()->position();
  return true;
}

}  // namespace

platform::Transform* MoveCamOverMap::cameraTransform() const {
  platform::Camera* camera = mainCamera.get();
  return camera != nullptr ? camera->transform() : nullptr;
}

void MoveCamOverMap::FindFloorPlane() {
  // The first grid found fixes the plane for good, so a grid that moves later is not followed.
  // While there is no grid the plane stays unset and the next conversion tries again.
  if (_floorPlane) return;
  Vector3 floor;
  if (CityFloor(floor)) _floorPlane = platform::Plane(Vector3::up, floor);
}

Vector3 MoveCamOverMap::ScreenCentre() const {
  return {static_cast<float>(platform::Screen::width()) * 0.5f,
          static_cast<float>(platform::Screen::height()) * 0.5f, 0.0f};
}

// Answers with a point in every case: the floor hit, else the grid's position when the ray misses
// or no plane is known, else zero.
Vector3 MoveCamOverMap::GetWorldPos(const Vector3& screenPosition) {
  FindFloorPlane();
  platform::Camera* camera = mainCamera.get();
  if (camera == nullptr) {
    Engine::Logger::LogError("MoveCamOverMap.GetWorldPos: mainCamera is null");
    return Vector3::zero;
  }
  platform::Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0.0f});
  float enter = 0.0f;
  if (_floorPlane && _floorPlane->Raycast(ray, enter)) return ray.GetPoint(enter);
  Engine::Logger::LogError("can't find point on a plane for mouse pos: " + Text(screenPosition) +
                           " for ray:" + Text(ray.origin) + " dir: " + Text(ray.direction) +
                           " camera pos: " + Text(camera->transform()->position()) +
                           " fov:" + Text(camera->fieldOfView));
  if (CityView::IsCurrent()) {
    Vector3 floor;
    if (CityFloor(floor)) return floor;
  }
  return Vector3::zero;
}

Vector3 MoveCamOverMap::GetWorldPos(const Vector3& screenPosition, const Vector3& cameraPos) {
  FindFloorPlane();
  platform::Camera* camera = mainCamera.get();
  if (camera == nullptr) {
    Engine::Logger::LogError("MoveCamOverMap.GetWorldPos: mainCamera is null");
    return Vector3::zero;
  }
  platform::Transform* t = camera->transform();
  Vector3 kept = t->position();
  // The camera is moved just long enough to build the ray and put back before any return, so
  // callers see it unmoved. Its rotation and zoom are the current ones.
  t->SetPosition(cameraPos);
  platform::Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0.0f});
  t->SetPosition(kept);
  float enter = 0.0f;
  if (_floorPlane && _floorPlane->Raycast(ray, enter)) return ray.GetPoint(enter);

  // The orthographic estimate: the camera's footprint on the height-0 plane.
  Vector3 euler = t->eulerAngles();
  float pitch = euler.x * platform::Mathf::Deg2Rad;
  float size = camera->orthographicSize;
  float u = screenPosition.x / static_cast<float>(camera->pixelWidth());
  float v = screenPosition.y / static_cast<float>(camera->pixelHeight());
  // At the screen's centre both brackets are 0, leaving height / tan(pitch): a camera 10 up and
  // pitched 45 degrees looks 10 ahead. At the top edge with size 5, 5 / sin(45) = 7.07 is added,
  // giving 17.07. The yaw then turns this offset into world directions.
  Vector3 offset((2.0f * u - 1.0f) * size * camera->aspect(), 0.0f,
                 cameraPos.y / std::tan(pitch) + (2.0f * v - 1.0f) * size / std::sin(pitch));
  return Vector3(cameraPos.x, 0.0f, cameraPos.z) + platform::Quaternion::AngleAxis(euler.y, Vector3::up) * offset;
}

void MoveCamOverMap::Drag(const Vector2& position, const Vector2& delta) {
  platform::Transform* t = cameraTransform();
  if (t == nullptr) return;
  // Old point minus new point keeps the grabbed spot under the finger: if the floor under it goes
  // from x = 2 to x = 3, the camera moves by -1.
  Vector3 shift = GetWorldPos(position - delta) - GetWorldPos(position);
  SetCameraPosition(t->position() + shift);
  // Cleared last, because a border correction inside SetCameraPosition sets the flag again through
  // MoveTo.
  moveToTarget = false;
}

void MoveCamOverMap::Drag(const Vector2& position1, const Vector2& delta1, const Vector2& position2,
                          const Vector2& delta2) {
  platform::Transform* t = cameraTransform();
  if (t == nullptr) return;
  Vector2 q1 = position1 - delta1;
  Vector2 q2 = position2 - delta2;
  centerOf2Touch = (q1 + q2) / 2.0f;
  Vector2 centre = (position1 + position2) / 2.0f;
  float distance = Vector2::Distance(position1, position2);
  // Fingers at the same spot would divide by zero, so such a gesture pans by the shift of their
  // midpoint instead.
  if (distance > platform::Mathf::Epsilon) {
    // Spreading from 100 to 200 pixels gives 1 - 100 / 200 = 0.5, which zooms in; closing from 200
    // to 100 gives -1, which zooms out.
    SetCameraZoom(1.0f - Vector2::Distance(q1, q2) / distance);
  } else {
    Vector3 shift = GetWorldPos(centerOf2Touch) - GetWorldPos(centre);
    SetCameraPosition(t->position() + shift);
  }
  moveToTarget = false;
}

void MoveCamOverMap::SetCameraZoom(float delta) {
  if (std::isnan(delta)) {
    Engine::Logger::LogError("delta is nan");
    return;
  }
  platform::Camera* camera = mainCamera.get();
  if (camera == nullptr) return;
  // A delta of 0.5 gives 2^-1, halving the view; -1 gives 2^2, four times as wide before clamping;
  // 0 changes nothing.
  float factor = std::pow(2.0f, -2.0f * delta);
  if (camera->orthographic) {
    camera->orthographicSize =
        platform::Mathf::Clamp(camera->orthographicSize * factor, minOrthoSize, maxOrthoSize);
    return;
  }
  // Starts from the current field of view, not the pending target, so a new gesture replaces an
  // unfinished zoom. An orthographic camera takes its new size at once, above.
  zoomTarget = platform::Mathf::Clamp(camera->fieldOfView * factor, minFov, maxFov);
  zoomToTarget = true;
}

void MoveCamOverMap::StartRotate(const Vector2& position) {
  platform::Camera* camera = mainCamera.get();
  if (camera == nullptr) return;
  platform::Ray ray = camera->ViewportPointToRay({position.x / static_cast<float>(camera->pixelWidth()),
                                                  position.y / static_cast<float>(camera->pixelHeight()), 0.0f});
  float enter = 0.0f;
  // Stores the pivot for Rotate on the plane at height 0, not on the city floor. A ray that misses
  // leaves the earlier pivot in place.
  if (platform::Plane(Vector3::up, Vector3::zero).Raycast(ray, enter)) point = ray.GetPoint(enter);
}

void MoveCamOverMap::Rotate(float angle) {
  platform::Transform* t = cameraTransform();
  if (t == nullptr) return;
  t->RotateAround(point, Vector3::up, angle);
  // Turning about a distant pivot also moves the camera, so the border has to be checked again.
  MakeCameraInBorders(t->position());
}

void MoveCamOverMap::MoveTo(const Vector3& lookAtWorld, bool instantly) {
  platform::Transform* t = cameraTransform();
  if (t == nullptr) return;
  // Shifts the camera by the gap between the wanted point and the one now at the screen's centre.
  // With (0, 0, 0) in the centre and (5, 0, 3) wanted, a camera at (0, 20, -15) goes to (5, 20,
  // -12).
  moveTarget = t->position() + (lookAtWorld - GetWorldPos(ScreenCentre()));
  moveToTarget = true;
  // Sets the transform directly: going through SetCameraPosition would check the border again, and
  // that check itself calls MoveTo.
  if (instantly) t->SetPosition(moveTarget);
}

void MoveCamOverMap::MoveToScreen(const Vector3& screenPos) { MoveTo(GetWorldPos(screenPos)); }

void MoveCamOverMap::MoveToDeltaWorld(const Vector3& worldDelta) {
  platform::Transform* t = cameraTransform();
  if (t == nullptr) return;
  moveTarget = t->position() + worldDelta;
  moveToTarget = true;
}

void MoveCamOverMap::SetCameraPosition(const Vector3& pos) {
  platform::Transform* t = cameraTransform();
  if (t == nullptr) return;
  // A position that is not a number would spoil every later one computed from it, so the camera
  // stays where it is.
  if (IsNaN(pos))
    Engine::Logger::LogError("MoveCamOverMap.SetCameraPosition: refused a camera position that is not a number: " +
                             Text(pos));
  else
    t->SetPosition(pos);
  MakeCameraInBorders(pos);
}

void MoveCamOverMap::MakeCameraInBorders(const Vector3& cameraPosition) {
  platform::Camera* camera = mainCamera.get();
  if (camera == nullptr) return;
  CityGuiLogic* logic = CityView::GuiLogic();
  if (logic == nullptr) return;
  // Uses the zoom's target, so the border already fits the final view while the zoom is still
  // running.
  float radius = logic->borderRad.Evaluate(zoomTarget - 4.0f);
  if (radius < 0.0f) radius = logic->borderRad.Evaluate(0.1f);
  platform::Rect pixels = camera->pixelRect();
  Vector3 centre = GetWorldPos({pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0.0f},
                               cameraPosition);
  Vector3 axis(0.0f, centre.y, 0.0f);
  Vector3 outward = centre - axis;
  // With a radius of 30, a centre at x = 40, z = 30 lies 50 out and is pulled back to x = 24, z =
  // 18 at the same height.
  if (outward.magnitude() > radius) MoveTo(axis + outward.normalized() * radius, true);
}

void MoveCamOverMap::Update() {
  ZoomStep();
  MoveStep();
}

void MoveCamOverMap::ZoomStep() {
  if (!zoomToTarget) return;
  platform::Camera* camera = mainCamera.get();
  if (camera == nullptr) return;
  platform::Transform* t = camera->transform();
  Vector3 centre = ScreenCentre();
  // The floor point in the screen's centre is taken before and after the change of view and pitch;
  // shifting by the difference keeps it centred.
  Vector3 before = GetWorldPos(centre);
  // Counted per frame, not per second: the zoom lasts as many frames whatever the frame rate.
  float fov = platform::Mathf::MoveTowards(camera->fieldOfView, zoomTarget, cameraZoomSpeed);
  for (const auto& each : cameras)
    if (platform::Camera* c = each.get()) c->fieldOfView = fov;
  float span = maxFov - minFov;
  // 0 at minFov and 1 at maxFov; equal limits give 0 instead of a division by zero.
  float normalised = span != 0.0f ? (camera->fieldOfView - minFov) / span : 0.0f;
  CityGuiLogic* logic = CityView::GuiLogic();
  float pan = logic != nullptr ? logic->cameraPan.Evaluate(normalised) : 0.0f;
  Vector3 euler = t->localEulerAngles();
  // The pitch follows the zoom as 50 degrees plus the curve's value, or plain 50 without the logic
  // object; the other two angles are kept.
  t->SetLocalRotation(platform::Quaternion::Euler(pan + 50.0f, euler.y, euler.z));
  Vector3 after = GetWorldPos(centre);
  SetCameraPosition(t->position() + before - after);
  if (std::fabs(camera->fieldOfView - zoomTarget) < 0.05f) zoomToTarget = false;
}

void MoveCamOverMap::MoveStep() {
  if (!moveToTarget) return;
  platform::Transform* t = cameraTransform();
  if (t == nullptr) return;
  SetCameraPosition(Vector3::MoveTowards(t->position(), moveTarget, cameraMoveSpeed * platform::Time::deltaTime()));
  // If the border stopped the step, MoveTo has already replaced moveTarget with the corrected
  // position, so the distance is 0 and the glide ends at the border instead of pushing against it.
  if (Vector3::Distance(t->position(), moveTarget) < 0.05f) moveToTarget = false;
}
