// Trigger contacts of the physics step, and the mesh renderer's two material lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Physics.h"
#include "tests/support/FramePump.h"

using platform::Collider;
using platform::GameObject;
using platform::Physics;

namespace {

// Notes each callback as a word and the name of the other side, so a test can compare the whole
// sequence of calls and not just their number.
class TriggerLog : public platform::Component, public platform::ITriggerHandler {
 public:
  std::vector<std::string> calls;
  void OnTriggerEnter(Collider* other) override { calls.push_back("enter " + other->name()); }
  void OnTriggerStay(Collider* other) override { calls.push_back("stay " + other->name()); }
  // The other collider may be null here, which is recorded as gone. Enter and stay use it without
  // a check.
  void OnTriggerExit(Collider* other) override { calls.push_back("exit " + (other ? other->name() : "gone")); }
};

// Two objects, each with its own log, both at the origin until a test moves them. The logs are
// added in the member initializers, so they must stay declared after the objects they are added
// to.
struct Scene {
  GameObject* region = GameObject::Create("region");
  GameObject* mover = GameObject::Create("mover");
  TriggerLog* regionLog = region->AddComponent<TriggerLog>();
  TriggerLog* moverLog = mover->AddComponent<TriggerLog>();
};

TEST(PhysicsTriggersTest, ContactsEnterStayAndExitOnBothSides) {
  testing_support::FramePump pump;
  Scene s;
  auto* box = s.region->AddComponent<platform::BoxCollider>();
  box->isTrigger = true;
  // The box reaches to x = 2 and the sphere has radius 0.5, so they touch up to x = 2.5. At 2.4
  // the sphere's near side is at 1.9, inside; at 2.6 it is at 2.1, outside.
  box->size = {4, 2, 2};
  s.mover->AddComponent<platform::Rigidbody>();
  s.mover->AddComponent<platform::SphereCollider>()->radius = 0.5f;
  s.mover->transform()->SetPosition({10, 0, 0});

  Physics::Simulate();
  EXPECT_TRUE(s.regionLog->calls.empty());
  s.mover->transform()->SetPosition({2.4f, 0, 0});  // the sphere reaches into the box's end
  Physics::Simulate();
  Physics::Simulate();
  // The first step of a contact gives both enter and stay, the second just another stay, so two
  // steps make three calls. The mover hears them too although its own collider is no trigger.
  EXPECT_EQ(s.regionLog->calls, (std::vector<std::string>{"enter mover", "stay mover", "stay mover"}));
  EXPECT_EQ(s.moverLog->calls, (std::vector<std::string>{"enter region", "stay region", "stay region"}));

  s.mover->transform()->SetPosition({2.6f, 0, 0});
  Physics::Simulate();
  EXPECT_EQ(s.regionLog->calls.back(), "exit mover");
  // The exit comes in place of a stay and ends the contact: one more step apart adds nothing to
  // the three earlier calls and the exit.
  Physics::Simulate();
  EXPECT_EQ(s.regionLog->calls.size(), 4u);
}

TEST(PhysicsTriggersTest, ARotatedBoxTestsAlongItsOwnAxesAndAContactNeedsABody) {
  testing_support::FramePump pump;
  Scene s;
  auto* box = s.region->AddComponent<platform::BoxCollider>();
  box->isTrigger = true;
  box->size = {10, 1, 1};
  s.region->transform()->SetRotation(platform::Quaternion::Euler(0, 90, 0));  // long along z now
  auto* sphere = s.mover->AddComponent<platform::SphereCollider>();
  sphere->radius = 0.2f;
  // After the turn the box spans z -5..5 but only x -0.5..0.5. The sphere at z = 4 touches just
  // the turned box, and later at x = 4 it would touch just an unturned one.
  s.mover->transform()->SetPosition({0, 0, 4});

  Physics::Simulate();
  EXPECT_TRUE(s.regionLog->calls.empty());  // no rigid body on either side
  // Neither object moves between the two steps, so the body alone makes the difference. One on
  // either side is enough, here on the one that is not the trigger.
  s.mover->AddComponent<platform::Rigidbody>();
  Physics::Simulate();
  EXPECT_EQ(s.regionLog->calls, (std::vector<std::string>{"enter mover", "stay mover"}));
  s.mover->transform()->SetPosition({4, 0, 0});
  Physics::Simulate();
  EXPECT_EQ(s.regionLog->calls.back(), "exit mover");
}

TEST(PhysicsTriggersTest, ADisabledColliderEndsItsContact) {
  testing_support::FramePump pump;
  Scene s;
  auto* trigger = s.region->AddComponent<platform::SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = 3;
  s.mover->AddComponent<platform::Rigidbody>();
  auto* box = s.mover->AddComponent<platform::BoxCollider>();
  Physics::Simulate();
  // Nothing moves apart: the default box still lies within the trigger's radius of 3. The contact
  // ends because the collider is disabled, and as it still exists the exit carries its name.
  box->SetEnabled(false);
  Physics::Simulate();
  EXPECT_EQ(s.regionLog->calls, (std::vector<std::string>{"enter mover", "stay mover", "exit mover"}));
}

// A step with no trigger enabled has nothing to find, but a collider made a trigger while enabled finds its
// contacts, and one that stops being a trigger still ends them.
TEST(PhysicsTriggersTest, TheTriggerFlagTurnedOnFindsContactsAndTurnedOffEndsThem) {
  testing_support::FramePump pump;
  Scene s;
  auto* box = s.region->AddComponent<platform::BoxCollider>();
  box->size = {4, 2, 2};
  s.mover->AddComponent<platform::Rigidbody>();
  s.mover->AddComponent<platform::SphereCollider>()->radius = 0.5f;
  // The shapes overlap from the start, but with neither marked as a trigger the step reports
  // nothing.
  Physics::Simulate();
  EXPECT_TRUE(s.regionLog->calls.empty());
  box->isTrigger = true;
  Physics::Simulate();
  EXPECT_EQ(s.regionLog->calls, (std::vector<std::string>{"enter mover", "stay mover"}));
  box->isTrigger = false;
  // The first step after the change sends the exit and the second shows that it is not sent again.
  Physics::Simulate();
  Physics::Simulate();
  EXPECT_EQ(s.regionLog->calls, (std::vector<std::string>{"enter mover", "stay mover", "exit mover"}));
  EXPECT_EQ(s.moverLog->calls, (std::vector<std::string>{"enter region", "stay region", "exit region"}));
}

TEST(MeshRendererMaterialsTest, SharedListAsAssignedAndOwnCopiesMadeOncePerRenderer) {
  testing_support::FramePump pump;
  auto stone = std::make_shared<platform::Material>("Standard");
  stone->SetName("stone");
  auto moss = std::make_shared<platform::Material>("Standard");
  moss->SetName("moss");
  auto* a = GameObject::Create("a")->AddComponent<platform::MeshRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<platform::MeshRenderer>();
  a->SetSharedMaterials({stone, moss});
  b->SetSharedMaterials({stone, moss});
  EXPECT_EQ(a->sharedMaterials(), (platform::MeshRenderer::MaterialList{stone, moss}));
  // Until the own copies are asked for, the single material is the first of the shared list, so
  // merely reading it copies nothing.
  EXPECT_EQ(a->material, stone);

  // Asking for the list makes this renderer's own copies. From then on the single material is the
  // first copy, and a colour set on it leaves the shared stone white for the other renderer.
  const auto first = a->materials();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0], stone);
  EXPECT_NE(first[1], moss);
  EXPECT_EQ(a->materials(), first);  // copied once
  EXPECT_EQ(a->material, first[0]);
  EXPECT_NE(b->materials()[0], first[0]);  // each renderer has its own
  first[0]->SetColor(platform::Color::red);
  EXPECT_EQ(stone->color(), platform::Color::white);

  // A material given directly counts as a new shared assignment, and a renderer with none has an empty list.
  a->material = moss;
  // The new material takes the first place in the shared list, and the earlier copy no longer
  // counts: the next request makes a fresh copy of moss.
  EXPECT_EQ(a->sharedMaterials()[0], moss);
  EXPECT_NE(a->materials()[0], moss);
  auto* c = GameObject::Create("c")->AddComponent<platform::MeshRenderer>();
  EXPECT_TRUE(c->sharedMaterials().empty());
  EXPECT_TRUE(c->materials().empty());
}

}  // namespace
