// Singleton components and data assets: registration by the first instance, duplicates, the search after the
// registered one is gone, the quit flag; the cached canvas of the component base; the stored map's lists.

#include <gtest/gtest.h>

#include <string>

#include "data/assets/SO_Base.h"
#include "foundation/core/BaseBehaviour.h"
#include "data/assets/SO_Singleton.h"
#include "foundation/core/SerializableDictionary.h"
#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::GameObject;
using platform::Ref;
using testing_support::LogCapture;

namespace {

// Checks how components and data assets register as the single instance of their type, and how a
// later lookup finds a replacement once that instance is gone. The slots outlive a single test, so
// the fixture resets them before and after each one, and the asset test, which has no fixture,
// does so itself. Adding a component registers it at once, while a deferred destroy or a scene
// load needs frames from the pump before its effect can be checked. The remaining tests cover the
// component base's canvas lookup and the map that is saved as two parallel lists.
class Pools : public SingletonBehaviour<Pools> {
 public:
  ENGINE_TYPE_NAME(PoolManager)
};

// Survives scene loads and destroys its duplicates, as the task-manager updater does.
class Updater : public SingletonBehaviour<Updater> {
 public:
  ENGINE_TYPE_NAME(TaskManagerUpdater)
  static constexpr std::string_view kFullTypeName = "Engine.TaskManagerUpdater";

 protected:
  // The flag is set before the base Awake runs, so the base already sees it as true while it
  // handles the new instance.
  void Awake() override {
    doNotDestroyOnLoad = true;
    SingletonBehaviour::Awake();
  }
  // Runs on the newcomer, so *this is the duplicate and the registered instance is left alone.
  // Overriding it also replaces the error that the base logs for a duplicate.
  void OnMultipleInstancesFound() override {
    Engine::HandleDuplicate(*this, Engine::DuplicateHandling::DestroyComponent);
  }
};

class Widget : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(Widget)
};

class SingletonTest : public ::testing::Test {
 protected:
  // The base members are constructed before this body runs, so pump and log exist when the slots
  // are cleared. On the way out the destructor body clears them again while both are still alive.
  SingletonTest() { Engine::ResetSingletonSlots(); }
  ~SingletonTest() override { Engine::ResetSingletonSlots(); }

  // Loads a registered scene and runs frames until it is active.
  void Load(const char* scene) {
    auto load = platform::SceneManager::LoadSceneAsync(scene);
    ASSERT_NE(load, nullptr);
    // Ten frames are the upper limit, so a load that never completes fails the check below instead
    // of hanging the test. The ASSERT macros return from Load only; the calling test goes on after
    // such a failure.
    for (int i = 0; i < 10 && !load->isDone(); ++i) pump.Step();
    ASSERT_TRUE(load->isDone());
  }

  testing_support::FramePump pump;
  LogCapture log;
};

}  // namespace

TEST_F(SingletonTest, DuplicateLogsAndTheFirstStaysRegistered) {
  Pools* first = GameObject::Create("Pool A")->AddComponent<Pools>();
  Pools* second = GameObject::Create("Pool B")->AddComponent<Pools>();

  EXPECT_EQ(Pools::Singleton(), first);
  // The message uses the name given to ENGINE_TYPE_NAME, PoolManager, and not the C++ class name.
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            std::vector<std::string>{"Singleton <PoolManager> multiple instances not supported"});
  // A frame passes first, because a deferred destroy of the duplicate would not show before it.
  pump.Step();
  EXPECT_FALSE(second->destroyed()) << "the base keeps the duplicate alive";
}

TEST_F(SingletonTest, ADuplicateThatDestroysItselfLeavesTheFirst) {
  Updater* first = GameObject::Create("Updater A")->AddComponent<Updater>();
  // Held as a Ref because the component is expected to be destroyed: the Ref then tests as false,
  // where a plain pointer would dangle.
  Ref<Updater> second = GameObject::Create("Updater B")->AddComponent<Updater>();
  pump.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(Updater::Singleton(), first);
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(SingletonTest, AfterItsSceneUnloadsTheNextSearchFindsTheNewInstance) {
  platform::SceneManager::RegisterScene("First", [] { GameObject::Create("Pools")->AddComponent<Pools>(); });
  platform::SceneManager::RegisterScene("Second", [] { GameObject::Create("Pools")->AddComponent<Pools>(); });
  Load("First");
  Pools* old = Pools::Singleton();
  ASSERT_NE(old, nullptr);

  // Loading the second scene replaces the first, so the instance behind old is gone from here on
  // and the pointer must not be followed.
  Load("Second");
  EXPECT_TRUE(Pools::Exists());
  Pools* current = Pools::Singleton();
  ASSERT_NE(current, nullptr);
  // The scene name identifies the new instance; a differing address would be weaker proof, since
  // freed memory can be handed out again.
  EXPECT_EQ(current->gameObject()->scene().name, "Second");
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(SingletonTest, ExistsNeverSearchesButSingletonDoes) {
  Pools* pools = GameObject::Create("Pools")->AddComponent<Pools>();
  Engine::ResetSingletonSlots();  // registered by nobody, though present in the scene

  // The order of these three checks matters: Singleton searches the scene and fills the slot,
  // which is what turns the second Exists true.
  EXPECT_FALSE(Pools::Exists());
  EXPECT_EQ(Pools::Singleton(), pools);
  EXPECT_TRUE(Pools::Exists());

  platform::Object::Destroy(pools->gameObject());
  pump.Step();
  EXPECT_FALSE(Pools::Exists());
  EXPECT_EQ(Pools::Singleton(), nullptr);
  // Exactly one error is expected: the failed search of Singleton logs it, while Exists reports
  // false without a message.
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            std::vector<std::string>{"Singleton <PoolManager> does not exist"});
}

TEST_F(SingletonTest, PersistentSingletonSurvivesSceneLoads) {
  platform::SceneManager::RegisterScene("Next", [] {});
  Updater* updater = GameObject::Create("Updater")->AddComponent<Updater>();
  // The next scene is empty, so an updater found afterwards can only be the one that was carried
  // over.
  Load("Next");
  EXPECT_EQ(Updater::Singleton(), updater);
}

TEST_F(SingletonTest, AfterQuitNothingIsFoundOrCreatedForTypesThatHadALivingInstance) {
  GameObject::Create("Updater")->AddComponent<Updater>();
  platform::Application::Quit();

  EXPECT_EQ(Updater::Singleton(), nullptr) << "even though the instance still lives";
  // An ASSERT, since the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(log.Texts(platform::LogType::Warning).size(), 1u);
  EXPECT_NE(log.Texts(platform::LogType::Warning)[0].find("Engine.TaskManagerUpdater"), std::string::npos);
  EXPECT_TRUE(log.Texts(platform::LogType::Error).empty()) << "nothing was searched";

  // The flag is per type: a type without a living instance at quit still searches.
  Pools* pools = GameObject::Create("Pools")->AddComponent<Pools>();
  EXPECT_EQ(Pools::Singleton(), pools);
}

TEST(BaseBehaviourTest, CanvasIsTheInnermostOneAboveAndAFailedSearchIsRepeated) {
  testing_support::FramePump pump;
  auto makeRect = [](const char* name, platform::Transform* parent) {
    GameObject* object = GameObject::Create<platform::RectTransform>(name);
    // The false asks SetParent not to preserve the world placement of the child.
    if (parent != nullptr) object->transform()->SetParent(parent, false);
    return object;
  };
  GameObject* outer = makeRect("Outer", nullptr);
  GameObject* panel = makeRect("Panel", outer->transform());
  GameObject* button = makeRect("Button", panel->transform());
  auto* widget = button->AddComponent<Widget>();

  // Both lookups come up empty here, before a canvas exists. That is deliberate groundwork: if the
  // empty result were remembered, the canvas added below would never be found.
  EXPECT_EQ(widget->canvas(), nullptr);
  EXPECT_EQ(widget->canvasRectTransform(), nullptr);
  EXPECT_EQ(widget->rectTransform(), button->transform());

  outer->AddComponent<platform::Canvas>();
  // Both ancestors of the button now carry a canvas, and the panel is the nearer one, so it must
  // win over outer.
  auto* inner = panel->AddComponent<platform::Canvas>();
  EXPECT_EQ(widget->canvas(), inner) << "the search was not cached as none";
  EXPECT_EQ(widget->canvasRectTransform(), panel->transform());

  // Takes effect without a frame, so the very next call has to notice that the remembered canvas
  // is dead and search again, this time reaching outer.
  platform::Object::DestroyImmediate(inner);
  EXPECT_EQ(widget->canvas(), outer->GetComponent<platform::Canvas>()) << "a destroyed canvas counts as none";
}

namespace {

class Settings : public SO_Singleton<Settings> {
 public:
  ENGINE_TYPE_NAME(Settings)
};

}  // namespace

TEST(SOSingletonTest, TheFirstLoadedAssetIsTheSingletonUntilItIsDestroyed) {
  Engine::ResetSingletonSlots();
  auto first = platform::ScriptableObject::CreateInstance<Settings>();
  auto second = platform::ScriptableObject::CreateInstance<Settings>();
  EXPECT_EQ(Settings::Singleton(), first.get());

  // The shared pointer still holds the object, yet destroyed counts as gone, so the lookup moves
  // on to the second asset.
  platform::Object::DestroyImmediate(first.get());
  EXPECT_EQ(Settings::Singleton(), second.get());

  // Drops the last owner. The slot itself must not keep the asset alive, or the lookup below would
  // still return it.
  second.reset();
  EXPECT_EQ(Settings::Singleton(), nullptr) << "an asset nobody holds is no longer loaded";
  Engine::ResetSingletonSlots();
}

TEST(SerializableDictionaryTest, ListsMirrorTheMapAndRebuildIt) {
  SerializableDictionary<std::string, int> stored;
  // Inserted as b, then a, while the lists come out as a, b with 1 beside 2: the order is that of
  // the keys, and equal positions belong together.
  stored["b"] = 2;
  stored["a"] = 1;
  stored.OnBeforeSerialize();
  EXPECT_EQ(stored.keys, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(stored.values, (std::vector<int>{1, 2}));

  SerializableDictionary<std::string, int> loaded;
  // An entry missing from the lists, which must vanish: loading replaces the contents and does not
  // merge into them.
  loaded["stale"] = 9;
  loaded.keys = stored.keys;
  loaded.values = stored.values;
  loaded.OnAfterDeserialize();
  EXPECT_EQ(loaded, stored);
}

TEST(SerializableDictionaryTest, DamagedListsFailTheLoad) {
  SerializableDictionary<int, std::string> map;
  map.keys = {1, 2, 3};
  map.values = {"one", "two"};
  try {
    map.OnAfterDeserialize();
    FAIL() << "three keys and two values must not load";
  } catch (const SerializationError& e) {
    EXPECT_STREQ(
        e.what(),
        "there are 3 keys and 2 values after deserialization. Make sure that both key and value types are "
        "serializable.");
  }

  // The counts agree this time, two and two, so the repeated key alone must cause the error.
  map.keys = {1, 1};
  map.values = {"one", "again"};
  EXPECT_THROW(map.OnAfterDeserialize(), SerializationError);
}
