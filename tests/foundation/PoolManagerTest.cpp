// Object pools: the first use fills a pool with ten inactive copies under its container, copies come back
// last-in first-out, a full pool destroys what is returned, one pool serves every template of a type, and
// without a pool manager nothing is pooled. Also the singleton cases with the real manager.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/core/PoolManager.h"
#include "platform/core/SceneManager.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using Engine::Pool;
using platform::GameObject;
using platform::Ref;
using platform::Template;
using testing_support::LogCapture;

namespace {

// Counts the calls of AddingToPool, so a test can tell how a copy came to be: the ten made on
// first use stand at 1, a copy taken and returned once stands at 2, and a copy made for an empty
// pool stands at 0.
class Piece : public BaseBehaviour, public PoolManager::IPoolable {
 public:
  // This name, not the C++ class name, is what the container shows: "Pool
  // [ArmyPathRendererElement]".
  ENGINE_TYPE_NAME(ArmyPathRendererElement)
  void AddingToPool() override { ++addedToPool; }
  int addedToPool = 0;
};

// A type whose template is built inactive.
class Marker : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(Marker)
};

// The singleton slots are reset before and after each test, so a manager made in one test is not
// found by the next. No manager is made here, because one test needs there to be none; the others
// call MakeManager first.
class PoolManagerTest : public ::testing::Test {
 protected:
  PoolManagerTest() {
    Engine::ResetSingletonSlots();
    Register("Arrow");
    Register("RedArrow");
    Template::Register("Marker", [] {
      GameObject* root = GameObject::Create("Marker");
      root->AddComponent<Marker>();
      root->SetActive(false);
      return root;
    });
    Template::Register("Empty", [] { return GameObject::Create("Empty"); });
  }
  ~PoolManagerTest() override { Engine::ResetSingletonSlots(); }

  static void Register(const char* name) {
    // The lambda keeps the pointer, not the text, and runs long after Register returns. The name
    // must therefore outlive the registration, as the string literals passed here do.
    Template::Register(name, [name] {
      GameObject* root = GameObject::Create(name);
      root->AddComponent<Piece>();
      return root;
    });
  }

  static PoolManager* MakeManager(const char* name = "Pools") {
    return GameObject::Create(name)->AddComponent<PoolManager>();
  }

  // Reads the flags in child order, so a test can see which copy was switched on and not just how
  // many.
  static std::vector<bool> ActiveFlags(platform::Transform* container) {
    std::vector<bool> flags;
    for (int i = 0; i < container->childCount(); ++i)
      flags.push_back(container->GetChild(i)->gameObject()->activeSelf());
    return flags;
  }

  testing_support::FramePump pump;
  LogCapture log;
  const Template arrow{"Arrow"};
};

}  // namespace

TEST_F(PoolManagerTest, FirstUseMakesTenInactiveCopiesAndGivesOneOut) {
  PoolManager* manager = MakeManager();
  Piece* piece = PoolManager::GetFromPool<Piece>(arrow);
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->gameObject()->activeSelf());
  EXPECT_EQ(piece->name(), "Arrow(Clone)");
  EXPECT_EQ(piece->addedToPool, 1);

  // Asking for the pool after the first use gives the pool that use has filled. Count covers the
  // copies waiting inside: ten made, one given out, nine left.
  Pool<Piece>* pool = PoolManager::GetPool<Piece>(arrow);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Count(), 9);
  platform::Transform* container = pool->GetPoolContainer();
  EXPECT_EQ(container->name(), "Pool [ArmyPathRendererElement]");
  EXPECT_EQ(container->parent(), manager->transform());
  EXPECT_FALSE(container->gameObject()->activeSelf());
  // The copy given out stays under the container until the caller places it.
  EXPECT_EQ(piece->transform()->parent(), container);
  // Copies are given out from the end, so the tenth child is the active one and the nine before it
  // stay inactive.
  std::vector<bool> expected(10, false);
  expected.back() = true;
  EXPECT_EQ(ActiveFlags(container), expected);
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(PoolManagerTest, ReturnedCopiesComeBackLastInFirstOut) {
  MakeManager();
  Pool<Piece>* pool = PoolManager::GetPool<Piece>(arrow);
  std::vector<Piece*> taken;
  // Draining all ten first means that whatever the pool gives out later was either returned below
  // or newly made.
  for (int i = 0; i < 10; ++i) taken.push_back(pool->GetFromPool());
  EXPECT_EQ(pool->Count(), 0);

  GameObject* board = GameObject::Create("Board");
  // Moved away from the container first, so that the parent check below proves that returning a
  // copy brings it back under the container.
  taken[3]->transform()->SetParent(board->transform());
  // Number 3 goes in before number 7, so 7 must come out first and 3 after it.
  PoolManager::ReturnToPool(taken[3]);
  PoolManager::ReturnToPool(taken[7]);
  EXPECT_FALSE(taken[3]->gameObject()->activeSelf());
  EXPECT_EQ(taken[3]->transform()->parent(), pool->GetPoolContainer());
  EXPECT_EQ(taken[3]->addedToPool, 2);

  EXPECT_EQ(PoolManager::GetFromPool<Piece>(arrow), taken[7]);
  EXPECT_EQ(PoolManager::GetFromPool<Piece>(arrow), taken[3]);
  EXPECT_TRUE(taken[3]->gameObject()->activeSelf());

  // Empty again: a new copy, left where it was made.
  Piece* fresh = PoolManager::GetFromPool<Piece>(arrow);
  ASSERT_NE(fresh, nullptr);
  // The new copy must be none of the ten already taken. It goes straight to the caller without
  // entering the pool, hence no parent and no AddingToPool call.
  EXPECT_EQ(std::count(taken.begin(), taken.end(), fresh), 0);
  EXPECT_EQ(fresh->transform()->parent(), nullptr);
  EXPECT_EQ(fresh->addedToPool, 0);
}

TEST_F(PoolManagerTest, ANewCopyKeepsItsTemplatesActiveState) {
  MakeManager();
  Pool<Marker>* pool = PoolManager::GetPool<Marker>(Template("Marker"));
  // The template is inactive, yet these ten come out active, because taking a waiting copy
  // switches it on. The eleventh call finds the pool empty and gets a copy that nobody has
  // switched on.
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(pool->GetFromPool()->gameObject()->activeSelf()) << "pooled copies";
  EXPECT_FALSE(pool->GetFromPool()->gameObject()->activeSelf()) << "a new copy, as built";
}

TEST_F(PoolManagerTest, AFullPoolDestroysWhatIsReturned) {
  MakeManager();
  Pool<Piece>* pool = PoolManager::GetPool<Piece>(arrow);
  // Ten copies from the first use plus thirty returned reach the limit of a pool made by the
  // manager: 40.
  for (int i = 0; i < 30; ++i) PoolManager::ReturnToPool(platform::Instantiate<Piece>(arrow));
  EXPECT_EQ(pool->Count(), 40);

  // Held by Ref because the object is destroyed during the test: after the step the Ref tests
  // false, where a plain pointer would dangle. The child count is checked too, so the extra copy
  // cannot linger under the container.
  Ref<Piece> extra = platform::Instantiate<Piece>(arrow);
  PoolManager::ReturnToPool(extra.get());
  pump.Step();
  EXPECT_FALSE(extra);
  EXPECT_EQ(pool->Count(), 40);
  EXPECT_EQ(pool->GetPoolContainer()->childCount(), 40);
}

TEST_F(PoolManagerTest, APoolWithItsOwnSizes) {
  struct {
    // The initial count is the smaller of the default size and the limit: a default of 8 with a
    // limit of 2 starts with 2 copies.
    int defaultSize, limit, initial;
  } cases[] = {{3, 5, 3}, {8, 2, 2}, {0, 4, 0}};
  for (const auto& c : cases) {
    Pool<Piece> pool(c.defaultSize, c.limit, arrow);
    EXPECT_EQ(pool.Count(), c.initial);
    EXPECT_EQ(pool.GetPoolContainer()->parent(), nullptr) << "only the manager moves a container";
    // Returns one copy more than there is room for. With sizes 3 and 5 the loop runs for i = 3, 4
    // and 5: two copies fill the pool and the third is turned away, so the count stays at 5.
    for (int i = c.initial; i < c.limit + 1; ++i) pool.ReturnToPool(platform::Instantiate<Piece>(arrow));
    EXPECT_EQ(pool.Count(), c.limit);
  }
}

TEST_F(PoolManagerTest, OneTypeSharesOnePoolWhateverTheTemplate) {
  MakeManager();
  Pool<Piece>* first = PoolManager::GetPool<Piece>(arrow);
  EXPECT_EQ(PoolManager::GetPool<Piece>(Template("RedArrow")), first);
  // Twelve draws go past the ten prepared copies, so the last two are made on demand. They too
  // come from the template that the pool was first asked for, not from the one passed here.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(PoolManager::GetFromPool<Piece>(Template("RedArrow"))->name(), "Arrow(Clone)") << i;
}

TEST_F(PoolManagerTest, WithoutAManagerNothingIsPooled) {
  EXPECT_EQ(PoolManager::GetFromPool<Piece>(arrow), nullptr);
  EXPECT_EQ(PoolManager::GetPool<Piece>(arrow), nullptr);
  // Read before ReturnToPool is called below, so both errors belong to the two calls above.
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            std::vector<std::string>(2, "Singleton <PoolManager> does not exist"));  // one search per call

  GameObject* board = GameObject::Create("Board");
  Piece* piece = platform::Instantiate<Piece>(arrow, board->transform());
  PoolManager::ReturnToPool(piece);
  // Destruction shows after a frame, so the step gives it the chance to happen before the piece is
  // checked. Without a manager the return leaves the piece as it was: alive, active, under its
  // parent and never told of a pool.
  pump.Step();
  EXPECT_FALSE(piece->destroyed());
  EXPECT_TRUE(piece->gameObject()->activeSelf());
  EXPECT_EQ(piece->transform()->parent(), board->transform());
  EXPECT_EQ(piece->addedToPool, 0);
}

TEST_F(PoolManagerTest, ASecondManagerIsReportedAndTheFirstKeepsThePools) {
  PoolManager* first = MakeManager("Pools A");
  MakeManager("Pools B");
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            std::vector<std::string>{"Singleton <PoolManager> multiple instances not supported"});
  EXPECT_EQ(PoolManager::Singleton(), first);
  EXPECT_EQ(PoolManager::GetPool<Piece>(arrow)->GetPoolContainer()->parent(), first->transform());
}

TEST_F(PoolManagerTest, PoolsGoWithTheirManagersScene) {
  platform::SceneManager::RegisterScene("City",
                                        [] { GameObject::Create("Pools")->AddComponent<PoolManager>(); });
  // Loads the same scene anew and steps until the load is done, for at most ten frames. The second
  // call thus replaces the first manager and everything under it.
  auto load = [this] {
    auto operation = platform::SceneManager::LoadSceneAsync("City");
    for (int i = 0; i < 10 && !operation->isDone(); ++i) pump.Step();
  };
  load();
  // The piece stays under the container, and the container under the manager, so all three go with
  // the scene. The Refs make that visible after the second load.
  Ref<Piece> old = PoolManager::GetFromPool<Piece>(arrow);
  Ref<platform::Transform> oldContainer = PoolManager::GetPool<Piece>(arrow)->GetPoolContainer();
  load();
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldContainer);
  Pool<Piece>* pool = PoolManager::GetPool<Piece>(arrow);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Count(), 10) << "the new scene's manager starts a new pool";
}

TEST_F(PoolManagerTest, ReturningATypeWithoutPoolMakesAnEmptyPoolThatAdoptsTheFirstTemplate) {
  MakeManager();
  Piece* stray = platform::Instantiate<Piece>(arrow);
  // With no pool for the type yet, the return makes one that holds just this piece. The pool has
  // no template until the next line names RedArrow, and adopting it adds no copies, so the count
  // is 1 and not 11.
  PoolManager::ReturnToPool(stray);
  Pool<Piece>* pool = PoolManager::GetPool<Piece>(Template("RedArrow"));
  EXPECT_EQ(pool->Count(), 1) << "no copies made of a live object";
  EXPECT_EQ(stray->transform()->parent(), pool->GetPoolContainer());
  EXPECT_EQ(PoolManager::GetFromPool<Piece>(Template("RedArrow")), stray);
  // The stray was the only waiting piece, so this one is newly made. The adopted RedArrow is used
  // even though Arrow is passed.
  EXPECT_EQ(PoolManager::GetFromPool<Piece>(arrow)->name(), "RedArrow(Clone)");
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(PoolManagerTest, CopiesDestroyedBehindThePoolsBackAreSkipped) {
  MakeManager();
  Pool<Piece>* pool = PoolManager::GetPool<Piece>(arrow);
  platform::Transform* container = pool->GetPoolContainer();
  // Child 9 is the last of the ten and so the next to be given out. Once it is destroyed, the
  // count drops to 9 and child 8 is next.
  Ref<Piece> last = container->GetChild(9)->GetComponent<Piece>();
  platform::Object::Destroy(last->gameObject());
  pump.Step();
  EXPECT_EQ(pool->Count(), 9);
  Piece* piece = pool->GetFromPool();
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->transform(), container->GetChild(8));
}

TEST_F(PoolManagerTest, TemplatesThatCannotServeThePoolAreLogged) {
  MakeManager();
  // A default size of 1 makes the constructor try one copy, which fails and is logged. GetFromPool
  // finds the pool empty, tries again and logs the same text, hence two equal errors and a null
  // result.
  Pool<Marker> wrong(1, 5, Template("Empty"));
  EXPECT_EQ(wrong.Count(), 0);
  EXPECT_EQ(wrong.GetFromPool(), nullptr);
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            (std::vector<std::string>{"Pool [Marker]: the template 'Empty' has no Marker",
                                      "Pool [Marker]: the template 'Empty' has no Marker"}));
}
