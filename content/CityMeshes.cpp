#include "content/CityMeshes.h"

#include <cmath>

#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"

namespace content_meshes {

using platform::Vector2;
using platform::Vector3;

std::shared_ptr<platform::Mesh> Quad(float w, float d, float y) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->name = "Quad";
  const float x = w * 0.5f, z = d * 0.5f;
  mesh->vertices = {{-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}};
  mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

std::shared_ptr<platform::Mesh> Hexagon(float radius, float y) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->name = "Hexagon";
  mesh->vertices.push_back({0.0f, y, 0.0f});
  for (int i = 0; i < 6; ++i) {
    const float angle = static_cast<float>(i) * 3.14159265f / 3.0f;
    mesh->vertices.push_back({radius * std::sin(angle), y, radius * std::cos(angle)});
  }
  for (int i = 0; i < 6; ++i) {
    mesh->triangles.insert(mesh->triangles.end(), {0, 1 + i, 1 + (i + 1) % 6});
  }
  return mesh;
}

std::shared_ptr<platform::Mesh> Frame(float w, float d, float thickness, float y) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->name = "Frame";
  const float x = w * 0.5f, z = d * 0.5f, ix = x - thickness, iz = z - thickness;
  mesh->vertices = {{-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {-ix, y, -iz}, {-ix, y, iz}, {ix, y, iz}, {ix, y, -iz}};
  for (int i = 0; i < 4; ++i) {
    const int a = i, b = (i + 1) % 4, c = 4 + (i + 1) % 4, e = 4 + i;
    mesh->triangles.insert(mesh->triangles.end(), {a, b, c, a, c, e});
  }
  return mesh;
}

std::shared_ptr<platform::Mesh> Box(float w, float h, float d) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->name = "Box";
  const float x = w * 0.5f, z = d * 0.5f;
  mesh->vertices = {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, h, -z}, {-x, h, z}, {x, h, z}, {x, h, -z}};
  mesh->triangles = {4, 5, 6, 4, 6, 7,   // top
                     0, 4, 7, 0, 7, 3,   // front (-z)
                     1, 2, 6, 1, 6, 5,   // back (+z)
                     0, 1, 5, 0, 5, 4,   // left
                     3, 7, 6, 3, 6, 2};  // right
  return mesh;
}

std::shared_ptr<platform::Mesh> Pyramid(float w, float h, float d) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->name = "Pyramid";
  const float x = w * 0.5f, z = d * 0.5f;
  mesh->vertices = {{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {0, h, 0}};
  mesh->triangles = {0, 4, 3, 1, 2, 4, 0, 1, 4, 3, 4, 2};
  return mesh;
}

platform::MeshRenderer* AddMesh(platform::Transform* parent, std::string name, std::shared_ptr<platform::Mesh> mesh,
                                platform::Color color, int sortingOrder) {
  platform::GameObject* object = platform::GameObject::Create(std::move(name));
  object->transform()->SetParent(parent, false);
  auto* renderer = object->AddComponent<platform::MeshRenderer>();
  renderer->mesh = std::move(mesh);
  renderer->material = AppService::GetMaterial(color);
  renderer->sortingOrder = sortingOrder;
  return renderer;
}

}  // namespace content_meshes
