#pragma once
// The tutorial's parts of the City scene: the host, the fade with its focus manager, the arrows and the hint
// bubble above it, the highlight camera, and the building construction button the first steps point at.

class MoveCamOverMap;

namespace platform {
class Camera;
class Transform;
}  // namespace platform

void RegisterTutorialTemplates();
void AddTutorialSceneParts(platform::Transform* canvas, platform::Camera* mainCamera, MoveCamOverMap* mover);
