// A parent's list of children as children leave it (destroyed, moved away, reordered), read at once and from
// inside the hooks that the leaving fires; and the activity of nested children as their parents toggle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/platform/CoreTestComponents.h"
#include "tests/support/FramePump.h"

namespace {

using core_test::Journal;
using core_test::Recorder;
using platform::GameObject;
using platform::Object;
using platform::Transform;
using Names = std::vector<std::string>;

// The children's names in list order, read through the list, through GetChild and through each child's
// sibling index, which must all agree.
Names Children(const Transform* parent) {
  Names names;
  for (const auto& child : parent->transform()->childObjects()) names.push_back(child->name());
  Names byIndex;
  for (int i = 0; i < parent->childCount(); ++i) {
    Transform* child = parent->GetChild(i);
    byIndex.push_back(child->name());
    EXPECT_EQ(child->GetSiblingIndex(), i) << child->name();
  }
  EXPECT_EQ(names, byIndex);
  return names;
}

class ChildList : public ::testing::Test {
 protected:
  ChildList() { Journal().clear(); }
  ~ChildList() override { Journal().clear(); }

  // A parent with children "0" .. "<count - 1>".
  GameObject* Parent(int count) {
    GameObject* parent = GameObject::Create("P");
    for (int i = 0; i < count; ++i) {
      GameObject::Create(std::to_string(i))->transform()->SetParent(parent->transform());
    }
    return parent;
  }
  static GameObject* Child(GameObject* parent, int index) { return parent->transform()->GetChild(index)->gameObject(); }

  testing_support::FramePump pump;
};

TEST_F(ChildList, ChildrenLeavingAtEitherEndOrInTheMiddleKeepTheOthersInOrder) {
  struct Case {
    const char* how;
    std::vector<int> leave;  // the children's names, in the order they leave
    Names left;
  };
  const Case cases[] = {
      {"first", {0}, {"1", "2", "3", "4"}},
      {"middle", {2}, {"0", "1", "3", "4"}},
      {"last", {4}, {"0", "1", "2", "3"}},
      {"every other, back to front", {3, 1}, {"0", "2", "4"}},
      {"all but one", {0, 4, 1, 3}, {"2"}},
      {"all", {2, 0, 4, 1, 3}, {}},
  };
  for (const Case& c : cases) {
    for (const char* way : {"destroyed", "destroyed at the frame's end", "moved away"}) {
      SCOPED_TRACE(std::string(c.how) + ", " + way);
      GameObject* parent = Parent(5);
      GameObject* elsewhere = GameObject::Create("Elsewhere");
      std::vector<GameObject*> leaving;
      for (int name : c.leave) leaving.push_back(parent->transform()->Find(std::to_string(name))->gameObject());
      for (GameObject* child : leaving) {
        if (std::string(way) == "destroyed") {
          Object::DestroyImmediate(child);
        } else if (std::string(way) == "moved away") {
          child->transform()->SetParent(elsewhere->transform());
        } else {
          Object::Destroy(child);
        }
      }
      if (std::string(way) == "destroyed at the frame's end") {
        EXPECT_EQ(parent->transform()->childCount(), 5);  // a deferred destroy leaves them until then
        pump.Step();
      }
      EXPECT_EQ(Children(parent->transform()), c.left);
      EXPECT_EQ(parent->transform()->childCount(), static_cast<int>(c.left.size()));
      if (std::string(way) == "moved away") {
        EXPECT_EQ(elsewhere->transform()->childCount(), static_cast<int>(c.leave.size()));
        for (GameObject* child : leaving) EXPECT_EQ(child->transform()->parent(), elsewhere->transform());
      }
      // The list takes new children at its end, after the ones that stayed.
      GameObject::Create("new")->transform()->SetParent(parent->transform());
      Names expected = c.left;
      expected.push_back("new");
      EXPECT_EQ(Children(parent->transform()), expected);
      Object::DestroyImmediate(parent);
      Object::DestroyImmediate(elsewhere);
    }
  }
}

TEST_F(ChildList, ReorderingAfterChildrenLeftPlacesByTheRemainingOnes) {
  GameObject* parent = Parent(6);
  Object::DestroyImmediate(Child(parent, 1));
  Object::DestroyImmediate(Child(parent, 3));  // "4": the list is 0 2 3 4 5 once "1" left
  // Before the list is read again: the indices count only the children that are there.
  parent->transform()->Find("5")->SetSiblingIndex(0);
  EXPECT_EQ(Children(parent->transform()), (Names{"5", "0", "2", "3"}));
  Object::DestroyImmediate(Child(parent, 0));
  parent->transform()->Find("0")->SetAsLastSibling();
  EXPECT_EQ(Children(parent->transform()), (Names{"2", "3", "0"}));
  EXPECT_EQ(parent->transform()->Find("3")->GetSiblingIndex(), 1);
}

TEST_F(ChildList, MovingAChildBackAndForthBetweenParentsKeepsBothListsWhole) {
  GameObject* a = Parent(3);
  GameObject* b = GameObject::Create("B");
  GameObject* one = a->transform()->Find("1")->gameObject();
  for (int round = 0; round < 3; ++round) {
    one->transform()->SetParent(b->transform());
    one->transform()->SetParent(a->transform());
  }
  EXPECT_EQ(Children(a->transform()), (Names{"0", "2", "1"}));
  EXPECT_EQ(b->transform()->childCount(), 0);
  // Moved under its own child's sibling and back up to the top level.
  one->transform()->SetParent(a->transform()->Find("0"));
  EXPECT_EQ(Children(a->transform()), (Names{"0", "2"}));
  EXPECT_EQ(Children(a->transform()->Find("0")), (Names{"1"}));
  one->transform()->SetParent(nullptr);
  EXPECT_EQ(a->transform()->Find("0")->childCount(), 0);
  EXPECT_EQ(one->transform()->parent(), nullptr);
}

// Destroying a child's siblings from inside the hooks that destroying it fires: every hook runs once, each
// child is gone at the end, and a hook that reads the list sees only children that are still there.
TEST_F(ChildList, ADestroyFromInsideADestroyOrDisableHookLeavesTheListWhole) {
  GameObject* parent = Parent(5);
  for (int i = 0; i < 5; ++i) Child(parent, i)->AddComponent<Recorder>();
  Names seen;
  auto* first = Child(parent, 0)->GetComponent<Recorder>();
  first->onDisable = [&](Recorder&) {
    // The last child goes at once while the first is being destroyed.
    Object::DestroyImmediate(parent->transform()->Find("4")->gameObject());
  };
  first->onDestroy = [&](Recorder&) {
    for (const auto& child : parent->childObjects()) seen.push_back(child->name());
    Object::Destroy(parent->transform()->Find("2")->gameObject());
  };
  Object::DestroyImmediate(Child(parent, 0));
  EXPECT_EQ(seen, (Names{"0", "1", "2", "3"}));  // the first leaves its parent after its own hooks
  EXPECT_EQ(Children(parent->transform()), (Names{"1", "2", "3"}));
  pump.Step();
  EXPECT_EQ(Children(parent->transform()), (Names{"1", "3"}));
  Names leaving;  // the others' frame hooks left out
  for (const std::string& line : Journal())
    if (line.find("OnDisable") != std::string::npos || line.find("OnDestroy") != std::string::npos)
      leaving.push_back(line);
  EXPECT_EQ(leaving, (Names{"0.OnDisable", "4.OnDisable", "4.OnDestroy", "0.OnDestroy", "2.OnDisable", "2.OnDestroy"}));
}

TEST_F(ChildList, ManySiblingsDestroyedInOneFrameLeaveTheRestInOrder) {
  GameObject* parent = Parent(1000);
  for (int i = 0; i < 1000; ++i)
    if (i % 3 != 1) Object::Destroy(Child(parent, i));
  pump.Step();
  Names expected;
  for (int i = 1; i < 1000; i += 3) expected.push_back(std::to_string(i));
  EXPECT_EQ(Children(parent->transform()), expected);
}

// The activity of every object below a toggled one, through inactive levels that hold their subtree off
// whatever happens above them.
TEST_F(ChildList, NestedChildrenFollowTheirParentsActivity) {
  GameObject* root = GameObject::Create("R");
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");  // switched off itself
  GameObject* c = GameObject::Create("C");  // under B
  GameObject* d = GameObject::Create("D");  // under A, beside B
  a->transform()->SetParent(root->transform());
  b->transform()->SetParent(a->transform());
  c->transform()->SetParent(b->transform());
  d->transform()->SetParent(a->transform());
  b->SetActive(false);
  for (GameObject* o : {root, a, b, c, d}) o->AddComponent<Recorder>();
  Journal().clear();
  auto active = [&] {
    std::string flags;
    for (GameObject* o : {root, a, b, c, d}) flags += o->activeInHierarchy() ? '1' : '0';
    return flags;
  };
  EXPECT_EQ(active(), "11001");
  root->SetActive(false);
  EXPECT_EQ(active(), "00000");
  EXPECT_EQ(Journal(), (Names{"R.OnDisable", "A.OnDisable", "D.OnDisable"}));
  Journal().clear();
  b->SetActive(true);  // under an inactive root: nothing wakes
  EXPECT_EQ(active(), "00000");
  EXPECT_TRUE(Journal().empty());
  root->SetActive(true);
  EXPECT_EQ(active(), "11111");
  EXPECT_EQ(Journal(), (Names{"R.OnEnable", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable",
                              "D.OnEnable"}));
  Journal().clear();
  // A hook that switches a sibling's subtree off while its own subtree is being switched on.
  a->GetComponent<Recorder>()->onEnable = [&](Recorder&) { d->SetActive(false); };
  a->SetActive(false);
  Journal().clear();
  a->SetActive(true);
  EXPECT_EQ(active(), "11110");
  EXPECT_EQ(Journal(), (Names{"A.OnEnable", "B.OnEnable", "C.OnEnable"}));
  // Moving C out from under B and under D (inactive itself) and back.
  Journal().clear();
  c->transform()->SetParent(d->transform());
  EXPECT_EQ(Journal(), (Names{"C.OnDisable"}));
  d->SetActive(true);
  EXPECT_EQ(active(), "11111");
  EXPECT_EQ(Journal(), (Names{"C.OnDisable", "D.OnEnable", "C.OnEnable"}));
}

}  // namespace
