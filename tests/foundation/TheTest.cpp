// The service locator: the fifteen managers built together in their fixed order on the first touch, the
// lazily loaded project configuration, the one setup object and the value factory of the latest answer.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/config/Setup.h"
#include "data/events/EventManager.h"
#include "foundation/binary/DecodeRouter.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "presentation/views/ViewManager.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// A class family whose reader decodes nothing: only the router's text path matters here.
struct Probe {
  static constexpr std::string_view kTypeName = "Probe";
  // The null result is deliberate: the router test checks what decoding does to the registered
  // value factory, and that must not depend on a decoded object.
  static std::shared_ptr<Probe> DeserializeJson(const Engine::ITovObjectPtr&) { return nullptr; }
};

class TheTest : public testing::Test {
 protected:
  // The locator is static state shared by every test in the program, so it is cleared before a
  // test as well as after it. The build order and the not-loaded checks below need a locator that
  // nothing has touched yet.
  void SetUp() override { The::ResetForTesting(); }
  void TearDown() override {
    The::ResetForTesting();
    // The tests point the resource root into a TempDir that is local to the test body and already
    // destroyed when TearDown runs, so the root must not keep that path.
    platform::Resources::SetRoot({});
  }
};

TEST_F(TheTest, TheFirstTouchBuildsAllFifteenManagersInOrderAndLoadsNoConfiguration) {
  // Set to true first, so that the false found further down proves a change made by the build and
  // not just a default.
  Engine::GlobalSetup::encryptRequests = true;
  // Handlers from elsewhere may already be subscribed, so the count is compared with this starting
  // value and not with a fixed number.
  const std::size_t modelEventHandlers = EventManager::OnModelEvent().Count();

  // Any one accessor is enough: asking for the text pack alone builds the whole set, including
  // managers listed after it.
  The::localization();

  EXPECT_EQ(The::BuildOrderForTesting(),
            (std::vector<std::string_view>{
                "ServerManager", "ModelManager", "ModelHandlerManagerSkarde", "TaskManager",
                "WebSocketManager", "ViewManagerSkarde", "ResourceManager", "GuiManager", "BuildingsSetup",
                "CraftingSetup", "CampaignSetup", "TroopsSetup", "TextPack", "LayerManager", "FlagManager"}));
  EXPECT_FALSE(The::ConfigLoadedForTesting());
  // The constructors' effects: encryption off, the scene-unload subscription, the three views.
  EXPECT_FALSE(Engine::GlobalSetup::encryptRequests);
  EXPECT_EQ(EventManager::OnModelEvent().Count(), modelEventHandlers + 1);
  for (auto [kind, scene] :
       {std::pair{ViewKind::Login, "DebugLogin"}, {ViewKind::WorldMap, "WorldMap"}, {ViewKind::City, "City"}}) {
    auto config = The::viewManager().GetViewConfig(kind);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->GetViewName(), scene);
  }
  // A kind that was not registered gives null, not a default view.
  EXPECT_EQ(The::viewManager().GetViewConfig(ViewKind::Menu), nullptr);

  // Later touches build nothing again.
  ModelManager* registry = &The::modelManager();
  The::flagManager();
  EXPECT_EQ(&The::modelManager(), registry);
  EXPECT_EQ(The::BuildOrderForTesting().size(), 15u);
}

TEST_F(TheTest, TheConfigurationLoadsOncePreparedAndAgainWhenItsObjectIsGone) {
  testing_support::FramePump pump;
  testing_support::TempDir assets;
  assets.Write("ProjectConfig.json", "{}");
  platform::Resources::SetRoot(assets.path());

  Engine::ProjectConfig* config = The::config();
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->prepared());
  EXPECT_TRUE(The::ConfigLoadedForTesting());
  // The same pointer, together with a single object of the type, shows that the second call reused
  // the loaded object and did not create another.
  EXPECT_EQ(The::config(), config);
  EXPECT_EQ(platform::Object::FindObjectsOfType<Engine::ProjectConfig>().size(), 1u);

  // After this line config dangles. The reloaded object is therefore checked for itself and not
  // against the old address, which the allocator may hand out again.
  platform::Object::DestroyImmediate(config->gameObject());
  Engine::ProjectConfig* reloaded = The::config();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_TRUE(reloaded->prepared());
  EXPECT_EQ(platform::Object::FindObjectsOfType<Engine::ProjectConfig>().size(), 1u);
}

TEST_F(TheTest, WithoutAConfigurationResourceEveryCallLogsAndGivesNone) {
  testing_support::FramePump pump;
  testing_support::TempDir emptyAssets;
  platform::Resources::SetRoot(emptyAssets.path());
  testing_support::LogCapture log;

  // Two calls give two log entries, so a failed load is not remembered as a result. That is what
  // lets the call after the file is written succeed without a reset.
  EXPECT_EQ(The::config(), nullptr);
  EXPECT_EQ(The::config(), nullptr);
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            (std::vector<std::string>{"No config found!", "No config found!"}));

  // The next call tries again.
  emptyAssets.Write("ProjectConfig.json", "{}");
  EXPECT_NE(The::config(), nullptr);
}

TEST_F(TheTest, SetupAndSetupInitAreTheSameSetupSkarde) {
  Engine::Setup& setup = The::setup();
  EXPECT_EQ(&setup, &The::setupInit());
  EXPECT_EQ(&setup, &The::setup());
  // Compared through the base reference, so this checks the dynamic type of the one object behind
  // both accessors.
  EXPECT_NE(dynamic_cast<Engine::SetupSkarde*>(&setup), nullptr);
}

TEST_F(TheTest, TheValueFactoryFollowsTheLatestDecodedAnswer) {
  EXPECT_EQ(The::tovFactory(), nullptr);
  constexpr Engine::DecodeRouter<Probe> router{&Probe::DeserializeJson};
  // The string_view argument selects the text path. It registers a JSON factory even though
  // Probe's reader returns null, so the factory follows the decoding and not its result.
  router.Deserialize(std::string_view("{}"));
  EXPECT_NE(std::dynamic_pointer_cast<Engine::JsonFormFactory>(The::GetSerializationFactory()), nullptr);

  auto own = std::make_shared<Engine::JsonFormFactory>();
  The::RegisterFactory(own);
  // An explicit registration replaces the factory left by the router, and the very same object
  // comes back.
  EXPECT_EQ(The::tovFactory(), own);
}

}  // namespace
