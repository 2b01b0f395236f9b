/*
 * Keeps a count of enabled preview images and switches the rig's camera by it. The camera is
 * looked up through the rig singleton on each change and may be missing, in which case only the
 * count moves; a camera added later takes its starting state from that count.
 */
#include "content/BuildingPreview.h"

#include <memory>

#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Graphic.h"

namespace {

constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;

int& Shown() {
  static int shown = 0;
  return shown;
}

platform::Camera* PreviewCamera() {
  if (!EnvironmentRenderer::Exists()) return nullptr;
  // While the application quits the rig may already be gone.
  EnvironmentRenderer* rig = EnvironmentRenderer::Singleton();
  if (rig == nullptr || rig->destroyed()) return nullptr;
  return rig->GetComponentInChildren<platform::Camera>(true);
}

}  // namespace

int BuildingPreviewImage::shownCount() { return Shown(); }

void BuildingPreviewImage::OnEnable() {
  ++Shown();
  platform::Camera* camera = PreviewCamera();
  if (camera == nullptr || camera->targetTexture == nullptr) return;
  // An image that already has a sprite keeps it, so enabling it again creates no second one.
  if (image && image->sprite == nullptr) image->sprite = camera->targetTexture->CreateSprite("BuildingPreview");
  camera->SetEnabled(true);
}

void BuildingPreviewImage::OnDisable() {
  // The count drops before the camera is looked up, so it stays right when the rig is already
  // gone.
  if (Shown() > 0) --Shown();
  platform::Camera* camera = PreviewCamera();
  if (camera != nullptr && Shown() == 0) camera->SetEnabled(false);
}

void AddBuildingPreviewCamera(platform::Transform* positionOffset) {
  platform::GameObject* object = platform::GameObject::Create("PreviewCamera");
  object->transform()->SetParent(positionOffset, false);
  object->transform()->SetLocalPosition(platform::Vector3(0.0f, 2.5f, 0.0f));
  object->transform()->SetLocalEulerAngles(platform::Vector3(20.0f, 0.0f, 0.0f));
  auto* camera = object->AddComponent<platform::Camera>();
  camera->fieldOfView = 40.0f;
  camera->backgroundColor = platform::Color(0.36f, 0.56f, 0.27f, 1.0f);
  camera->targetTexture = std::make_shared<platform::RenderTexture>(kPreviewWidth, kPreviewHeight);
  // Images enabled before the rig was built are already counted, so the camera then starts
  // switched on.
  camera->SetEnabled(Shown() > 0);
}
