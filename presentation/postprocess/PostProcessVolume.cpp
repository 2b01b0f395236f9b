/*
 * Measures how deep a camera lies inside a box or sphere region and hands that weight to the
 * camera's receiver. Start prepares the colliders, the trigger callbacks pass on position and
 * exit, and GradientPercentage turns a position into a weight from 1 at the core to 0 at the edge.
 */
#include "presentation/postprocess/PostProcessVolume.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "presentation/postprocess/PostProcessVolumeReceiver.h"

namespace {

using platform::Mathf::Clamp01;

// The falloff fraction 0..1 of a distance beyond the inner extent; without falloff, 0 within and 1 beyond.
float Falloff(float beyondInner, float falloffLength) {
  // Written as a negated comparison so that a NaN length also takes this branch and is not divided
  // by.
  if (!(falloffLength > 0.0f)) return beyondInner <= 0.0f ? 0.0f : 1.0f;
  return Clamp01(beyondInner / falloffLength);
}

}  // namespace

void PostProcessVolume::Start() {
  if (auto* sphere = _sphereCollider.get()) sphere->isTrigger = true;
  if (auto* box = _boxCollider.get()) box->isTrigger = true;
  // GradientPercentage uses position and rotation but not scale, so a scaled object would make the
  // trigger and the falloff disagree.
  transform()->SetLocalScale(platform::Vector3::one);
  if (auto* box = _boxCollider.get()) box->SetEnabled(ShapeOfVolume == VolumeShape::BOX);
  if (auto* sphere = _sphereCollider.get()) sphere->SetEnabled(ShapeOfVolume == VolumeShape::SPHERE);
}

float PostProcessVolume::GradientPercentage(const platform::Vector3& position) const {
  platform::Vector3 d = position - transform()->position();
  switch (ShapeOfVolume) {
    case VolumeShape::SPHERE: {
      // The collider's radius goes before the field. With radius 1 and inner radius 0.5, a
      // distance of 0.75 gives 0.25 / 0.5 = 0.5, so the weight is 0.5.
      float radius = _sphereCollider ? _sphereCollider->radius : OuterSphereRadius;
      return Clamp01(1.0f - Falloff(d.magnitude() - InnerSphereRadius, radius - InnerSphereRadius));
    }
    case VolumeShape::BOX: {
      // Undoing the rotation puts the offset on the box's own axes, where the sizes apply.
      platform::Vector3 local = platform::Quaternion::Inverse(transform()->rotation()) * d;
      platform::Vector3 size = _boxCollider ? _boxCollider->size : OuterBoxSize;
      auto axis = [](float along, float outer, float inner) {
        // Sizes are full edge lengths, hence the halves: outer 1, inner 0.5 and an offset of 0.375
        // give 0.125 / 0.25 = 0.5.
        return Falloff(std::fabs(along) - inner / 2.0f, (outer - inner) / 2.0f);
      };
      // The axis furthest out decides: fractions 0, 0.5 and 0.2 give a weight of 0.5.
      float t = std::max({axis(local.x, size.x, InnerBoxSize.x), axis(local.y, size.y, InnerBoxSize.y),
                          axis(local.z, size.z, InnerBoxSize.z)});
      return Clamp01(1.0f - t);
    }
  }
  return 0.0f;
}

void PostProcessVolume::OnTriggerStay(platform::Collider* other) {
  if (other == nullptr) return;
  if (auto* receiver = other->GetComponent<PostProcessVolumeReceiver>())
    receiver->SetValues(*this, GradientPercentage(other->transform()->position()));
}

void PostProcessVolume::OnTriggerExit(platform::Collider* other) {
  if (other == nullptr) return;
  if (auto* receiver = other->GetComponent<PostProcessVolumeReceiver>()) receiver->ResetValues();
}
