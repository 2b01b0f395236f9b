#include "presentation/camera/MoveCamOverMap.h"

#include <cmath>

#include "platform/render/Camera.h"

void MoveCamOverMap::MoveTo(const platform::Vector3& point, bool /*instantly*/) {
  lastTarget = point;
  platform::Camera* camera = uiCamera.get() != nullptr ? uiCamera.get() : platform::Camera::main();
  if (camera == nullptr) return;
  // Where the centre ray meets the horizontal plane through the point; shift the camera by the difference.
  platform::Ray ray = camera->ViewportPointToRay(platform::Vector3(0.5f, 0.5f, 0.0f));
  if (std::fabs(ray.direction.y) < 1e-6f) return;
  const float distance = (point.y - ray.origin.y) / ray.direction.y;
  if (distance <= 0.0f) return;
  const platform::Vector3 hit = ray.GetPoint(distance);
  platform::Transform* t = camera->transform();
  t->SetPosition(t->position() + platform::Vector3(point.x - hit.x, 0.0f, point.z - hit.z));
}
