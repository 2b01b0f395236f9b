#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/render/Material.h"

namespace platform {

bool Mesh::IsValid() const {
  if (triangles.size() % 3 != 0) return false;
  if (!uv.empty() && uv.size() != vertices.size()) return false;
  if (!colors.empty() && colors.size() != vertices.size()) return false;
  for (int index : triangles) {
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return false;
  }
  return true;
}

namespace {

void Measure(const std::vector<Vector3>& vertices, Vector3& min, Vector3& max) {
  if (vertices.empty()) {
    min = max = Vector3();
    return;
  }
  min = max = vertices.front();
  for (const Vector3& v : vertices) {
    min = Vector3(std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z));
    max = Vector3(std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z));
  }
}

}  // namespace

void Mesh::RecalculateBounds() {
  Measure(vertices, boundsMin_, boundsMax_);
  hasBounds_ = true;
}

void Mesh::GetBounds(Vector3& min, Vector3& max) const {
  if (hasBounds_) {
    min = boundsMin_;
    max = boundsMax_;
  } else {
    Measure(vertices, min, max);
  }
}

bool MeshRenderer::LocalBounds(Vector3& min, Vector3& max) const {
  if (mesh == nullptr || mesh->vertices.empty()) return false;
  mesh->GetBounds(min, max);
  return true;
}

MeshRenderer::MaterialList MeshRenderer::sharedMaterials() const {
  MaterialList result = list_;
  if (result.empty()) {
    if (material != nullptr) result.push_back(material);
  } else {
    result[0] = material;
  }
  return result;
}

void MeshRenderer::SetSharedMaterials(MaterialList list) {
  list_ = std::move(list);
  material = list_.empty() ? nullptr : list_[0];
  ownMade_ = false;
}

const MeshRenderer::MaterialList& MeshRenderer::materials() {
  // A `material` assigned since the copies were made is a new shared assignment.
  if (ownMade_ && (list_.empty() ? material != nullptr : list_[0] != material)) ownMade_ = false;
  if (!ownMade_) {
    list_ = sharedMaterials();
    for (auto& m : list_)
      if (m != nullptr) m = Material::Copy(*m);
    material = list_.empty() ? nullptr : list_[0];
    ownMade_ = true;
  }
  return list_;
}

void MeshRenderer::SetMaterials(MaterialList list) {
  list_ = std::move(list);
  material = list_.empty() ? nullptr : list_[0];
  ownMade_ = true;
}

}  // namespace platform
