// Scene loading: progress and held activation, what survives a load, and routines that wait for a load.

#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "tests/platform/CoreTestComponents.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using core_test::Journal;
using core_test::Recorder;
using platform::GameObject;
using platform::Ref;
using platform::SceneManager;

// Registers two scenes in a fixed order that the tests rely on: Loader gets build index 0 and City
// gets 1. The journal that Recorder components write to is shared between tests, so it is cleared
// before and after each one.
class Scenes : public ::testing::Test {
 protected:
  Scenes() {
    Journal().clear();
    SceneManager::RegisterScene("Loader", [] { GameObject::Create("LoaderThing"); });
    SceneManager::RegisterScene("City", [] {
      GameObject* grid = GameObject::Create("Grid");
      grid->AddComponent<Recorder>();
    });
  }
  ~Scenes() override { Journal().clear(); }
  testing_support::FramePump pump;
};

TEST_F(Scenes, ProgressHoldsAtNineTenthsUntilActivationIsAllowed) {
  auto load = SceneManager::LoadSceneAsync("City");
  ASSERT_NE(load, nullptr);
  // Has to come before the first frame; a load that is not held finishes in its third frame.
  load->SetAllowSceneActivation(false);
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    pump.Step();
    seen.push_back(load->progress());
  }
  // Progress climbs by 0.3 a frame, reaches 0.9 in the third and then stays there, so the fifth
  // and sixth readings agree.
  EXPECT_FLOAT_EQ(seen.front(), 0.3f);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_FLOAT_EQ(seen[4], 0.9f);
  EXPECT_FALSE(load->isDone());
  // While the load is held, none of the new scene's objects exist yet.
  EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);

  load->SetAllowSceneActivation(true);
  pump.Step();
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  platform::Scene active = SceneManager::GetActiveScene();
  EXPECT_EQ(active.name, "City");
  EXPECT_EQ(active.buildIndex, 1);
  EXPECT_EQ(active.path, "Assets/Scenes/City.unity");
  Recorder* grid = GameObject::FindObjectOfType<Recorder>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->gameObject()->scene(), active);
}

TEST_F(Scenes, ALoadDestroysEverythingButPersistentObjects) {
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* keptChild = GameObject::Create("KeptChild");
  keptChild->transform()->SetParent(keeper->transform());
  // Marking the parent is enough: the child goes with it and survives too.
  platform::Object::DontDestroyOnLoad(keeper);
  GameObject* doomed = GameObject::Create("Doomed");
  doomed->AddComponent<Recorder>();
  // A Ref turns false once its object is destroyed, which a raw pointer cannot tell. That is why
  // doomed itself is not touched after the load.
  Ref<GameObject> keeperRef = keeper, childRef = keptChild, doomedRef = doomed;

  auto load = SceneManager::LoadSceneAsync(0);
  ASSERT_NE(load, nullptr);
  pump.Step(3);
  ASSERT_TRUE(load->isDone());
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(childRef);
  EXPECT_EQ(keeper->scene().name, "DontDestroyOnLoad");
  EXPECT_FALSE(doomedRef);
  // Two updates for three frames: the load is finished in the third frame before Update would run,
  // so the old object gets only OnDisable and OnDestroy there.
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"Doomed.Awake", "Doomed.OnEnable", "Doomed.Start", "Doomed.Update",
                                      "Doomed.LateUpdate", "Doomed.Update", "Doomed.LateUpdate",
                                      "Doomed.OnDisable", "Doomed.OnDestroy"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Loader");
  // The new scene's objects and the persistent ones are found alike.
  EXPECT_EQ(GameObject::FindObjectsOfType<platform::Transform>().size(), 3u);
}

TEST_F(Scenes, UnknownScenesAreRefusedAndReported) {
  testing_support::LogCapture log;
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  // Only the indices 0 and 1 are registered.
  EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
  EXPECT_EQ(log.Texts(platform::LogType::Error).size(), 2u);
  EXPECT_TRUE(SceneManager::CanStreamedLevelBeLoaded("City"));
  EXPECT_FALSE(SceneManager::CanStreamedLevelBeLoaded("Nowhere"));
}

TEST_F(Scenes, ARoutineOnAPersistentHostWaitsForTheLoadAndSurvivesIt) {
  GameObject* hostObject = GameObject::Create("Host");
  // Without this the load would destroy the host, and its routine would stop before it could see
  // the new scene.
  platform::Object::DontDestroyOnLoad(hostObject);
  auto* host = hostObject->AddComponent<core_test::Plain>();
  std::vector<std::string> seen;
  auto loader = [&]() -> platform::Routine {
    auto load = SceneManager::LoadSceneAsync("City");
    load->SetAllowSceneActivation(false);
    while (load->progress() < 0.9f) {
      // Cut to three characters, so "0.300000" is noted as "0.3".
      seen.push_back("progress " + std::to_string(load->progress()).substr(0, 3));
      co_await platform::NextFrame{};
    }
    load->SetAllowSceneActivation(true);
    co_await load;
    seen.push_back("loaded " + SceneManager::GetActiveScene().name + " @" +
                   std::to_string(platform::Time::frameCount()));
  };
  host->StartCoroutine(loader());
  pump.Step(6);
  // The first reading is taken inside StartCoroutine, before any frame. In frame 3 progress is
  // 0.9, the loop ends and activation is allowed; the scene is then active in frame 4.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"progress 0.0", "progress 0.3", "progress 0.6", "loaded City @4"}));
}

TEST_F(Scenes, LoadsQueueBehindEachOther) {
  auto first = SceneManager::LoadSceneAsync("Loader");
  auto second = SceneManager::LoadSceneAsync("City");
  // A load takes three frames. The second one makes no headway meanwhile, so it needs the next
  // three for itself and is done in frame 6.
  pump.Step(3);
  EXPECT_TRUE(first->isDone());
  EXPECT_FALSE(second->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Loader");
  pump.Step(3);
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "City");
  // Only City's Grid is left; the second load removed LoaderThing.
  EXPECT_EQ(GameObject::FindObjectsOfType<platform::Transform>().size(), 1u);
}

TEST_F(Scenes, TheSceneLoadedEventComesAfterTheNewObjectsWokeAndBeforeTheyStart) {
  std::vector<std::string> events;
  int first = SceneManager::SubscribeSceneLoaded([&](const platform::Scene& scene, platform::LoadSceneMode mode) {
    events.push_back("loaded " + scene.name + (mode == platform::LoadSceneMode::Single ? " single" : " additive"));
    // Copies the journal as it stands during the event. Awake and OnEnable are in it, and a Start
    // entry would show that the event came too late.
    events.insert(events.end(), Journal().begin(), Journal().end());
  });
  // A handler that unsubscribes itself runs this once and is gone for the next load.
  int second = 0;
  // Captures second by reference, since the id is known only after the subscribe call has
  // returned; a copy would hold 0.
  second = SceneManager::SubscribeSceneLoaded([&](const platform::Scene&, platform::LoadSceneMode) {
    events.push_back("once");
    SceneManager::UnsubscribeSceneLoaded(second);
  });
  SceneManager::LoadSceneAsync("City");
  pump.Step(3);
  // "once" comes last because handlers are called in the order they subscribed.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded City single", "Grid.Awake", "Grid.OnEnable", "once"}));

  events.clear();
  SceneManager::UnsubscribeSceneLoaded(first);
  SceneManager::LoadSceneAsync("Loader");
  pump.Step(3);
  // Both handlers are gone by now, the second by its own doing, so this load adds nothing.
  EXPECT_TRUE(events.empty());
}

}  // namespace
