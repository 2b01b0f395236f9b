// The object model's lifecycle: hook order, deferred and immediate destruction, activation, and changes made
// from inside hooks.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Runtime.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "tests/platform/CoreTestComponents.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using core_test::Journal;
using core_test::Recorder;
using platform::GameObject;
using platform::Object;
using platform::Ref;
using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  Lifecycle() { Journal().clear(); }
  ~Lifecycle() override { Journal().clear(); }
  // Returns the journal so far and starts a new one.
  static Lines Take() {
    Lines lines = Journal();
    Journal().clear();
    return lines;
  }
  testing_support::FramePump pump;
};

TEST_F(Lifecycle, AwakeRunsInsideAddComponentAndStartBeforeTheFirstUpdate) {
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));
  pump.Step();
  EXPECT_EQ(Take(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
  pump.Step();
  EXPECT_EQ(Take(), (Lines{"A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeOnFirstActivationAndDisabledComponentsOnlyAwake) {
  GameObject* sleeper = GameObject::Create("S");
  sleeper->SetActive(false);
  sleeper->AddComponent<Recorder>();
  GameObject* off = GameObject::Create("D");
  off->AddComponent<Recorder>()->SetEnabled(false);
  EXPECT_EQ(Take(), (Lines{"D.Awake", "D.OnEnable", "D.OnDisable"}));
  pump.Step();
  EXPECT_EQ(Take(), Lines{});

  sleeper->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"S.Awake", "S.OnEnable"}));
  pump.Step();
  EXPECT_EQ(Take(), (Lines{"S.Start", "S.Update", "S.LateUpdate"}));
}

TEST_F(Lifecycle, AComponentDisabledInAwakeNeverEnablesOrStarts) {
  platform::Template::Register("Off", [] {
    GameObject* o = GameObject::Create("B");
    o->AddComponent<Recorder>()->onAwake = [](Recorder& self) { self.SetEnabled(false); };
    return o;
  });
  GameObject* made = Object::Instantiate(platform::Template("Off"));
  EXPECT_EQ(Take(), (Lines{"B(Clone).Awake"}));
  pump.Step(2);
  EXPECT_EQ(Take(), Lines{});
  made->GetComponent<Recorder>()->SetEnabled(true);
  EXPECT_EQ(Take(), (Lines{"B(Clone).OnEnable"}));
  pump.Step();
  EXPECT_EQ(Take(), (Lines{"B(Clone).Start", "B(Clone).Update", "B(Clone).LateUpdate"}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameThenRefsReadNull) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  parent->AddComponent<Recorder>()->onUpdate = [](Recorder& self) {
    Object::Destroy(self.gameObject());
    // Still answering for the rest of the frame.
    EXPECT_FALSE(self.destroyed());
    EXPECT_NE(self.GetComponentInChildren<Recorder>(), nullptr);
  };
  child->AddComponent<Recorder>();
  Ref<GameObject> parentRef = parent;
  Ref<Recorder> childRecorder = child->GetComponent<Recorder>();
  pump.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRecorder);
  EXPECT_EQ(childRecorder, nullptr);
  // Both still updated in the frame of the Destroy; disable parents first, destroy children first.
  EXPECT_EQ(Take(), (Lines{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start", "P.Update",
                           "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable", "C.OnDisable",
                           "C.OnDestroy", "P.OnDestroy"}));
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), nullptr);
  pump.Step();
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Lifecycle, DestroyImmediateOfAComponentLeavesTheObject) {
  GameObject* a = GameObject::Create("A");
  auto* r = a->AddComponent<Recorder>();
  a->AddComponent<core_test::Marker>();
  Ref<Recorder> ref = r;
  Take();
  Object::DestroyImmediate(r);
  EXPECT_EQ(Take(), (Lines{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(a->GetComponent<core_test::Marker>(), nullptr);
  pump.Step();
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Lifecycle, TheTransformCannotBeDestroyedOnItsOwn) {
  testing_support::LogCapture log;
  GameObject* a = GameObject::Create("A");
  Object::DestroyImmediate(a->transform());
  Object::Destroy(a->transform());
  pump.Step();
  EXPECT_FALSE(a->destroyed());
  EXPECT_EQ(log.Texts(platform::LogType::Error).size(), 2u);
}

struct SelfDestroyCase {
  const char* label;
  std::function<void(Recorder&)> inAwake;
  Lines journalAfterAdd;
  bool aliveAfterAdd;
};

TEST_F(Lifecycle, AComponentMayDestroyItselfOrItsObjectFromAwake) {
  const SelfDestroyCase cases[] = {
      {"component now", [](Recorder& r) { Object::DestroyImmediate(&r); }, {"A.Awake", "A.OnDestroy"}, false},
      {"object now",
       [](Recorder& r) { Object::DestroyImmediate(r.gameObject()); },
       {"A.Awake", "A.OnDestroy"},
       false},
      {"object at frame end",
       [](Recorder& r) { Object::Destroy(r.gameObject()); },
       {"A.Awake", "A.OnEnable"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    platform::Runtime::Reset();
    Journal().clear();
    platform::Template::Register("Self", [&c] {
      GameObject* o = GameObject::Create("A");
      o->AddComponent<Recorder>()->onAwake = c.inAwake;
      return o;
    });
    GameObject* made = Object::Instantiate(platform::Template("Self"));
    ASSERT_NE(made, nullptr);
    Ref<Recorder> ref = made->GetComponent<Recorder>();
    Lines expected;
    for (const auto& line : c.journalAfterAdd) expected.push_back("A(Clone)" + line.substr(1));
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(static_cast<bool>(ref), c.aliveAfterAdd);
    pump.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Object::FindObjectOfType<Recorder>(), nullptr);
  }
}

// A tree going away (P with the children C1 and C2) whose own hooks destroy parts of it, or another
// object, while it goes: each component still gets its last hooks once, parents' disables first and
// children's destroys first, and nothing of it is left.
struct TeardownCase {
  const char* label;
  const char* hooked;  // the object whose recorder runs the change
  bool inDisable;      // in its OnDisable, else in its OnDestroy
  int change;          // 0: destroy C1's recorder now, 1: destroy P's recorder now, 2: destroy P now,
                       // 3: destroy the other object O now, 4: switch C2 off, 5: destroy C1 now,
                       // 6: move C2 out of the tree, 7: make C2 the first of P's children
  Lines journal;
};

TEST_F(Lifecycle, ATreesOwnHooksMayDestroyOrSwitchOffPartsOfItWhileItGoes) {
  const TeardownCase cases[] = {
      {"a parent's disable destroys a child's component", "P", true, 0,
       {"P.OnDisable", "C1.OnDisable", "C1.OnDestroy", "C2.OnDisable", "C2.OnDestroy", "P.OnDestroy"}},
      {"a child's destroy destroys the parent's component", "C2", false, 1,
       {"P.OnDisable", "C1.OnDisable", "C2.OnDisable", "C2.OnDestroy", "C1.OnDestroy", "P.OnDestroy"}},
      {"a child's disable destroys the whole tree again", "C1", true, 2,
       {"P.OnDisable", "C1.OnDisable", "C2.OnDisable", "C2.OnDestroy", "C1.OnDestroy", "P.OnDestroy"}},
      {"a parent's destroy destroys another object", "P", false, 3,
       {"P.OnDisable", "C1.OnDisable", "C2.OnDisable", "C2.OnDestroy", "C1.OnDestroy", "P.OnDestroy",
        "O.OnDisable", "O.OnDestroy"}},
      // The child switched off gets its disable there, and none again.
      {"a parent's disable switches a child off", "P", true, 4,
       {"P.OnDisable", "C2.OnDisable", "C1.OnDisable", "C2.OnDestroy", "C1.OnDestroy", "P.OnDestroy"}},
      // A child already going is not destroyed a second time nor taken out of the tree, and a new order of
      // the tree changes no hook's turn.
      {"a parent's disable destroys a child", "P", true, 5,
       {"P.OnDisable", "C1.OnDisable", "C2.OnDisable", "C2.OnDestroy", "C1.OnDestroy", "P.OnDestroy"}},
      {"a child's destroy moves its sibling out", "C2", false, 6,
       {"P.OnDisable", "C1.OnDisable", "C2.OnDisable", "C2.OnDestroy", "C1.OnDestroy", "P.OnDestroy"}},
      {"a child's disable moves its sibling out", "C1", true, 6,
       {"P.OnDisable", "C1.OnDisable", "C2.OnDisable", "C2.OnDestroy", "C1.OnDestroy", "P.OnDestroy"}},
      {"a parent's disable reorders its children", "P", true, 7,
       {"P.OnDisable", "C1.OnDisable", "C2.OnDisable", "C2.OnDestroy", "C1.OnDestroy", "P.OnDestroy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    platform::Runtime::Reset();
    GameObject* p = GameObject::Create("P");
    GameObject* c1 = GameObject::Create("C1");
    GameObject* c2 = GameObject::Create("C2");
    c1->transform()->SetParent(p->transform());
    c2->transform()->SetParent(p->transform());
    GameObject* other = GameObject::Create("O");
    Recorder* pr = p->AddComponent<Recorder>();
    Recorder* c1r = c1->AddComponent<Recorder>();
    Recorder* c2r = c2->AddComponent<Recorder>();
    Recorder* orr = other->AddComponent<Recorder>();
    const Ref<Recorder> refs[] = {pr, c1r, c2r};
    Ref<Recorder> otherRef = orr;
    auto change = [&c, p, c1, c1r, c2, pr, other](Recorder&) {
      switch (c.change) {
        case 0: Object::DestroyImmediate(c1r); break;
        case 1: Object::DestroyImmediate(pr); break;
        case 2: Object::DestroyImmediate(p); break;
        case 3: Object::DestroyImmediate(other); break;
        case 5: Object::DestroyImmediate(c1); break;
        case 6: c2->transform()->SetParent(nullptr); break;
        case 7: c2->transform()->SetAsFirstSibling(); break;
        default: c2->SetActive(false); break;
      }
    };
    Recorder* hooked = std::string(c.hooked) == "P" ? pr : std::string(c.hooked) == "C1" ? c1r : c2r;
    (c.inDisable ? hooked->onDisable : hooked->onDestroy) = change;
    Take();
    Object::DestroyImmediate(p);
    EXPECT_EQ(Take(), c.journal);
    for (const auto& ref : refs) EXPECT_FALSE(ref);
    EXPECT_EQ(static_cast<bool>(otherRef), c.change != 3);
    pump.Step();
    EXPECT_EQ(Take(), c.change == 3 ? Lines{} : (Lines{"O.Start", "O.Update", "O.LateUpdate"}));
  }
}

// A child and its parent both going, in either order and either way: each component gets its last hooks
// once, and both trees are gone by the frame's end, whichever grave held which part.
struct ChildAndParentCase {
  const char* label;
  bool immediate;     // the first destroy runs now (the second from the first one's OnDisable), else both queue
  bool childFirst;
  Lines journal;      // the tree's last hooks, from the first destroy on
};

TEST_F(Lifecycle, AChildAndItsParentDestroyedTogetherEachGoOnce) {
  const Lines wholeTree = {"P.OnDisable", "C1.OnDisable", "C2.OnDisable",
                           "C2.OnDestroy", "C1.OnDestroy", "P.OnDestroy"};
  const ChildAndParentCase cases[] = {
      // The child's disable destroys the parent: the parent's walk passes over the child's disable, already
      // given, and gives it its destroy.
      {"the child's disable destroys its parent now", true, true,
       {"C1.OnDisable", "P.OnDisable", "C2.OnDisable", "C2.OnDestroy", "C1.OnDestroy", "P.OnDestroy"}},
      // Queued: the child, gone first, has left its parent's list by the time the parent goes.
      {"child queued before its parent", false, true,
       {"C1.OnDisable", "C1.OnDestroy", "P.OnDisable", "C2.OnDisable", "C2.OnDestroy", "P.OnDestroy"}},
      {"parent queued before its child", false, false, wholeTree},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    platform::Runtime::Reset();
    GameObject* p = GameObject::Create("P");
    GameObject* c1 = GameObject::Create("C1");
    GameObject* c2 = GameObject::Create("C2");
    c1->transform()->SetParent(p->transform());
    c2->transform()->SetParent(p->transform());
    const Ref<Recorder> refs[] = {p->AddComponent<Recorder>(), c1->AddComponent<Recorder>(),
                                  c2->AddComponent<Recorder>()};
    const Ref<GameObject> objects[] = {p, c1, c2};
    GameObject* first = c.childFirst ? c1 : p;
    GameObject* second = c.childFirst ? p : c1;
    if (c.immediate) {
      first->GetComponent<Recorder>()->onDisable = [second](Recorder&) { Object::DestroyImmediate(second); };
    }
    pump.Step();
    Take();
    if (c.immediate) {
      Object::DestroyImmediate(first);
      for (const auto& ref : refs) EXPECT_FALSE(ref);
    } else {
      Object::Destroy(first);
      Object::Destroy(second);
      for (const auto& ref : refs) EXPECT_TRUE(ref);  // answering until the frame's end
    }
    pump.Step();
    // Queued, the tree still has its frame before it goes.
    Lines expected = c.immediate ? Lines{}
                                 : Lines{"P.Update", "C1.Update", "C2.Update",
                                         "P.LateUpdate", "C1.LateUpdate", "C2.LateUpdate"};
    expected.insert(expected.end(), c.journal.begin(), c.journal.end());
    EXPECT_EQ(Take(), expected);
    for (const auto& ref : refs) EXPECT_FALSE(ref);
    for (const auto& ref : objects) EXPECT_FALSE(ref);
    EXPECT_EQ(Object::FindObjectOfType<Recorder>(true), nullptr);
  }
}

// What a frame's end gives back: every object and component of the trees destroyed in the frame is freed
// there, once, however the destroys came (queued, now, or from one another's hooks), and nothing living is.
// A tree of P (children C1, C2) and C1's child G, each with a recorder, and another object O; the memory is
// watched through weak owners, which expire only once an object is freed.
struct FreeingCase {
  const char* label;
  int change;  // 0: G queued before P, 1: C1's disable destroys P now, 2: C2's recorder destroyed alone,
               // 3: P's destroy destroys O now, 4: P's destroy makes a new object N under O,
               // 5: G held by another owner past the frame, 6: G's destroy queues P again
  Lines journal;      // the hooks from the first destroy on, the frame's end included
  bool treeGone;      // P's tree freed by the frame's end
  bool otherGone;     // O freed too
};

TEST_F(Lifecycle, TheFramesEndFreesEveryDestroyedObjectOnceAndNothingLiving) {
  const Lines wholeTree = {"P.OnDisable", "C1.OnDisable", "G.OnDisable", "C2.OnDisable",
                           "C2.OnDestroy", "G.OnDestroy", "C1.OnDestroy", "P.OnDestroy"};
  Lines withOther = wholeTree;
  withOther.insert(withOther.end(), {"O.OnDisable", "O.OnDestroy"});
  Lines withNew = wholeTree;
  withNew.insert(withNew.end(), {"N.Awake", "N.OnEnable"});
  const FreeingCase cases[] = {
      {"a grandchild queued before its root", 0,
       {"G.OnDisable", "G.OnDestroy", "P.OnDisable", "C1.OnDisable", "C2.OnDisable", "C2.OnDestroy",
        "C1.OnDestroy", "P.OnDestroy"},
       true, false},
      {"a child's disable destroys its parent now", 1,
       {"C1.OnDisable", "P.OnDisable", "G.OnDisable", "C2.OnDisable", "C2.OnDestroy", "G.OnDestroy",
        "C1.OnDestroy", "P.OnDestroy"},
       true, false},
      {"a component destroyed alone", 2, {"C2.OnDisable", "C2.OnDestroy"}, false, false},
      {"a destroy destroys another object now", 3, withOther, true, true},
      {"a destroy makes a new object", 4, withNew, true, false},
      {"a grandchild held past the frame", 5, wholeTree, true, false},
      {"a destroy queues its root again", 6, wholeTree, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    platform::Runtime::Reset();
    GameObject* p = GameObject::Create("P");
    GameObject* c1 = GameObject::Create("C1");
    GameObject* c2 = GameObject::Create("C2");
    GameObject* g = GameObject::Create("G");
    GameObject* other = GameObject::Create("O");
    c1->transform()->SetParent(p->transform());
    c2->transform()->SetParent(p->transform());
    g->transform()->SetParent(c1->transform());
    Recorder* pr = p->AddComponent<Recorder>();
    Recorder* c1r = c1->AddComponent<Recorder>();
    Recorder* c2r = c2->AddComponent<Recorder>();
    Recorder* gr = g->AddComponent<Recorder>();
    other->AddComponent<Recorder>();
    std::vector<std::weak_ptr<Object>> tree;
    for (GameObject* o : {p, c1, c2, g}) {
      tree.push_back(o->shared_from_this());
      tree.push_back(o->transform()->shared_from_this());
      tree.push_back(o->GetComponent<Recorder>()->shared_from_this());
    }
    const std::weak_ptr<Object> otherObject = other->shared_from_this();
    const std::weak_ptr<Object> c2Recorder = c2r->shared_from_this();
    Ref<GameObject> made;
    std::shared_ptr<Object> held;
    pump.Step();
    Take();
    switch (c.change) {
      case 0:
        Object::Destroy(g);
        Object::Destroy(p);
        break;
      case 1:
        c1r->onDisable = [p](Recorder&) { Object::DestroyImmediate(p); };
        Object::Destroy(c1);
        break;
      case 2: Object::DestroyImmediate(c2r); break;
      case 3:
        pr->onDestroy = [other](Recorder&) { Object::DestroyImmediate(other); };
        Object::Destroy(p);
        break;
      case 4:
        pr->onDestroy = [other, &made](Recorder&) {
          GameObject* n = GameObject::Create("N");
          n->transform()->SetParent(other->transform());
          n->AddComponent<Recorder>();
          made = n;
        };
        Object::Destroy(p);
        break;
      case 5:
        held = g->shared_from_this();
        Object::Destroy(p);
        break;
      default:
        gr->onDestroy = [p](Recorder&) { Object::Destroy(p); };
        Object::Destroy(p);
        break;
    }
    pump.Step();
    Lines journal = Take();
    // The frame's own updates of what was still living are not this test's business.
    std::erase_if(journal, [](const std::string& line) {
      return line.ends_with(".Update") || line.ends_with(".LateUpdate") || line.ends_with(".Start");
    });
    EXPECT_EQ(journal, c.journal);
    if (c.change == 2) {
      EXPECT_TRUE(c2Recorder.expired());
      EXPECT_NE(c2->GetComponent<platform::Transform>(), nullptr);
      EXPECT_EQ(c2->GetComponent<Recorder>(), nullptr);
      EXPECT_FALSE(tree.front().expired());
    }
    if (c.treeGone) {
      // A held object stays readable, destroyed, with its components (G's are the last three parts).
      const std::size_t kept = held != nullptr ? 3 : 0;
      for (std::size_t i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(tree[i].expired(), i < tree.size() - kept) << "part " << i;
      }
    }
    if (held != nullptr) {
      EXPECT_TRUE(held->destroyed());
      EXPECT_EQ(held->name(), "G");
      EXPECT_EQ(std::static_pointer_cast<GameObject>(held)->componentCount(), 2);
    }
    EXPECT_EQ(otherObject.expired(), c.otherGone);
    if (c.change == 4) {
      ASSERT_TRUE(made);
      EXPECT_EQ(made->transform()->parent(), other->transform());
    }
    held.reset();
    // And the next frame finds nothing left to do.
    pump.Step();
    journal = Take();
    std::erase_if(journal, [](const std::string& line) {
      return line.ends_with(".Update") || line.ends_with(".LateUpdate") || line.ends_with(".Start");
    });
    EXPECT_EQ(journal, Lines{});
  }
}

// The last owner of an object may let go of it on another thread (a handle moved into a worker's task):
// its memory goes back there, and the scene goes on making and destroying objects here.
TEST_F(Lifecycle, AnObjectLetGoOfOnAnotherThreadLeavesTheSceneWorking) {
  std::vector<std::shared_ptr<Object>> held;
  for (int i = 0; i < 64; ++i) {
    GameObject* o = GameObject::Create("Held");
    o->AddComponent<core_test::Marker>();
    held.push_back(o->shared_from_this());
    held.push_back(o->GetComponent<core_test::Marker>()->shared_from_this());
    Object::Destroy(o);
  }
  pump.Step();
  for (const auto& o : held) EXPECT_TRUE(o->destroyed());
  std::thread([&held] { held.clear(); }).join();
  std::vector<Ref<core_test::Marker>> made;
  for (int round = 0; round < 3; ++round) {
    made.clear();
    for (int i = 0; i < 64; ++i) {
      GameObject* o = GameObject::Create("Made");
      auto* marker = o->AddComponent<core_test::Marker>();
      marker->value = round * 100 + i;
      made.emplace_back(marker);
    }
    for (int i = 0; i < 64; ++i) EXPECT_EQ(made[static_cast<std::size_t>(i)]->value, round * 100 + i);
    for (const auto& ref : made) Object::Destroy(ref->gameObject());
    pump.Step();
    for (const auto& ref : made) EXPECT_FALSE(ref);
  }
}

TEST_F(Lifecycle, ObjectsMadeDuringAFrameStartUpdatingInTheNextOne) {
  platform::Template::Register("Spawned", [] {
    GameObject* o = GameObject::Create("N");
    o->AddComponent<Recorder>();
    return o;
  });
  GameObject* spawner = GameObject::Create("S");
  int spawned = 0;
  spawner->AddComponent<Recorder>()->onUpdate = [&spawned](Recorder&) {
    if (spawned++ == 0) Object::Instantiate(platform::Template("Spawned"));
  };
  pump.Step();
  EXPECT_EQ(Take(), (Lines{"S.Awake", "S.OnEnable", "S.Start", "S.Update", "N(Clone).Awake",
                           "N(Clone).OnEnable", "S.LateUpdate"}));
  pump.Step();
  EXPECT_EQ(Take(),
            (Lines{"N(Clone).Start", "S.Update", "N(Clone).Update", "S.LateUpdate", "N(Clone).LateUpdate"}));
}

TEST_F(Lifecycle, AComponentDestroyedImmediatelyDuringUpdateIsNotUpdatedAfterwards) {
  GameObject* first = GameObject::Create("F");
  GameObject* second = GameObject::Create("V");
  // F updates first (added first) and destroys V before V's turn.
  first->AddComponent<Recorder>()->onUpdate = [second](Recorder&) { Object::DestroyImmediate(second); };
  second->AddComponent<Recorder>();
  pump.Step();
  EXPECT_EQ(Take(), (Lines{"F.Awake", "F.OnEnable", "V.Awake", "V.OnEnable", "F.Start", "V.Start", "F.Update",
                           "V.OnDisable", "V.OnDestroy", "F.LateUpdate"}));
}

TEST_F(Lifecycle, SetActiveFiresEnableAndDisableDownTheTree) {
  GameObject* root = GameObject::Create("R");
  GameObject* child = GameObject::Create("C");
  GameObject* off = GameObject::Create("Y");  // inactive itself: stays quiet whatever its parents do
  GameObject* sleeping = GameObject::Create("Z");
  child->transform()->SetParent(root->transform());
  off->transform()->SetParent(child->transform());
  off->SetActive(false);
  sleeping->SetActive(false);
  for (GameObject* o : {root, child, off, sleeping}) o->AddComponent<Recorder>();
  Take();
  root->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"R.OnDisable", "C.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  root->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"R.OnEnable", "C.OnEnable"}));
  // Moving an active object under an inactive parent deactivates it, and activating the parent wakes both.
  child->transform()->SetParent(sleeping->transform());
  EXPECT_EQ(Take(), (Lines{"C.OnDisable"}));
  sleeping->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"Z.Awake", "Z.OnEnable", "C.OnEnable"}));
  EXPECT_FALSE(off->activeInHierarchy());
}

// A tree switched off and then queued for destruction in the same frame (as a view that leaves is): the
// switch-off gives every disable at once, parents first; the frame's end gives only the destroys, children
// first, and passes over a child that left before. R has children A (with A1, A2), B and C (with C1); B
// leaves first in each case.
struct OffThenGoneCase {
  const char* label;
  bool switchOff;     // R switched off before its destroy is queued
  bool bDestroyed;    // B destroyed at once (else moved to the top level)
  Lines atOnce;       // the hooks before the frame
  Lines atEnd;        // the hooks of the frame's end
};

TEST_F(Lifecycle, ATreeSwitchedOffThenDestroyedGivesEachHookOnceInTreeOrder) {
  const Lines destroys = {"C1.OnDestroy", "C.OnDestroy", "A2.OnDestroy", "A1.OnDestroy", "A.OnDestroy",
                          "R.OnDestroy"};
  const Lines disables = {"R.OnDisable", "A.OnDisable", "A1.OnDisable", "A2.OnDisable", "C.OnDisable",
                          "C1.OnDisable"};
  Lines bothAtEnd = disables;
  bothAtEnd.insert(bothAtEnd.end(), destroys.begin(), destroys.end());
  const OffThenGoneCase cases[] = {
      {"switched off, then queued; B destroyed before", true, true, disables, destroys},
      {"switched off, then queued; B moved away before", true, false, disables, destroys},
      {"only queued; B destroyed before", false, true, {}, bothAtEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    platform::Runtime::Reset();
    auto make = [](const char* name, GameObject* parent) {
      GameObject* o = GameObject::Create(name);
      if (parent != nullptr) o->transform()->SetParent(parent->transform());
      o->AddComponent<Recorder>();
      return o;
    };
    GameObject* r = make("R", nullptr);
    GameObject* a = make("A", r);
    make("A1", a);
    make("A2", a);
    GameObject* b = make("B", r);
    GameObject* cc = make("C", r);
    make("C1", cc);
    const Ref<GameObject> bRef = b;
    pump.Step();
    Take();
    if (c.bDestroyed) {
      Object::DestroyImmediate(b);
      EXPECT_EQ(Take(), (Lines{"B.OnDisable", "B.OnDestroy"}));
    } else {
      b->transform()->SetParent(nullptr);
    }
    EXPECT_EQ(r->transform()->childCount(), 2);
    if (c.switchOff) r->SetActive(false);
    Object::Destroy(r);
    EXPECT_EQ(Take(), c.atOnce);
    pump.Step();
    // The frame's own updates (of what is still on) are not what is looked at here.
    Lines atEnd;
    for (const auto& line : Take()) {
      if (!line.ends_with(".Update") && !line.ends_with(".LateUpdate")) atEnd.push_back(line);
    }
    EXPECT_EQ(atEnd, c.atEnd);
    EXPECT_EQ(static_cast<bool>(bRef), !c.bDestroyed);
    EXPECT_EQ(Object::FindObjectsOfType<Recorder>(true).size(), c.bDestroyed ? 0u : 1u);
  }
}

TEST_F(Lifecycle, QuitReachesEveryLivingComponentAndSetsTheFlag) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* gone = GameObject::Create("G");
  for (GameObject* o : {a, b, gone}) o->AddComponent<Recorder>();
  b->SetActive(false);
  Object::DestroyImmediate(gone);
  Take();
  EXPECT_FALSE(platform::Application::quitRequested());
  platform::Application::Quit();
  EXPECT_EQ(Take(), (Lines{"A.OnApplicationQuit", "B.OnApplicationQuit"}));
  EXPECT_TRUE(platform::Application::quitRequested());
}

TEST_F(Lifecycle, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  testing_support::LogCapture log;
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Recorder>()->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  GameObject::Create("B")->AddComponent<Recorder>();
  pump.Step();
  Lines lines = Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "B.Update"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "A.LateUpdate"), lines.end());
  ASSERT_EQ(log.Texts(platform::LogType::Exception).size(), 1u);
  EXPECT_NE(log.Texts(platform::LogType::Exception)[0].find("boom"), std::string::npos);
}

TEST_F(Lifecycle, TemplatesBuildDormantSoFieldsAreSetBeforeAwake) {
  struct Reader : platform::Component {
    int seen = -1;
    core_test::Marker* marker = nullptr;
    void Awake() override { seen = GetComponent<core_test::Marker>()->value; }
  };
  platform::Template::Register("Panel", [] {
    GameObject* root = GameObject::Create("Panel");
    root->AddComponent<Reader>();
    root->AddComponent<core_test::Marker>()->value = 7;
    return root;
  });
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* made = Object::Instantiate(platform::Template("Panel"), parent->transform());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetComponent<Reader>()->seen, 7);
  EXPECT_EQ(made->name(), "Panel(Clone)");
  EXPECT_EQ(made->transform()->parent(), parent->transform());
  EXPECT_EQ(made->transform()->position(), platform::Vector3(10, 0, 0));

  testing_support::LogCapture log;
  EXPECT_EQ(Object::Instantiate(platform::Template("Missing")), nullptr);
  EXPECT_TRUE(log.Contains("Missing"));
  EXPECT_FALSE(platform::Template("Missing").IsValid());
}

}  // namespace
