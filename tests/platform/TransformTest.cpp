// Transforms and the maths conventions they rest on (y-up, left-handed, Euler Z then X then Y), plus the
// typed lookups over the hierarchy.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "tests/platform/CoreTestComponents.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Maths, EulerAnglesTurnZThenXThenYInALeftHandedWorld) {
  struct Case {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vector3::forward, Vector3::right},  // turning right about up
      {{90, 0, 0}, Vector3::forward, Vector3::down},   // pitching forward
      {{0, 0, 90}, Vector3::right, Vector3::up},       // rolling
      // Z first: right rolls to up, X pitches up to forward, Y turns forward to right.
      {{90, 90, 90}, Vector3::right, Vector3::right},
      {{90, 90, 0}, Vector3::up, Vector3::right},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
  }
}

TEST(Maths, EulerAnglesRoundTripWithinZeroTo360) {
  const Vector3 angles[] = {{10, 20, 30}, {350, 5, 270}, {45, 180, 0}, {0, 0, 0}, {89, 300, 15}};
  for (const auto& a : angles) {
    SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
    Vector3 back = Quaternion::Euler(a).eulerAngles();
    EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(a));
    for (float v : {back.x, back.y, back.z}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 360.0f);
    }
  }
}

TEST(Maths, ApproximatelyComparesRelativeToTheLargerMagnitude) {
  struct Case {
    float a, b;
    bool equal;
  };
  const Case cases[] = {
      {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false}, {1e6f, 1e6f + 0.5f, true}, {0.0f, 0.0f, true},
      {0.0f, 1e-44f, true},       {0.0f, 1e-30f, false},   {-1.0f, 1.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(platform::Mathf::Approximately(c.a, c.b), c.equal);
  }
}

TEST(Maths, MatrixInverseAndProjectionsRoundTrip) {
  auto trs = platform::Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 0.5f});
  Vector3 p(4, -5, 6);
  ExpectNear(trs.inverse().MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p);
  auto perspective = platform::Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  Vector3 view(1, 2, -10);  // in front of a camera looking down -z
  ExpectNear(perspective.inverse().MultiplyPoint(perspective.MultiplyPoint(view)), view);
  EXPECT_NEAR(platform::Matrix4x4::Ortho(-1, 1, -1, 1, 0, 10).MultiplyPoint({1, 1, 0}).x, 1.0f, 1e-6f);
}

class Transforms : public ::testing::Test {
 protected:
  testing_support::FramePump pump;
};

TEST_F(Transforms, WorldPlacementFollowsTheParentChain) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition({0, 0, 1});
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->forward(), Vector3::right);
  ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
  ExpectNear(child->transform()->InverseTransformPoint(child->transform()->TransformPoint({1, 2, 3})),
             {1, 2, 3});

  // Moving the parent moves the child's cached world placement too.
  parent->transform()->SetPosition({0, 5, 0});
  ExpectNear(child->transform()->position(), {2, 5, 0});
}

TEST_F(Transforms, SetParentKeepsTheWorldPlacementOnlyWhenAsked) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->SetPosition({5, 0, 0});
  parent->transform()->SetLocalScale({2, 1, 1});
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  for (GameObject* o : {a, b}) o->transform()->SetPosition({1, 1, 1});
  a->transform()->SetParent(parent->transform(), true);
  b->transform()->SetParent(parent->transform(), false);
  ExpectNear(a->transform()->position(), {1, 1, 1});
  ExpectNear(a->transform()->localPosition(), {-2, 1, 1});
  ExpectNear(a->transform()->lossyScale(), {1, 1, 1});
  ExpectNear(b->transform()->position(), {7, 1, 1});
  ExpectNear(b->transform()->localPosition(), {1, 1, 1});
}

// A reader keeps the world version with the matrix it read: the version must move whenever the matrix may
// have, at the transform or above it, and stay while nothing did (nor when only a child or a sibling moved).
TEST_F(Transforms, TheWorldVersionMovesWithEveryChangeAtOrAboveATransform) {
  platform::Transform* top = GameObject::Create("Top")->transform();
  platform::Transform* middle = GameObject::Create("Middle")->transform();
  platform::Transform* leaf = GameObject::Create("Leaf")->transform();
  platform::Transform* sibling = GameObject::Create("Sibling")->transform();
  platform::Transform* other = GameObject::Create("Other")->transform();
  middle->SetParent(top, false);
  leaf->SetParent(middle, false);
  sibling->SetParent(middle, false);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"its own position", [&] { leaf->SetLocalPosition({1, 0, 0}); }, true},
      {"the parent's rotation", [&] { middle->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, true},
      {"the grandparent's scale", [&] { top->SetLocalScale({2, 2, 2}); }, true},
      {"a world position through the parent", [&] { leaf->SetPosition({3, 3, 3}); }, true},
      {"a sibling moves", [&] { sibling->SetLocalPosition({0, 4, 0}); }, false},
      {"the leaf's own child comes", [&] { GameObject::Create("Below")->transform()->SetParent(leaf, false); }, false},
      {"another parent, local placement kept", [&] { leaf->SetParent(other, false); }, true},
      {"back, world placement kept", [&] { leaf->SetParent(middle, true); }, true},
      {"the grandparent moves twice before a read", [&] {
         top->SetPosition({1, 0, 0});
         top->SetPosition({2, 0, 0});
       }, true},
  };
  for (const Case& c : cases) {
    // The parent's matrix read first, as a draw pass reading every transform may.
    (void)middle->localToWorldMatrix();
    const std::uint64_t before = leaf->worldVersion();
    const platform::Matrix4x4 matrix = leaf->localToWorldMatrix();
    c.change();
    const std::uint64_t after = leaf->worldVersion();
    EXPECT_EQ(after != before, c.moves) << c.what;
    EXPECT_NE(after, 0u) << c.what;
    if (!c.moves) {
      EXPECT_EQ(std::memcmp(&matrix, &leaf->localToWorldMatrix(), sizeof(matrix)), 0) << c.what;
    }
    EXPECT_EQ(leaf->worldVersion(), after) << c.what << ": read again";
  }
}

TEST_F(Transforms, ChildrenAreOrderedAndFoundByPath) {
  GameObject* root = GameObject::Create("Root");
  for (const char* name : {"A", "B", "C"})
    GameObject::Create(name)->transform()->SetParent(root->transform());
  GameObject::Create("Deep")->transform()->SetParent(root->transform()->GetChild(1));
  platform::Transform* t = root->transform();
  ASSERT_EQ(t->childCount(), 3);
  t->GetChild(2)->SetSiblingIndex(0);
  EXPECT_EQ(t->GetChild(0)->name(), "C");
  EXPECT_EQ(t->GetChild(1)->name(), "A");
  EXPECT_EQ(t->GetChild(2)->GetSiblingIndex(), 2);
  EXPECT_EQ(t->GetChild(3), nullptr);
  ASSERT_NE(t->Find("B/Deep"), nullptr);
  EXPECT_EQ(t->Find("B/Deep")->root(), t);
  EXPECT_EQ(t->Find("B/Nope"), nullptr);
  // A cycle is refused.
  testing_support::LogCapture log;
  t->SetParent(t->Find("B/Deep"));
  EXPECT_EQ(t->parent(), nullptr);
  EXPECT_EQ(log.Count(), 1u);
}

TEST_F(Transforms, LookupsFollowTheHierarchyAndSkipInactiveObjectsUnlessAsked) {
  GameObject* root = GameObject::Create("Root");
  GameObject* on = GameObject::Create("On");
  GameObject* off = GameObject::Create("Off");
  on->transform()->SetParent(root->transform());
  off->transform()->SetParent(root->transform());
  auto* onMarker = on->AddComponent<core_test::Marker>();
  auto* offMarker = off->AddComponent<core_test::Marker>();
  off->SetActive(false);

  EXPECT_EQ(root->GetComponentInChildren<core_test::Marker>(), onMarker);
  EXPECT_EQ(root->GetComponentsInChildren<core_test::Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<core_test::Marker>(true),
            (std::vector<core_test::Marker*>{onMarker, offMarker}));
  EXPECT_EQ(root->GetComponentsInChildren<platform::Transform>(true).size(), 3u);
  EXPECT_EQ(onMarker->GetComponentInParent<platform::Transform>(), on->transform());
  EXPECT_EQ(offMarker->GetComponentInParent<core_test::Marker>(), nullptr);
  EXPECT_EQ(offMarker->GetComponentInParent<core_test::Marker>(true), offMarker);
  EXPECT_EQ(GameObject::FindObjectOfType<core_test::Marker>(), onMarker);
  EXPECT_EQ(GameObject::FindObjectsOfType<core_test::Marker>(true).size(), 2u);
  // Lookups by a base type find derived components.
  EXPECT_EQ(on->GetComponents<platform::Component>().size(), 2u);
}

TEST_F(Transforms, LayersOutsideTheRangeAreRefused) {
  testing_support::LogCapture log;
  GameObject* o = GameObject::Create("O");
  o->SetLayer(31);
  o->SetLayer(32);
  o->SetLayer(-1);
  EXPECT_EQ(o->layer(), 31);
  EXPECT_EQ(log.Count(), 2u);
}

}  // namespace
