#pragma once
// A mesh built at run time (quads, hexes, arrows) and the renderer that draws it with its material.
// Triangles index the vertices three at a time; uv, when given, has one entry per vertex (0..1 over the
// material's texture). Vertices are in the renderer's local space.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace platform {

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector2> uv;

  void Clear() {
    vertices.clear();
    triangles.clear();
    uv.clear();
  }
  // Whether every triangle index names a vertex and uv is empty or matches the vertices.
  bool IsValid() const;
};

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace platform
