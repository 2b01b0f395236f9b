// The application hub: one registered hub across scene loads, its assets, the input lock, the quit flag.

#include <gtest/gtest.h>

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::GameObject;
using platform::Ref;
using testing_support::LogCapture;

namespace {

// Exercises the hub's life cycle: registration, duplicates, scene loads, destruction and quitting,
// along with the static calls that depend on a loaded hub. The fixture registers a template that
// fills in the hub's fields, and tests create hubs from it through MakeHub. Database and debug
// assets belong to the fixture, so every hub in a test shares them and initializeCount adds up
// across hubs. Frames are stepped by hand where destruction or loading must finish, and captured
// logs show which calls complain.
class AppServiceTest : public ::testing::Test {
 protected:
  AppServiceTest() {
    Engine::ResetSingletonSlots();
    database = platform::ScriptableObject::CreateInstance<SO_Database>();
    debug = platform::ScriptableObject::CreateInstance<SO_Debug>();
    // The scene sets the hub's fields before its creation hook runs, as the editor's scene would.
    platform::Template::Register("Hub", [this] {
      GameObject* object = GameObject::Create("Hub");
      auto* hub = object->AddComponent<AppService>();
      hub->_database = database;
      hub->_debug = debug;
      // Read when the template is instantiated, not when it is registered, so a test has to change
      // the flag before calling MakeHub.
      hub->_runInBackground = runInBackground;
      return object;
    });
  }
  ~AppServiceTest() override {
    Engine::ResetSingletonSlots();
    The::ResetForTesting();  // quitting touched the locator (it closes the web socket)
  }

  // The pointer may belong to a duplicate that goes away in the next frame, so callers stepping
  // the pump should hold a Ref instead.
  AppService* MakeHub() { return platform::Instantiate<AppService>(platform::Template("Hub")); }

  testing_support::FramePump pump;
  LogCapture log;
  std::shared_ptr<SO_Database> database;
  std::shared_ptr<SO_Debug> debug;
  bool runInBackground = true;
};

}  // namespace

TEST_F(AppServiceTest, TheFirstHubRegistersAndASecondDestroysItsOwnObject) {
  // Set to the opposite of the fixture's default, so the check below proves the hub passed its
  // field on to the application.
  runInBackground = false;
  AppService* first = MakeHub();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AppService::Singleton(), first);
  EXPECT_TRUE(AppService::isInitialized());
  EXPECT_EQ(database->initializeCount, 1);
  EXPECT_FALSE(platform::Application::runInBackground());
  EXPECT_EQ(AppService::Database(), database.get());
  EXPECT_EQ(AppService::Debug(), debug.get());

  // Destruction waits for the frame, so the duplicate's object can still be reached here. The Ref
  // turns false once the object is gone, where a raw pointer would dangle.
  Ref<GameObject> second = MakeHub()->gameObject();
  pump.Step();
  EXPECT_FALSE(second) << "the duplicate's whole object goes";
  EXPECT_EQ(AppService::Singleton(), first);
  EXPECT_EQ(database->initializeCount, 1) << "the duplicate initialises nothing";
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(AppServiceTest, TheHubSurvivesSceneLoadsAndIsSearchedAgainOnceDestroyed) {
  platform::SceneManager::RegisterScene("City", [] {});
  AppService* hub = MakeHub();
  auto load = platform::SceneManager::LoadSceneAsync("City");
  // The load needs frames to complete; the bound of ten makes a stuck load fail at the assertion
  // instead of hanging.
  for (int i = 0; i < 10 && !load->isDone(); ++i) pump.Step();
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(AppService::Singleton(), hub);

  platform::Object::Destroy(hub->gameObject());
  // The slot empties only after the frame has carried out the destruction; a hub made earlier
  // could be taken for a duplicate.
  pump.Step();
  EXPECT_FALSE(AppService::isInitialized());
  AppService* next = MakeHub();
  EXPECT_EQ(AppService::Singleton(), next) << "the next hub registers itself";
  // The new hub initialises the same database again, taking the count from 1 to 2.
  EXPECT_EQ(database->initializeCount, 2);
}

// Input is allowed at a count of exactly 0, so two locks need two unlocks. The steps share one hub
// and each builds on the count left by the one before, so their order matters.
TEST_F(AppServiceTest, InputLockCountsItsHolders) {
  MakeHub();
  struct Step {
    bool lock;
    int count;
    bool allowed;
  } steps[] = {
      {true, 1, false},
      {true, 2, false},
      {false, 1, false},
      {false, 0, true},
      // An unmatched unlock goes below 0, and input stays locked until a lock brings it back.
      {false, -1, false},
      {true, 0, true},
  };
  for (const auto& s : steps) {
    s.lock ? AppService::LockInput() : AppService::UnlockInput();
    EXPECT_EQ(AppService::Singleton()->keyInputLock, s.count);
    EXPECT_EQ(AppService::AllowKeyInput(), s.allowed) << "at count " << s.count;
  }
}

TEST_F(AppServiceTest, WithoutAHubUnlockDoesNothingAndTheAccessorsSayWhatIsMissing) {
  // Unlocking without a hub is silent, which is checked before the calls below fill the log.
  AppService::UnlockInput();
  EXPECT_TRUE(log.Texts().empty());
  AppService::LockInput();
  EXPECT_EQ(AppService::Database(), nullptr);
  EXPECT_EQ(AppService::Debug(), nullptr);
  // Each failing call logs one error, listed in call order, and the accessors return null instead
  // of throwing.
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            (std::vector<std::string>{"AppService.LockInput: no AppService is loaded",
                                      "AppService.Database: no AppService is loaded",
                                      "AppService.Debug: no AppService is loaded"}));
}

TEST_F(AppServiceTest, QuittingIsSetOnceAndStays) {
  MakeHub();
  EXPECT_FALSE(AppService::IsQuitting());
  // The flag is already set when Quit returns, without waiting for a frame, and the step
  // afterwards shows that a frame does not clear it.
  platform::Application::Quit();
  EXPECT_TRUE(AppService::IsQuitting());
  pump.Step();
  EXPECT_TRUE(AppService::IsQuitting());
  EXPECT_EQ(log.Count(), 0u);
}
