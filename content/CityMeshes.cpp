/*
 * Builds corner and triangle lists for a few flat and solid shapes and hangs a finished mesh on a
 * new child object for drawing. The shape functions share no state; each returns a new mesh, which
 * AddMesh then takes with a colour and a sorting order. In every triangle the cross product of the
 * first two edges points up or outwards, so a new face must keep that corner order.
 */
#include "content/CityMeshes.h"

#include <cmath>
#include <utility>
#include <vector>

#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"

namespace content_meshes {

using platform::Vector2;
using platform::Vector3;

std::shared_ptr<platform::Mesh> Quad(float w, float d, float y) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->SetName("Quad");
  const float x = w * 0.5f, z = d * 0.5f;
  mesh->SetVertices({{-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}});
  // One texture corner per vertex, in the same order: (-x, -z) gets (0, 0) and (x, z) gets (1, 1).
  mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

std::shared_ptr<platform::Mesh> Hexagon(float radius, float y) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->SetName("Hexagon");
  std::vector<Vector3> vertices{{0.0f, y, 0.0f}};
  for (int i = 0; i < 6; ++i) {
    const float angle = static_cast<float>(i) * 3.14159265f / 3.0f;
    // The angle runs from the z axis towards x, so radius 0.55 puts corner 0 at z 0.55 and corner
    // 1 at about x 0.476, z 0.275.
    vertices.push_back({radius * std::sin(angle), y, radius * std::cos(angle)});
  }
  std::vector<int> triangles;
  // Index 0 is the centre. The modulo closes the fan: i = 5 gives 0, 6, 1.
  for (int i = 0; i < 6; ++i) triangles.insert(triangles.end(), {0, 1 + i, 1 + (i + 1) % 6});
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

std::shared_ptr<platform::Mesh> Frame(float w, float d, float thickness, float y) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->SetName("Frame");
  // The thickness is taken inwards: 0.96 wide and 0.06 thick gives x 0.48 and ix 0.42. It must
  // stay below half the shorter side, or the inner corners cross over.
  const float x = w * 0.5f, z = d * 0.5f, ix = x - thickness, iz = z - thickness;
  mesh->SetVertices(
      {{-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {-ix, y, -iz}, {-ix, y, iz}, {ix, y, iz}, {ix, y, -iz}});
  std::vector<int> triangles;
  for (int i = 0; i < 4; ++i) {
    // Outer corners are 0 to 3 and the matching inner ones 4 to 7; the last side, i = 3, joins 3,
    // 0, 4 and 7.
    const int a = i, b = (i + 1) % 4, c = 4 + (i + 1) % 4, e = 4 + i;
    triangles.insert(triangles.end(), {a, b, c, a, c, e});
  }
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

std::shared_ptr<platform::Mesh> Box(float w, float h, float d) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->SetName("Box");
  const float x = w * 0.5f, z = d * 0.5f;
  mesh->SetVertices({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, h, -z}, {-x, h, z}, {x, h, z}, {x, h, -z}});
  // There is no bottom face. The faces share eight corners, so one corner cannot carry a different
  // normal for each face.
  mesh->SetTriangles({4, 5, 6, 4, 6, 7,    // top
                      0, 4, 7, 0, 7, 3,    // front (-z)
                      1, 2, 6, 1, 6, 5,    // back (+z)
                      0, 1, 5, 0, 5, 4,    // left
                      3, 7, 6, 3, 6, 2});  // right
  return mesh;
}

std::shared_ptr<platform::Mesh> Pyramid(float w, float h, float d) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->SetName("Pyramid");
  const float x = w * 0.5f, z = d * 0.5f;
  mesh->SetVertices({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, h, 0}});
  // Four sides meet at the tip, index 4; the base is left open.
  mesh->SetTriangles({0, 4, 3, 1, 2, 4, 0, 1, 4, 3, 4, 2});
  return mesh;
}

platform::MeshRenderer* AddMesh(platform::Transform* parent, std::string name, std::shared_ptr<platform::Mesh> mesh,
                                platform::Color color, int sortingOrder) {
  platform::GameObject* object = platform::GameObject::Create(std::move(name));
  object->transform()->SetParent(parent, false);
  auto* renderer = object->AddComponent<platform::MeshRenderer>();
  // The mesh may be shared: Look in City.cpp passes the same one at each build, so changing it
  // later alters every object drawing it.
  renderer->mesh = std::move(mesh);
  renderer->material = AppService::GetMaterial(color);
  renderer->sortingOrder = sortingOrder;
  return renderer;
}

}  // namespace content_meshes
