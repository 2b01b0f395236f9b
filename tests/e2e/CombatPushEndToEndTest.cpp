// The client logged in through tools/scripts/login.txt against the demo world, in process on the frame
// pump: the city's combat arrives with the city, and a combat delta pushed over the web socket registers
// and runs its task once.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "data/models/CombatEntity.h"
#include "city/combat/CombatUpdateModel.h"
#include "content/Startup.h"
#include "data/config/ProjectConfig.h"
#include "data/models/CityModel.h"
#include "data/models/ModelManager.h"
#include "foundation/core/The.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputScript.h"
#include "platform/storage/PlayerPrefs.h"
#include "server/FlagManager.h"
#include "server/requests/RequestSender.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LocalServerFixture;

const fs::path kSource = testing_support::SourceRoot();

class CombatPushEndToEnd : public ::testing::Test {
 protected:
  CombatPushEndToEnd() {
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    platform::PlayerPrefs::SetStore(nullptr);
    world.Load(fixture.server(), kSource / "tools" / "localserver" / "answers");
    EXPECT_TRUE(Engine::ProjectConfig::OverrideValue("serverSelector", fixture.BaseUrl() + "servers"));
  }
  ~CombatPushEndToEnd() override { testing_support::ResetClientState(); }

  testing_support::FramePump pump;
  platform::HeadlessBackend backend{platform::BackendOptions{}};
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::LogCapture log;
};

TEST_F(CombatPushEndToEnd, APushedDeltaRegistersAndRunsItsTaskOnce) {
  e2e_test::PlayLoginScript(pump, kSource);
  if (HasFatalFailure()) return;

  // The city brings its combat: the entities are registered as its parts.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return The::modelManager().GetFirst<CityModel>() != nullptr; }));
  EXPECT_TRUE(The::modelManager().Get<CombatEntityArmy>(std::make_shared<CombatEntityArmyId>(103)));
  EXPECT_TRUE(The::modelManager().GetFirst<CombatEntityGroup>());

  // After the socket's login frame, the demo's push, by hand.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return !world.socket().Texts().empty(); },
                                            std::chrono::seconds(30)));
  ASSERT_FALSE(world.pushes().empty());
  ASSERT_EQ(world.pushes()[0].name, "3-combat-delta.json");
  EXPECT_FALSE(The::flagManager().IsActiveFlag("demoCombatDelta"));
  ASSERT_TRUE(world.socket().PushBinary(world.pushes()[0].bytes));
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] { return The::flagManager().IsActiveFlag("demoCombatDelta"); }));
  EXPECT_TRUE(The::modelManager().GetFirst<CombatUpdateModel>());

  // Handed over once: nothing sets the flag again.
  The::flagManager().Clear();
  pump.Step(30);
  EXPECT_FALSE(The::flagManager().IsActiveFlag("demoCombatDelta"));
  EXPECT_FALSE(log.Contains("[error]"));
}

}  // namespace
