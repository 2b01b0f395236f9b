// Transforms and the maths conventions they rest on (y-up, left-handed, Euler Z then X then Y), plus the
// typed lookups over the hierarchy.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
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
      // The same matrix comes out, but it is worked out anew: the version moves all the same.
      {"the grandparent moves away and back before a read", [&] {
         const Vector3 was = top->localPosition();
         top->SetLocalPosition(was + Vector3(1, 0, 0));
         top->SetLocalPosition(was);
       }, true},
      {"the grandparent moves, the parent is read, a sibling moves", [&] {
         top->SetLocalPosition(top->localPosition() + Vector3(0, 1, 0));
         (void)middle->localToWorldMatrix();
         sibling->SetLocalPosition({0, 5, 0});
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

// The world matrix, rotation and scale of a transform worked out from scratch, down its chain from the top,
// by the engine's own sums: what a transform read after any sequence of changes must give, to the bit.
struct Fresh {
  platform::Matrix4x4 matrix;
  Quaternion rotation;
  Vector3 scale;
};
Fresh FromScratch(const platform::Transform* t) {
  const Fresh local{platform::Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()),
                    t->localRotation(), t->localScale()};
  if (t->parent() == nullptr) return local;
  const Fresh above = FromScratch(t->parent());
  return {above.matrix * local.matrix, (above.rotation * local.rotation).normalized(),
          Vector3::Scale(above.scale, local.scale)};
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A chain four deep with siblings at each level, changed by a few steps and read between them in every
// order the cases give. Every transform's matrix, rotation and scale must then equal what its chain gives
// from scratch: a matrix kept where it should have been worked out again, or worked out by other sums, shows.
TEST_F(Transforms, EveryWorldPlacementEqualsTheOneWorkedOutFromScratchAfterAnySequenceOfChanges) {
  struct Tree {
    platform::Transform* top;
    platform::Transform* a;       // under top
    platform::Transform* b;       // under a
    platform::Transform* c;       // under b: depth 4
    platform::Transform* aSide;   // a sibling of a
    platform::Transform* bSide;   // a sibling of b
    platform::Transform* cSide;   // a sibling of c
    platform::Transform* loose;   // another top-level transform
  };
  struct Case {
    const char* what;
    std::function<void(Tree&)> steps;
  };
  auto read = [](platform::Transform* t) { (void)t->localToWorldMatrix(); };
  const std::vector<Case> cases = {
      {"nothing changes", [](Tree&) {}},
      {"the leaf moves", [](Tree& t) { t.c->SetLocalPosition({0.5f, -1, 2}); }},
      {"the top turns, scales and moves",
       [](Tree& t) {
         t.top->SetLocalRotation(Quaternion::Euler(10, 20, 30));
         t.top->SetLocalScale({2, 0.5f, 3});
         t.top->SetLocalPosition({-4, 1, 7});
       }},
      // What a dirty mark that stops early relies on: a change below, then one above, then the one below
      // read first.
      {"a child changed, then its parent, then the child read",
       [&](Tree& t) {
         t.c->SetLocalPosition({1, 1, 1});
         t.b->SetLocalRotation(Quaternion::Euler(0, 45, 0));
         read(t.c);
       }},
      {"a child read, its parent changed, a sibling read, the child read",
       [&](Tree& t) {
         read(t.c);
         t.b->SetLocalPosition({0, 3, 0});
         read(t.cSide);
         read(t.c);
       }},
      {"a read between two writes of the grandparent",
       [&](Tree& t) {
         t.a->SetLocalPosition({2, 0, 0});
         read(t.c);
         t.a->SetLocalPosition({3, 0, 0});
       }},
      {"a re-parent under a changed parent",
       [&](Tree& t) {
         read(t.c);
         t.bSide->SetLocalScale({4, 4, 4});
         t.c->SetParent(t.bSide, false);
       }},
      {"a re-parent keeping the world placement, under a turned parent",
       [&](Tree& t) {
         t.aSide->SetLocalRotation(Quaternion::Euler(90, 0, 0));
         t.b->SetParent(t.aSide, true);
       }},
      {"a subtree moved to the top level and back",
       [&](Tree& t) {
         t.b->SetParent(nullptr, false);
         read(t.c);
         t.top->SetLocalPosition({9, 9, 9});
         t.b->SetParent(t.a, false);
       }},
      {"the loose transform takes the chain in",
       [&](Tree& t) {
         t.loose->SetLocalRotation(Quaternion::Euler(0, 0, 60));
         t.top->SetParent(t.loose, false);
       }},
      {"deactivated, moved and activated again",
       [&](Tree& t) {
         t.a->gameObject()->SetActive(false);
         t.b->SetLocalPosition({0, 0, -2});
         t.a->gameObject()->SetActive(true);
       }},
      // Unturned and unscaled transforms under a parent whose matrix holds negative zeros, huge values and
      // (below) an infinity: the product's zero signs and NaNs must come out as the full sum gives them.
      {"negative zeros and a mirror above unturned parts",
       [&](Tree& t) {
         t.top->SetLocalScale({-1, 1, -0.0f});
         t.a->SetLocalPosition({-0.0f, 0, -0.0f});
         t.c->SetLocalPosition({-0.0f, -0.0f, 1e30f});
       }},
      {"an infinite scale above unturned parts",
       [&](Tree& t) { t.a->SetLocalScale({std::numeric_limits<float>::infinity(), 1, 1}); }},
      {"the grandparent moved, a grandchild read, the grandparent moved back",
       [&](Tree& t) {
         const Vector3 was = t.a->localPosition();
         t.a->SetLocalPosition({-3, 0, 1});
         read(t.c);
         t.a->SetLocalPosition(was);
       }},
      // Reading one sibling cleans the chain above it but leaves the other dirty; a mark from above then
      // meets a clean middle with a dirty transform under it.
      {"a partly read subtree whose top changes again",
       [&](Tree& t) {
         t.b->SetLocalPosition({0, 1, 0});
         read(t.cSide);
         t.a->SetLocalRotation(Quaternion::Euler(0, 0, 20));
         read(t.cSide);
         t.top->SetLocalScale({1, 2, 1});
       }},
      {"a subtree read clean, re-parented keeping its world placement, its new parent then moved",
       [&](Tree& t) {
         read(t.c);
         t.b->SetParent(t.aSide, true);
         read(t.cSide);
         t.aSide->SetLocalPosition({0, -2, 0});
       }},
      {"a clean subtree moved under a parent changed but not read",
       [&](Tree& t) {
         t.aSide->SetLocalScale({3, 3, 3});
         t.b->SetParent(t.aSide, false);
       }},
      {"a sibling changed after the other was read in the same frame",
       [&](Tree& t) {
         t.b->SetLocalPosition({0, 2, 0});
         read(t.c);
         t.cSide->SetLocalRotation(Quaternion::Euler(30, 0, 0));
         read(t.c);
       }},
      {"a leaf's rotation set to its own value",
       [&](Tree& t) {
         read(t.c);
         t.c->SetLocalRotation(t.c->localRotation());
       }},
  };
  for (const Case& c : cases) {
    Tree t{};
    t.top = GameObject::Create("Top")->transform();
    t.loose = GameObject::Create("Loose")->transform();
    auto under = [](platform::Transform* parent, const char* name, Vector3 at) {
      platform::Transform* child = GameObject::Create(name)->transform();
      child->SetParent(parent, false);
      child->SetLocalPosition(at);
      return child;
    };
    t.a = under(t.top, "A", {1, 2, 3});
    t.aSide = under(t.top, "ASide", {-1, 0, 0});
    t.b = under(t.a, "B", {0, 0.25f, 0});
    t.b->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    t.bSide = under(t.a, "BSide", {0.5f, 0, 0});
    t.c = under(t.b, "C", {0.1f, 0.2f, 0.3f});
    t.cSide = under(t.b, "CSide", {0, -0.1f, 0});
    t.top->SetLocalPosition({5, 0, -5});
    t.top->SetLocalRotation(Quaternion::Euler(0, 15, 0));
    // Read once, as a frame's draw pass would, so that every matrix is kept before the steps.
    for (platform::Transform* each : {t.top, t.a, t.b, t.c, t.aSide, t.bSide, t.cSide, t.loose}) read(each);
    c.steps(t);
    for (platform::Transform* each : {t.c, t.cSide, t.b, t.bSide, t.a, t.aSide, t.top, t.loose}) {
      const Fresh fresh = FromScratch(each);
      EXPECT_TRUE(SameBits(each->localToWorldMatrix(), fresh.matrix)) << c.what << ": " << each->name();
      EXPECT_TRUE(SameBits(each->rotation(), fresh.rotation)) << c.what << ": " << each->name();
      EXPECT_TRUE(SameBits(each->lossyScale(), fresh.scale)) << c.what << ": " << each->name();
    }
    for (GameObject* o : {t.top->gameObject(), t.loose->gameObject()}) platform::Object::DestroyImmediate(o);
  }
}

// A tree with a chain 24 deep and branches hanging off it, changed, re-parented, grown, cut and read in a
// long pseudo-random sequence, so that marks meet every mix of clean and dirty transforms on their way down,
// and children's lists hold gaps where a child was destroyed. Each read must give what the chain gives
// from scratch, and a version that did not move must come with the very matrix it came with before.
TEST_F(Transforms, LongRandomSequencesOverADeepTreeReadWhatTheChainGivesFromScratch) {
  constexpr int kChain = 24;
  constexpr int kNodes = 40;
  std::minstd_rand random(20261220);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % static_cast<unsigned>(n)); };
  auto value = [&](float low, float high) {
    return low + (high - low) * static_cast<float>(random() % 1000) / 1000.0f;
  };
  std::vector<platform::Transform*> nodes;
  int made = 0;
  auto make = [&](platform::Transform* parent) {
    platform::Transform* t = GameObject::Create("N" + std::to_string(made++))->transform();
    if (parent != nullptr) t->SetParent(parent, false);
    t->SetLocalPosition({value(-1, 1), value(-1, 1), value(-1, 1)});
    nodes.push_back(t);
  };
  for (int i = 0; i < kNodes; ++i) {
    make(i == 0 ? nullptr : nodes[i < kChain ? nodes.size() - 1 : pick(nodes.size())]);
  }
  struct Seen {
    std::uint64_t version = 0;
    platform::Matrix4x4 matrix;
  };
  std::map<const platform::Transform*, Seen> seen;
  auto check = [&](platform::Transform* t, int step) {
    const Fresh fresh = FromScratch(t);
    const std::uint64_t version = t->worldVersion();
    ASSERT_NE(version, 0u);
    ASSERT_TRUE(SameBits(t->localToWorldMatrix(), fresh.matrix)) << "step " << step << ": " << t->name();
    ASSERT_TRUE(SameBits(t->rotation(), fresh.rotation)) << "step " << step << ": " << t->name();
    ASSERT_TRUE(SameBits(t->lossyScale(), fresh.scale)) << "step " << step << ": " << t->name();
    Seen& last = seen[t];
    if (version == last.version) {
      ASSERT_TRUE(SameBits(t->localToWorldMatrix(), last.matrix)) << "step " << step << ": " << t->name();
    }
    last = {version, t->localToWorldMatrix()};
  };
  for (int step = 0; step < 4000; ++step) {
    platform::Transform* t = nodes[pick(nodes.size())];
    switch (pick(10)) {
      case 0:
        t->SetLocalPosition({value(-1, 1), value(-1, 1), value(-1, 1)});
        break;
      case 1:  // half of them unturned, as most parts are
        t->SetLocalRotation(pick(2) == 0 ? Quaternion::identity
                                         : Quaternion::Euler(value(0, 360), value(0, 360), value(0, 360)));
        break;
      case 2:
        t->SetLocalScale(pick(2) == 0 ? Vector3::one : Vector3(value(0.5f, 2), value(0.5f, 2), value(0.5f, 2)));
        break;
      case 3: {
        platform::Transform* parent = pick(6) == 0 ? nullptr : nodes[pick(nodes.size())];
        if (parent == nullptr || !parent->IsChildOf(t)) t->SetParent(parent, pick(2) == 0);
        break;
      }
      case 4:  // a new child, under a transform that may be dirty
        make(t);
        break;
      case 5: {
        // A subtree destroyed, its parent's list left with a gap; the parent is then changed and read
        // before anything else reads that list.
        if (nodes.size() < static_cast<std::size_t>(kNodes / 2) || t->parent() == nullptr) break;
        platform::Transform* parent = t->parent();
        platform::Object::DestroyImmediate(t->gameObject());
        std::erase_if(nodes, [&seen](platform::Transform* each) {
          if (!each->destroyed()) return false;
          seen.erase(each);
          return true;
        });
        parent->SetLocalPosition({value(-1, 1), value(-1, 1), value(-1, 1)});
        check(parent, step);
        break;
      }
      default:
        check(nodes[pick(nodes.size())], step);
        break;
    }
    if (HasFatalFailure()) return;
  }
  for (platform::Transform* t : nodes) check(t, -1);
}

// A destroyed transform leaves its tree for the top level: it keeps the placement it held, or, when a change
// above or at it had not been worked out yet, it is worked out as a top-level transform's.
TEST_F(Transforms, ADestroyedTransformKeepsThePlacementItHeldOrIsWorkedOutAsATopLevelOne) {
  for (bool changedFirst : {false, true}) {
    platform::Transform* top = GameObject::Create("Top")->transform();
    top->SetLocalPosition({10, 0, 0});
    top->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    platform::Transform* child = GameObject::Create("Child")->transform();
    child->SetParent(top, false);
    child->SetLocalPosition({0, 0, 1});
    platform::Transform* below = GameObject::Create("Below")->transform();
    below->SetParent(child, false);
    below->SetLocalPosition({0, 1, 0});
    const platform::Matrix4x4 held = below->localToWorldMatrix();
    const Quaternion heldRotation = child->rotation();
    if (changedFirst) top->SetLocalPosition({20, 0, 0});
    platform::Object::DestroyImmediate(child->gameObject());
    ASSERT_EQ(child->parent(), nullptr);
    if (changedFirst) {
      EXPECT_TRUE(SameBits(below->localToWorldMatrix(), FromScratch(below).matrix));
      EXPECT_TRUE(SameBits(child->rotation(), child->localRotation()));
    } else {
      EXPECT_TRUE(SameBits(below->localToWorldMatrix(), held));
      EXPECT_TRUE(SameBits(child->rotation(), heldRotation));
    }
    platform::Object::DestroyImmediate(top->gameObject());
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
