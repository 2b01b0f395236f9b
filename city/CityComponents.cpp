#include "city/CityComponents.h"

#include "data/models/CityBuildingModel.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

void CityObject::AddDynamicRenderer(platform::GameObject* element) {
  if (element == nullptr) return;
  platform::Transform* root = dynamicRenderers != nullptr ? dynamicRenderers : transform();
  platform::Transform* t = element->transform();
  t->SetParent(root, false);
  t->SetLocalPosition(platform::Vector3());
  t->SetLocalRotation(platform::Quaternion::identity);
}

void CityObject::AddStaticRenderer(platform::Transform* visual, const platform::Vector3& localPosition,
                                   const platform::Vector3& localEulerAngles) {
  if (visual == nullptr) return;
  visual->SetParent(staticRenderers != nullptr ? staticRenderers : transform(), false);
  visual->SetLocalPosition(localPosition);
  visual->SetLocalEulerAngles(localEulerAngles);
}

platform::Vector3 CityObject::rendererPosition() const {
  return transform()->position();
}

std::shared_ptr<MapPosition> CityObjectBuilding::size() const {
  if (_model) {
    try {
      return _model->size();
    } catch (const BuildingConfigMissing&) {
    }
  }
  return std::make_shared<MapPosition>(1, 1);
}

std::vector<SelectionButtonDataPtr> CityObjectBuilding::GetJobButtons() { return jobButtonsStandIn; }
