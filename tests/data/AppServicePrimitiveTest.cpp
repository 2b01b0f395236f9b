// The debugging markers: every built-in shape is a sound mesh of the engine's size, and the hub's marker
// is that shape without a collider (a ray passes through it), placed, scaled and coloured with a
// material of its own.

#include <gtest/gtest.h>

#include <string>

#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Physics.h"
#include "platform/render/Primitives.h"
#include "platform/render/Ray.h"
#include "tests/support/FramePump.h"

namespace {

using platform::PrimitiveType;
using platform::Vector3;

// Builds the built-in shapes and checks their bounds, then places markers in a scene and casts
// rays at them. The first test needs no scene, because it looks at meshes alone; the second keeps
// a frame pump alive while its objects exist. There the engine's own cube comes first: it proves
// that a ray can hit a shape, so that the miss on the marker means a missing collider.
TEST(Primitives, EveryKindIsASoundMeshOfTheEngineSize) {
  struct Case {
    PrimitiveType type;
    // Extent along each axis, taken from the bounds: the capsule and the cylinder are 2 high, and
    // the plane and the quad have one extent of 0.
    Vector3 size;
  };
  const Case cases[] = {{PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
                        {PrimitiveType::Capsule, {1, 2, 1}},  {PrimitiveType::Cylinder, {1, 2, 1}},
                        {PrimitiveType::Plane, {10, 0, 10}},  {PrimitiveType::Quad, {1, 1, 0}}};
  for (const Case& c : cases) {
    auto mesh = platform::PrimitiveMesh(c.type);
    const std::string name(platform::PrimitiveName(c.type));
    EXPECT_EQ(mesh->name(), name);
    EXPECT_TRUE(mesh->IsValid()) << name;
    EXPECT_FALSE(mesh->triangles().empty()) << name;
    Vector3 min, max;
    mesh->GetBounds(min, max);
    EXPECT_NEAR(max.x - min.x, c.size.x, 1e-4f) << name;
    EXPECT_NEAR(max.y - min.y, c.size.y, 1e-4f) << name;
    EXPECT_NEAR(max.z - min.z, c.size.z, 1e-4f) << name;
    EXPECT_NEAR(max.x + min.x, 0.0f, 1e-4f) << name << " is centred";
  }
}

TEST(Primitives, TheHubsMarkerHasNoColliderAndItsOwnColouredMaterial) {
  testing_support::FramePump pump;
  const platform::Ray down({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
  // The engine's shape takes a pick; the marker does not.
  platform::GameObject* plain = platform::CreatePrimitive(PrimitiveType::Cube);
  ASSERT_NE(plain->GetComponent<platform::BoxCollider>(), nullptr);
  EXPECT_EQ(platform::Physics::RaycastAll(down).size(), 1u);
  platform::Object::DestroyImmediate(plain);

  const platform::Color red(1.0f, 0.0f, 0.0f, 1.0f);
  platform::GameObject* marker = AppService::CreatePrimitive(PrimitiveType::Sphere, {1.0f, 2.0f, 3.0f}, 0.5f, red);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetComponent<platform::Collider>(), nullptr);
  // Aimed from above at the marker's own x and z, so a collider on the sphere would be hit.
  EXPECT_TRUE(platform::Physics::RaycastAll(platform::Ray({1.0f, 10.0f, 3.0f}, {0.0f, -1.0f, 0.0f})).empty());
  EXPECT_EQ(marker->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(marker->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
  auto* renderer = marker->GetComponent<platform::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->mesh, nullptr);
  ASSERT_NE(renderer->material, nullptr);
  EXPECT_EQ(renderer->material->color(), red);
  // The shader is the one of the material the service hands out for this colour, while the
  // material object is not shared with the next marker.
  EXPECT_EQ(renderer->material->shader(), AppService::GetMaterial(red)->shader());

  // This overload takes a scale for each axis, whereas the one above spreads a single number over
  // all three.
  platform::GameObject* other =
      AppService::CreatePrimitive(PrimitiveType::Cube, {}, Vector3(1.0f, 2.0f, 3.0f), platform::Color::white);
  EXPECT_EQ(other->transform()->localScale(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_NE(other->GetComponent<platform::MeshRenderer>()->material, renderer->material) << "a material each";
  EXPECT_EQ(other->name(), "Cube");
  platform::GameObject* named = AppService::CreatePrimitive(PrimitiveType::Quad, {}, 2.0f, red, "Target marker");
  EXPECT_EQ(named->name(), "Target marker");
  EXPECT_EQ(named->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));
  // Removed at once, so that no marker stays in the scene for a later test.
  for (platform::GameObject* object : {marker, other, named}) platform::Object::DestroyImmediate(object);
}

}  // namespace
