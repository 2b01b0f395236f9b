/*
 * Holds mesh content and the material slots of a mesh renderer. The mesh setters compare new data
 * with what is held and call Changed only on a difference. Bounds are either stored by
 * RecalculateBounds or measured on request. In the renderer, material stands for slot 0 of list_,
 * and ownMade_ tells whether the list counts as the renderer's own or as shared.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/math/SameBits.h"
#include "platform/render/Material.h"

namespace platform {

namespace {

// Takes the list and tells whether it differed from what was held.
template <typename T>
bool Take(std::vector<T>& held, std::vector<T>&& list) {
  if (SameListBits(held, list)) return false;
  held = std::move(list);
  return true;
}

}  // namespace

void Mesh::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  Changed();
}
void Mesh::SetVertices(std::vector<Vector3> vertices) {
  if (Take(vertices_, std::move(vertices))) Changed();
}
void Mesh::SetTriangles(std::vector<int> triangles) {
  if (Take(triangles_, std::move(triangles))) Changed();
}
void Mesh::SetUV(std::vector<Vector2> uv) {
  if (Take(uv_, std::move(uv))) Changed();
}
void Mesh::SetColors(std::vector<Color> colors) {
  if (Take(colors_, std::move(colors))) Changed();
}

void Mesh::Clear() {
  // A mesh with no content and no stored bounds is left alone, so repeated clearing is no change.
  // The name is kept either way.
  if (vertices_.empty() && triangles_.empty() && uv_.empty() && colors_.empty() && !hasBounds_) return;
  vertices_.clear();
  triangles_.clear();
  uv_.clear();
  colors_.clear();
  hasBounds_ = false;
  Changed();
}

Mesh& Mesh::operator=(const Mesh& other) {
  name_ = other.name_;
  vertices_ = other.vertices_;
  triangles_ = other.triangles_;
  uv_ = other.uv_;
  colors_ = other.colors_;
  hasBounds_ = other.hasBounds_;
  boundsMin_ = other.boundsMin_;
  boundsMax_ = other.boundsMax_;
  // Unlike the setters, assignment counts as a change even when the content is equal.
  Changed();
  return *this;
}

// Indices come in threes, and uv and colours are either absent or one per vertex. With 4 vertices,
// index 3 passes and 4 fails.
bool Mesh::IsValid() const {
  if (triangles_.size() % 3 != 0) return false;
  if (!uv_.empty() && uv_.size() != vertices_.size()) return false;
  if (!colors_.empty() && colors_.size() != vertices_.size()) return false;
  for (int index : triangles_) {
    if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size()) return false;
  }
  return true;
}

namespace {

void Measure(const std::vector<Vector3>& vertices, Vector3& min, Vector3& max) {
  if (vertices.empty()) {
    min = max = Vector3();
    return;
  }
  // Starting from zero would stretch the box to the origin: x values 5 to 8 must give a minimum of
  // 5.
  min = max = vertices.front();
  for (const Vector3& v : vertices) {
    min = Vector3(std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z));
    max = Vector3(std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z));
  }
}

}  // namespace

void Mesh::RecalculateBounds() {
  Vector3 min, max;
  Measure(vertices_, min, max);
  if (hasBounds_ && SameBits(min, boundsMin_) && SameBits(max, boundsMax_)) return;
  boundsMin_ = min;
  boundsMax_ = max;
  hasBounds_ = true;
  Changed();
}

void Mesh::GetBounds(Vector3& min, Vector3& max) const {
  // Stored bounds are returned as last recorded; without them every call walks the vertices.
  if (hasBounds_) {
    min = boundsMin_;
    max = boundsMax_;
  } else {
    Measure(vertices_, min, max);
  }
}

bool MeshRenderer::LocalBounds(Vector3& min, Vector3& max) const {
  // On false, min and max are left untouched.
  if (mesh == nullptr || mesh->vertices().empty()) return false;
  mesh->GetBounds(min, max);
  return true;
}

MeshRenderer::MaterialList MeshRenderer::sharedMaterials() const {
  MaterialList result = list_;
  if (result.empty()) {
    if (material != nullptr) result.push_back(material);
  } else {
    // material can be assigned directly, so it overrides slot 0: list {A, B} with material C gives
    // {C, B}.
    result[0] = material;
  }
  return result;
}

void MeshRenderer::SetSharedMaterials(MaterialList list) {
  list_ = std::move(list);
  material = list_.empty() ? nullptr : list_[0];
  // Makes the next materials() call copy this list.
  ownMade_ = false;
}

const MeshRenderer::MaterialList& MeshRenderer::materials() {
  // A `material` assigned since the copies were made is a new shared assignment.
  if (ownMade_ && (list_.empty() ? material != nullptr : list_[0] != material)) ownMade_ = false;
  if (!ownMade_) {
    // If material was reassigned after copying, the other slots still hold the earlier copies, so
    // the new copies keep their changes.
    list_ = sharedMaterials();
    for (auto& m : list_)
      if (m != nullptr) m = Material::Copy(*m);
    // Must point at the new copy, or the next call would see a mismatch with slot 0 and copy
    // again.
    material = list_.empty() ? nullptr : list_[0];
    ownMade_ = true;
  }
  return list_;
}

void MeshRenderer::SetMaterials(MaterialList list) {
  list_ = std::move(list);
  material = list_.empty() ? nullptr : list_[0];
  // The given list counts as the renderer's own, so materials() returns it without copying.
  ownMade_ = true;
}


#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
// A renderer's walk reads all three lines of a mesh renderer, its mesh in the third.
static_assert(detail::LineOfField(offsetof(MeshRenderer, mesh) + sizeof(MeshRenderer::mesh) - 1) == 2 &&
                  detail::LinesOfObject(sizeof(MeshRenderer)) == 3,
              "a mesh renderer takes three lines, its mesh in the third");
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace platform
