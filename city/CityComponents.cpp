#include "city/CityComponents.h"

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

platform::Vector3 CityObject::rendererPosition() {
  return (dynamicRenderers != nullptr ? dynamicRenderers : transform())->position();
}

std::vector<SelectionButtonDataPtr> CityObjectBuilding::GetJobButtons() { return jobButtonsStandIn; }
