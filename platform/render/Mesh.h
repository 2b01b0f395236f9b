#pragma once
// A mesh built at run time (quads, hexes, arrows) and the renderer that draws it with its material.
// Triangles index the vertices three at a time; uv and colors, when given, have one entry per vertex (uv
// 0..1 over the material's texture; colors multiply the texture and the material's colour). Vertices are in
// the renderer's local space.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Version.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace platform {

class Mesh {
 public:
  Mesh() = default;
  // A copy is a new content: it takes its own version.
  Mesh(const Mesh& other) { *this = other; }
  Mesh& operator=(const Mesh& other);

  // Each setter keeps the version when the list is the same bit for bit (a game that sets what a mesh
  // holds every frame changes nothing).
  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);
  const std::vector<int>& triangles() const { return triangles_; }
  void SetTriangles(std::vector<int> triangles);
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUV(std::vector<Vector2> uv);
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> colors);

  void Clear();
  // Whether every triangle index names a vertex and uv and colors are each empty or match the vertices.
  bool IsValid() const;

  // The box around the vertices, as last recalculated; a mesh never recalculated measures its vertices at
  // each ask. Meshes whose vertices stay put recalculate once, so a visibility test costs no vertex walk.
  void RecalculateBounds();
  void GetBounds(Vector3& min, Vector3& max) const;
  // Whether the bounds were recalculated (else they are measured from the vertices at each ask).
  bool hasBounds() const { return hasBounds_; }

  // Changes with every write that changes the mesh (a setter, Clear, RecalculateBounds) and with every copy
  // or assignment; never the same for two meshes, so a reader that kept a copy of the content compares this
  // number instead of the content.
  std::uint64_t version() const { return version_; }

 private:
  void Changed() { version_ = NextVersion(); }

  // What a draw list reads of every mesh each frame (the version, the bounds and whether there are
  // vertices) lies together at the front.
  std::uint64_t version_ = NextVersion();
  bool hasBounds_ = false;
  Vector3 boundsMin_;
  Vector3 boundsMax_;
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::string name_;
};

// Its materials come as two lists: sharedMaterials as assigned (shared with every renderer they were given
// to), and materials, the renderer's own copies, made once on the first read after an assignment; the
// first entry of whichever list was last set or read is the renderer's `material`, which it draws with.
class MeshRenderer : public Renderer {
 public:
  using MaterialList = std::vector<std::shared_ptr<Material>>;

  MeshRenderer() { AddKind(component_kind::kMeshRenderer); }

  std::shared_ptr<Mesh> mesh;

  bool LocalBounds(Vector3& min, Vector3& max) const override;

  // As assigned; a list of one `material` when none was assigned.
  MaterialList sharedMaterials() const;
  void SetSharedMaterials(MaterialList list);
  // The renderer's own copies of the shared list (null entries stay null).
  const MaterialList& materials();
  // Takes the list as the renderer's own (no copies are made of it).
  void SetMaterials(MaterialList list);

 private:
  MaterialList list_;
  bool ownMade_ = false;  // list_ holds this renderer's copies
};

}  // namespace platform
