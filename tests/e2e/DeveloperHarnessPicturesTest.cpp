// The developer harness (tools/scripts/developer/harness.txt, with the developer tools on) played against the
// demo world: on no frame does it draw a stand-in for a missing sprite or a lettered placeholder. The other
// shipped scripts are read the same way by ScreenLayoutTest.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "content/Startup.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Debug.h"
#include "platform/backend/Backend.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputScript.h"
#include "tests/e2e/ClientScript.h"
#include "tests/e2e/PictureCheck.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/SourceTree.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = testing_support::SourceRoot();

// The constructor prepares the server and the tables but no backend, and the test body makes that
// itself, so a failed creation can stop the test with its reason.
class DeveloperHarnessPictures : public ::testing::Test {
 protected:
  DeveloperHarnessPictures() {
    // Asset tables stay shared once loaded, so those of an earlier test are dropped here; the
    // switch set in the test body then applies at the next read of the debug table.
    AssetTables::Clear();
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    world.StartPushing();
  }
  ~DeveloperHarnessPictures() override {
    // The backend is released while the client's state still stands. The override goes before the
    // tables, so a later load cannot pick it up.
    backend.reset();
    SO_Debug::ClearOverrides();
    AssetTables::Clear();
    testing_support::ResetClientState();
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  testing_support::LocalServerFixture fixture;
  localserver::DemoWorld world;
};

TEST_F(DeveloperHarnessPictures, EveryFrameDrawsOnlyPicturesOfTheirOwn) {
  // This has to come before StartClient, since a debug table already loaded would not take up the
  // switch.
  ASSERT_TRUE(SO_Debug::OverrideSwitch("developerTools", true));
  std::string error;
  backend = platform::Backend::Create(platform::Backend::Kind::Headless, platform::BackendOptions(), error);
  ASSERT_TRUE(backend) << error;
  auto script = platform::InputScript::Load(kSource / "tools" / "scripts" / "developer" / "harness.txt", error);
  ASSERT_TRUE(script) << error;
  e2e_test::PictureCheck pictures(kSource);
  ASSERT_TRUE(pictures.listed()) << "tools/assets/placeholders.txt is missing";
  StartClient();
  platform::SceneManager::LoadSceneAsync("Loader");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // The script's input goes in first, then the frame runs and its draw list is read. At the
  // 120-second limit the state is still Running, which fails the assertion after the loop.
  while (script->Advance() == platform::InputScript::State::Running && std::chrono::steady_clock::now() < end) {
    pump.Step();
    pictures.Check(backend->drawList());
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(script->state(), platform::InputScript::State::Done) << script->failure();
  // The Advance that reports Done ends the loop without another frame, so the effects of the last
  // steps get 1.5 seconds before a final reading.
  pump.StepSeconds(1.5);
  pictures.Check(backend->drawList());
  // Findings gathered over the run are non-fatal, so one run reports them all, but only if the
  // script reached its end.
  for (const auto& finding : pictures.findings()) ADD_FAILURE() << finding.text;
}

}  // namespace
