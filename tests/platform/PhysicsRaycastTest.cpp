// Ray casts against boxes, spheres and meshes, and the plane's ray cast.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Plane.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/Physics.h"
#include "tests/support/FramePump.h"

using platform::BoxCollider;
using platform::GameObject;
using platform::MeshCollider;
using platform::Physics;
using platform::Ray;
using platform::RaycastHit;
using platform::SphereCollider;
using platform::Vector3;

namespace {

// A flat unit hexagon in the x-z plane around the origin, six triangles fanned from the centre.
std::shared_ptr<platform::Mesh> Hexagon(bool reversed = false) {
  // Vertex 0 is the centre and vertices 1 to 6 are the corners, 60 degrees apart, starting at (1,
  // 0, 0).
  auto mesh = std::make_shared<platform::Mesh>();
  std::vector<Vector3> vertices{Vector3::zero};
  for (int k = 0; k < 6; ++k) {
    float a = static_cast<float>(k) * 60.0f * platform::Mathf::Deg2Rad;
    vertices.emplace_back(std::cos(a), 0.0f, std::sin(a));
  }
  std::vector<int> triangles;
  for (int k = 0; k < 6; ++k) {
    // The last triangle closes the ring: for k = 5, a is 6 and b wraps round to 1.
    int a = 1 + k, b = 1 + (k + 1) % 6;
    // Swapping the two corners turns the winding round, so the same surface faces the other way.
    if (reversed) std::swap(a, b);
    triangles.insert(triangles.end(), {0, a, b});
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

// Lists the objects' names in the order of the hits, so one comparison checks both which colliders
// were hit and their order.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.collider->gameObject()->name());
  return names;
}

// Starts at y = 10 and points straight down through the origin, so the expected distance is 10
// minus the height of the surface.
const Ray kDown({0, 10, 0}, {0, -1, 0});

TEST(PhysicsRaycastTest, HitsComeInColliderCreationOrderWhateverTheirDistanceOrEnabling) {
  testing_support::FramePump pump;
  auto* low = GameObject::Create("low")->AddComponent<BoxCollider>();  // top face at y = 0.5
  auto* high = GameObject::Create("high")->AddComponent<SphereCollider>();
  high->transform()->SetPosition({0, 5, 0});  // top at y = 5.5
  auto* hex = GameObject::Create("hex")->AddComponent<MeshCollider>();
  hex->sharedMesh = Hexagon();
  hex->transform()->SetPosition({0, 2, 0});

  // Re-enabling the first collider puts it last in the enabled list; the hits keep creation order.
  low->SetEnabled(false);
  low->SetEnabled(true);
  // The distances are 10 - 0.5 = 9.5, 10 - 5.5 = 4.5 and 10 - 2 = 8. Sorting by distance would
  // give high, hex, low, so this list can only come from creation order.
  auto hits = Physics::RaycastAll(kDown);
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"low", "high", "hex"}));
  EXPECT_NEAR(hits[0].distance, 9.5f, 1e-4f);
  EXPECT_NEAR(hits[1].distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hits[2].distance, 8.0f, 1e-4f);
  for (const auto& h : hits) {
    EXPECT_TRUE(h.normal == Vector3::up) << h.collider->name();
    EXPECT_TRUE(h.point == kDown.GetPoint(h.distance));
  }
  EXPECT_EQ(hits[2].transform(), hex->transform());

  // The distance limit is inclusive and cuts the farther hits.
  EXPECT_EQ(Names(Physics::RaycastAll(kDown, 8.0f)), (std::vector<std::string>{"high", "hex"}));
  // A negative limit or one that is not a number finds nothing; neither is taken to mean an
  // unlimited ray.
  EXPECT_TRUE(Physics::RaycastAll(kDown, -1.0f).empty());
  EXPECT_TRUE(Physics::RaycastAll(kDown, std::nanf("")).empty());
}

TEST(PhysicsRaycastTest, OnlyEnabledCollidersOnActiveObjectsInTheMaskAreHit) {
  // All five boxes stand at the origin under the same ray, so what separates them is the layer,
  // the collider's enabling and the object's activity, not geometry.
  testing_support::FramePump pump;
  GameObject* plain = GameObject::Create("plain");
  plain->AddComponent<BoxCollider>();
  GameObject* ignored = GameObject::Create("ignored");
  ignored->AddComponent<BoxCollider>();
  ignored->SetLayer(2);
  GameObject* picked = GameObject::Create("picked");
  picked->AddComponent<BoxCollider>()->isTrigger = true;  // triggers answer ray casts too
  picked->SetLayer(9);
  GameObject* off = GameObject::Create("off");
  off->AddComponent<BoxCollider>()->SetEnabled(false);
  GameObject* hidden = GameObject::Create("hidden");
  hidden->AddComponent<BoxCollider>();
  hidden->SetActive(false);

  // With no mask given, layer 2 is left out while layer 9 is included; asking for AllLayers below
  // brings layer 2 back. The disabled collider and the inactive object stay out under either mask.
  EXPECT_EQ(Names(Physics::RaycastAll(kDown)), (std::vector<std::string>{"plain", "picked"}));
  // A mask has one bit for each layer, so 1 << 9 selects layer 9 alone. A mask of 0 selects none,
  // and the 1 used further down selects layer 0.
  EXPECT_EQ(Names(Physics::RaycastAll(kDown, 100.0f, 1 << 9)), (std::vector<std::string>{"picked"}));
  EXPECT_EQ(Names(Physics::RaycastAll(kDown, 100.0f, Physics::AllLayers)),
            (std::vector<std::string>{"plain", "ignored", "picked"}));
  EXPECT_TRUE(Physics::RaycastAll(kDown, 100.0f, 0).empty());
  // Destroy takes effect when the frame ends, so a ray cast later in the same frame still meets
  // the box.
  platform::Object::Destroy(plain);
  EXPECT_EQ(Names(Physics::RaycastAll(kDown, 100.0f, 1)), (std::vector<std::string>{"plain"}));
  pump.Step();  // destroyed at the end of the frame
  EXPECT_TRUE(Physics::RaycastAll(kDown, 100.0f, 1).empty());
}

// One row of a ray table. Distance and normal count only where a hit is expected, so the rows for
// misses fill them with zeros.
struct ShapeCase {
  const char* what;
  Ray ray;
  bool hits;
  float distance;
  Vector3 normal;
};

// Each case's ray meets the one collider at the distance with the normal, or misses it.
template <std::size_t N>
void ExpectHits(const ShapeCase (&cases)[N]) {
  for (const auto& c : cases) {
    auto hits = Physics::RaycastAll(c.ray);
    // Exactly one hit is required, so the scene must hold no other collider on the ray. The fatal
    // check also guards the hits[0] below; it leaves this function, not the test that called it.
    ASSERT_EQ(hits.size(), c.hits ? 1u : 0u) << c.what;
    if (!c.hits) continue;
    EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f) << c.what;
    EXPECT_TRUE(hits[0].normal == c.normal) << c.what;
  }
}

// A box 2 x 1 x 4 at (10, 0, 0), turned 90 degrees about y and scaled 2 along its own x: it spans x 8..12,
// y -0.5..0.5 and z -2..2.
TEST(PhysicsRaycastTest, ABoxIsMetInItsObjectsTurnedAndScaledSpace) {
  testing_support::FramePump pump;
  auto* box = GameObject::Create("box")->AddComponent<BoxCollider>();
  box->size = {2, 1, 4};
  box->transform()->SetPosition({10, 0, 0});
  box->transform()->SetRotation(platform::Quaternion::Euler(0, 90, 0));
  box->transform()->SetLocalScale({2, 1, 1});
  // The scale works along the box's own x before the turn. Applied along the world's x after it,
  // the box would span x 6..14 and z -1..1: the first ray would then meet it at 6 rather than 8,
  // and the third, at z = 1.5, would miss.
  const ShapeCase cases[] = {
      {"from -x onto the long end", Ray({0, 0, 0}, {1, 0, 0}), true, 8.0f, {-1, 0, 0}},
      {"from +z onto the scaled side", Ray({10, 0, 10}, {0, 0, -1}), true, 8.0f, {0, 0, 1}},
      {"from above", Ray({11.5f, 3, 1.5f}, {0, -1, 0}), true, 2.5f, {0, 1, 0}},
      {"just past the scaled side", Ray({10, 3, 2.1f}, {0, -1, 0}), false, 0, {}},
      {"pointing away", Ray({0, 0, 0}, {-1, 0, 0}), false, 0, {}},
      {"starting inside", Ray({10, 0, 0}, {1, 0, 0}), false, 0, {}},
  };
  ExpectHits(cases);
}

TEST(PhysicsRaycastTest, ASphereScalesWithItsLargestAxisAndIsMissedFromInside) {
  testing_support::FramePump pump;
  auto* sphere = GameObject::Create("sphere")->AddComponent<SphereCollider>();
  sphere->center = {0, 0, 1};
  // The default radius 0.5 times the largest scale 3 gives 1.5 in every direction, though x and z
  // are not scaled. The ray at x = 1.6 therefore just misses, and the one from y = -10 meets the
  // bottom at -1.5 after 8.5.
  sphere->transform()->SetLocalScale({1, 3, 1});  // radius 1.5, centre (0, 0, 1)
  const ShapeCase cases[] = {
      {"from below", Ray({0, -10, 1}, {0, 1, 0}), true, 8.5f, {0, -1, 0}},
      {"grazing past", Ray({1.6f, -10, 1}, {0, 1, 0}), false, 0, {}},
      {"behind", Ray({0, 10, 1}, {0, 1, 0}), false, 0, {}},
      {"starting inside", Ray({0, 0, 1}, {0, 1, 0}), false, 0, {}},
  };
  ExpectHits(cases);
}

TEST(PhysicsRaycastTest, AMeshIsHitOnEitherFaceAtItsNearestTriangle) {
  testing_support::FramePump pump;
  // Both windings must give the same results, because the normal is turned against the ray instead
  // of following the order of the corners.
  for (bool reversed : {false, true}) {
    auto* hex = GameObject::Create("hex")->AddComponent<MeshCollider>();
    hex->sharedMesh = Hexagon(reversed);
    hex->transform()->SetPosition({5, 1, 0});
    hex->transform()->SetLocalScale({2, 1, 2});  // corners 2 from the centre
    // The scaled hexagon lies at y = 1 with a corner at x = 7. The first ray runs onto the edge
    // shared by the first and last triangles and still counts as one hit. The slanted one goes
    // down 1 and across 1, hence the root of 2; a ray within the plane meets nothing.
    const ShapeCase cases[] = {
        {"from above, off centre", Ray({6.5f, 4, 0}, {0, -1, 0}), true, 3.0f, {0, 1, 0}},
        {"from below", Ray({5, -1, 0.5f}, {0, 1, 0}), true, 2.0f, {0, -1, 0}},
        {"slanted", Ray({5, 2, -1}, Vector3(0, -1, 1)), true, std::sqrt(2.0f), {0, 1, 0}},
        {"outside the scaled corner", Ray({7.1f, 4, 0}, {0, -1, 0}), false, 0, {}},
        {"in the plane", Ray({0, 1, 0}, {1, 0, 0}), false, 0, {}},
    };
    SCOPED_TRACE(reversed ? "reversed winding" : "first winding");
    ExpectHits(cases);
    // The object has to be gone at once: left until the end of the frame, it would be met together
    // with the hexagon of the next round and the count of one would fail.
    platform::Object::DestroyImmediate(hex->gameObject());
  }

  // Two layers of one mesh: the nearer triangle is the hit; a triangle naming a missing vertex is skipped.
  auto mesh = Hexagon();
  std::vector<Vector3> vertices = mesh->vertices();
  std::vector<int> triangles = mesh->triangles();
  // The first layer has 7 vertices, so the copy of vertex i has index i + 7. The count is taken
  // before the loop because the list grows while it is being copied.
  std::size_t first = vertices.size();
  for (std::size_t i = 0; i < first; ++i) vertices.push_back(vertices[i] + Vector3(0, 1, 0));
  for (std::size_t i = 0, n = triangles.size(); i < n; ++i) triangles.push_back(triangles[i] + static_cast<int>(first));
  triangles.insert(triangles.end(), {0, 1, 99});
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  auto* layered = GameObject::Create("layered")->AddComponent<MeshCollider>();
  layered->sharedMesh = mesh;
  // The layers lie at y = 0 and y = 1, so the ray meets them at 10 and 9. One collider gives one
  // hit, the nearer. The triangle naming vertex 99 of 14 spoils nothing.
  auto hits = Physics::RaycastAll(kDown);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 9.0f, 1e-4f);
  // A collider without a mesh is allowed and simply gives no hit.
  layered->sharedMesh = nullptr;
  EXPECT_TRUE(Physics::RaycastAll(kDown).empty());
}

TEST(PlaneTest, RaycastGivesTheDistanceAheadTheNegativeOneBehindAndZeroWhenParallel) {
  const platform::Plane ground(Vector3(0, 2, 0), Vector3(7, 3, -4));  // y = 3, normal normalized
  EXPECT_TRUE(ground.normal == Vector3::up);
  // The distance is the negated dot product of the unit normal and the point: -(1 * 3) = -3. The
  // given normal of length 2 would give -6 if it were not normalized first.
  EXPECT_FLOAT_EQ(ground.distance, -3.0f);
  struct Case {
    const char* what;
    Ray ray;
    bool ahead;
    float enter;
  } cases[] = {
      {"down from above", Ray({1, 13, 1}, {0, -1, 0}), true, 10.0f},
      {"up from below, slanted", Ray({0, 0, 0}, Vector3(3, 3, 0)), true, 3.0f * std::sqrt(2.0f)},
      {"away from it", Ray({0, 5, 0}, {0, 1, 0}), false, -2.0f},
      {"parallel", Ray({0, 5, 0}, {1, 0, 0}), false, 0.0f},
      {"starting on it", Ray({0, 3, 0}, {0, -1, 0}), false, 0.0f},
  };
  for (const auto& c : cases) {
    // The odd starting value shows that the result is written even when the call returns false, as
    // in the parallel case, where it has to become 0.
    float enter = 123.0f;
    EXPECT_EQ(ground.Raycast(c.ray, enter), c.ahead) << c.what;
    EXPECT_NEAR(enter, c.enter, 1e-4f) << c.what;
  }
  // The other constructor takes the distance itself in place of a point.
  EXPECT_TRUE(platform::Plane(Vector3::up, 0.0f).normal == Vector3::up);
}

}  // namespace
