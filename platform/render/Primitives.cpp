/*
 * Builds the vertices, uv and triangles of six shapes and wraps them as meshes or as complete
 * scene objects. The helpers append to a Shape and offset their indices by the vertices already in
 * it, which lets the cube be made of six quads. PrimitiveMesh picks the helper, moves the finished
 * lists into a new Mesh and measures its bounds; CreatePrimitive adds the object, renderer and
 * collider. Triangles are ordered so that the cross product of their first two edges points out of
 * the shape, and new ones must keep to that.
 */
#include "platform/render/Primitives.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace platform {

namespace {

constexpr int kSegments = 16;  // around a round shape
// Must stay even: AddRoundBody takes ring kRings / 2 for the equator, and an odd count has no ring
// there.
constexpr int kRings = 8;      // from pole to pole of a sphere

// A shape's lists as they are built, handed to the mesh whole.
struct Shape {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
};

// The corners go bottom-left, top-left, top-right, bottom-right as the texture is seen, to match
// the uv below; the reverse order would turn the face round. A second quad has first = 4 and so
// uses the indices 4, 5, 6 and 4, 6, 7.
void AddQuad(Shape& shape, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  const int first = static_cast<int>(shape.vertices.size());
  for (const Vector3& v : {a, b, c, d}) shape.vertices.push_back(v);
  shape.uv.insert(shape.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
  shape.triangles.insert(shape.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// A sphere of the radius whose middle is stretched by `stretch` along y (the capsule's straight part).
void AddRoundBody(Shape& shape, float radius, float stretch) {
  const int first = static_cast<int>(shape.vertices.size());
  for (int ring = 0; ring <= kRings; ++ring) {
    const float polar = std::numbers::pi_v<float> * static_cast<float>(ring) / kRings;
    // Rings above the middle move up by stretch and those below move down, while the middle one
    // stays. With radius and stretch both 0.5 the poles land at 1 and -1, which makes the capsule
    // 2 high.
    const float y = std::cos(polar) * radius + (ring < kRings / 2 ? stretch : ring > kRings / 2 ? -stretch : 0.0f);
    const float r = std::sin(polar) * radius;
    // One vertex more than there are segments: the last repeats the first position but holds u = 1
    // instead of 0. With a shared vertex the last strip would run the whole texture backwards.
    for (int s = 0; s <= kSegments; ++s) {
      const float around = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
      shape.vertices.emplace_back(r * std::cos(around), y, r * std::sin(around));
      shape.uv.emplace_back(static_cast<float>(s) / kSegments, 1.0f - static_cast<float>(ring) / kRings);
    }
  }
  // A row is 17 vertices, so the vertex below a is a + 17. At the poles a ring shrinks to a point,
  // and one triangle of each pair there has practically no area.
  const int row = kSegments + 1;
  for (int ring = 0; ring < kRings; ++ring) {
    for (int s = 0; s < kSegments; ++s) {
      const int a = first + ring * row + s;
      const int b = a + row;
      shape.triangles.insert(shape.triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
}

void AddCylinder(Shape& shape) {
  const int first = static_cast<int>(shape.vertices.size());
  for (int s = 0; s <= kSegments; ++s) {
    const float around = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
    const float x = 0.5f * std::cos(around);
    const float z = 0.5f * std::sin(around);
    shape.vertices.emplace_back(x, 1.0f, z);
    shape.vertices.emplace_back(x, -1.0f, z);
    shape.uv.emplace_back(static_cast<float>(s) / kSegments, 1.0f);
    shape.uv.emplace_back(static_cast<float>(s) / kSegments, 0.0f);
  }
  for (int s = 0; s < kSegments; ++s) {
    // Top and bottom vertices alternate: a is the top one of segment s, a + 1 lies below it, and a
    // + 2 and a + 3 are the next pair.
    const int a = first + 2 * s;
    shape.triangles.insert(shape.triangles.end(), {a, a + 2, a + 1, a + 2, a + 3, a + 1});
  }
  // The two caps, fanned from their centres.
  for (const float y : {1.0f, -1.0f}) {
    // Read before the centre is added, so it is that vertex's index, and rim vertex s follows at
    // centre + 1 + s.
    const int centre = static_cast<int>(shape.vertices.size());
    shape.vertices.emplace_back(0.0f, y, 0.0f);
    shape.uv.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= kSegments; ++s) {
      const float around = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
      shape.vertices.emplace_back(0.5f * std::cos(around), y, 0.5f * std::sin(around));
      // The cap shows a disc cut from the texture, so it cannot reuse the side's rim vertices,
      // whose uv wraps round.
      shape.uv.emplace_back(0.5f + 0.5f * std::cos(around), 0.5f + 0.5f * std::sin(around));
    }
    for (int s = 0; s < kSegments; ++s) {
      // The bottom cap takes its rim in the opposite order so that it faces down.
      if (y > 0)
        shape.triangles.insert(shape.triangles.end(), {centre, centre + s + 2, centre + s + 1});
      else
        shape.triangles.insert(shape.triangles.end(), {centre, centre + s + 1, centre + s + 2});
    }
  }
}

// Uses 24 vertices instead of 8, because a corner shared by three faces could hold only one uv for
// all of them.
void AddCube(Shape& shape) {
  const float h = 0.5f;
  AddQuad(shape, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // front (towards -z)
  AddQuad(shape, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // back
  AddQuad(shape, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // left
  AddQuad(shape, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // right
  AddQuad(shape, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // top
  AddQuad(shape, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom
}

}  // namespace

std::string_view PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
  }
  return "Primitive";
}

// A value outside the enum matches no case and yields a mesh without vertices, named "Primitive".
std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type) {
  Shape shape;
  switch (type) {
    case PrimitiveType::Sphere: AddRoundBody(shape, 0.5f, 0.0f); break;
    case PrimitiveType::Capsule: AddRoundBody(shape, 0.5f, 0.5f); break;
    case PrimitiveType::Cylinder: AddCylinder(shape); break;
    case PrimitiveType::Cube: AddCube(shape); break;
    case PrimitiveType::Plane: AddQuad(shape, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}); break;
    case PrimitiveType::Quad:
      AddQuad(shape, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
      break;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetName(std::string(PrimitiveName(type)));
  mesh->SetVertices(std::move(shape.vertices));
  mesh->SetUV(std::move(shape.uv));
  mesh->SetTriangles(std::move(shape.triangles));
  // Needs the vertices to be set already. Without this call each GetBounds would walk them again.
  mesh->RecalculateBounds();
  return mesh;
}

GameObject* CreatePrimitive(PrimitiveType type) {
  GameObject* object = GameObject::Create(std::string(PrimitiveName(type)));
  std::shared_ptr<Mesh> mesh = PrimitiveMesh(type);
  object->AddComponent<MeshRenderer>()->mesh = mesh;
  switch (type) {
    case PrimitiveType::Cube: object->AddComponent<BoxCollider>(); break;
    case PrimitiveType::Sphere: object->AddComponent<SphereCollider>(); break;
    // The remaining shapes collide with the same mesh they are drawn with, not with a copy.
    default: object->AddComponent<MeshCollider>()->sharedMesh = mesh; break;
  }
  return object;
}

}  // namespace platform
