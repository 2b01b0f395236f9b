#include "platform/render/Mesh.h"

namespace platform {

bool Mesh::IsValid() const {
  if (triangles.size() % 3 != 0) return false;
  if (!uv.empty() && uv.size() != vertices.size()) return false;
  for (int index : triangles) {
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) return false;
  }
  return true;
}

}  // namespace platform
