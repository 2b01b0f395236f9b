/*
 * Late updates carry the target's position from world to screen with the main camera, through
 * FixTargetWorldPosition, and back into the world with the GUI camera. BeginFollow and EndFollow
 * change the target, the object's active state and `hidden` together, so the flag agrees with the
 * object. Close deactivates the object and keeps the target. LookAsCamera copies the main camera's
 * angles in Start alone, so later turns of the camera don't reach it.
 */
#include "presentation/camera/FollowWorldTarget.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "presentation/gui/GuiBase.h"

void FollowWorldTarget::LateUpdate() {
  platform::Transform* followed = target.get();
  if (followed == nullptr) return;
  if (followed->gameObject()->activeInHierarchy()) {
    if (hidden) {
      gameObject()->SetActive(true);
      hidden = false;
    }
    platform::Camera* main = platform::Camera::main();
    platform::Camera* gui = GuiBase::GuiCamera();
    // Both cameras are needed for the conversion; if either is missing the element keeps the
    // position it had.
    if (main == nullptr || gui == nullptr) return;
    // The hook runs between the two conversions, so despite its name an override shifts a screen
    // point and not a world position.
    platform::Vector3 screen = FixTargetWorldPosition(main->WorldToScreenPoint(followed->position()));
    transform()->SetPosition(gui->ScreenToWorldPoint(screen));
  } else if (platform::Application::isPlaying() && !hidden) {
    // The flag goes up before the object is switched off. Outside play mode this branch is
    // skipped, so an inactive target doesn't deactivate the element while a scene is being edited.
    hidden = true;
    gameObject()->SetActive(false);
  }
}

void FollowWorldTarget::BeginFollow(platform::Transform* newTarget) {
  target = newTarget;
  gameObject()->SetActive(true);
  hidden = false;
}

void FollowWorldTarget::EndFollow() {
  target = nullptr;
  gameObject()->SetActive(false);
  hidden = true;
}

void FollowWorldTarget::Close() { gameObject()->SetActive(false); }

std::string FollowWorldTarget::GetIntegrityCheckError() const {
  // An object that belongs to no valid scene passes without a target.
  if (target.get() == nullptr && gameObject() != nullptr && gameObject()->scene().IsValid())
    return "Target must be set on objects, that are on scene";
  return {};
}

void LookAsCamera::Start() {
  platform::Camera* main = platform::Camera::main();
  if (main == nullptr) return;
  platform::Vector3 euler = main->transform()->eulerAngles();
  transform()->SetRotation(platform::Quaternion::Euler(euler.x, euler.y, 0.0f));
}
