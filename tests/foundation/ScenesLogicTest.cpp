// The scene loader: progress reported below 0.9 until the scene switches, a second load refused while one
// runs, and the guard released when the engine refuses a load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/CommonScript.h"
#include "foundation/core/ScenesLogic.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::ScenesLogic;

// The loading flag is static and outlives each ScenesLogic object. It is cleared before and after
// every test, since a flag left set would make the next load be refused.
class ScenesLogicTest : public testing::Test {
 protected:
  void SetUp() override {
    ScenesLogic::loading = false;
    platform::SceneManager::RegisterScene("Start", [] { platform::GameObject::Create("start object"); });
    platform::SceneManager::RegisterScene("Next", [] { platform::GameObject::Create("next object"); });
  }
  void TearDown() override { ScenesLogic::loading = false; }

  // Steps until the active scene is the named one (at most 200 frames); answers whether it got there.
  bool StepUntilActive(const std::string& name) {
    for (int i = 0; i < 200; ++i) {
      if (platform::SceneManager::GetActiveScene().name == name) return true;
      pump_.Step();
    }
    return false;
  }

  testing_support::FramePump pump_;
  ScenesLogic scenes_;
  std::vector<float> progress_;
  ScenesLogic::ProgressCallback record_ = [this](float p) { progress_.push_back(p); };
};

TEST_F(ScenesLogicTest, LoadsByNameReportingProgressBelowNinetyPercentUntilTheSceneSwitches) {
  testing_support::LogCapture log;
  scenes_.LoadScene(record_, "Next", -1);
  EXPECT_TRUE(ScenesLogic::loading);
  ASSERT_TRUE(StepUntilActive("Next"));

  // At least three reports are required, so the loop below has something to compare: the first is
  // exactly 0, and the later ones may repeat a value but never fall.
  ASSERT_GE(progress_.size(), 3u);
  EXPECT_EQ(progress_.front(), 0.0f);
  for (std::size_t i = 1; i < progress_.size(); ++i) {
    EXPECT_LT(progress_[i], 0.9f);
    EXPECT_GE(progress_[i], progress_[i - 1]);
  }
  EXPECT_FALSE(ScenesLogic::loading);
  EXPECT_TRUE(log.Contains(">>> Enable scene"));
  EXPECT_NE(platform::GameObject::FindObjectOfType<Engine::CommonScript>(), nullptr);  // the host survived
  EXPECT_TRUE(scenes_.IsSceneLoaded(scenes_.GetCurrentScene().path));
  EXPECT_FALSE(scenes_.IsSceneLoaded("Assets/Scenes/Start.unity"));
}

TEST_F(ScenesLogicTest, LoadsByBuildIndexWhenNoNameIsGiven) {
  // Index 0 is the first scene registered in SetUp. The null callback shows that a load needs no
  // progress listener.
  scenes_.LoadScene(nullptr, "", 0);
  EXPECT_TRUE(StepUntilActive("Start"));
}

TEST_F(ScenesLogicTest, ASecondLoadWhileOneRunsIsRefusedWithProgressZeroOnly) {
  scenes_.LoadScene(nullptr, "Next", -1);
  // Captures from here on, so the log holds just what the refused load writes. The error names the
  // build index passed, 7, although a scene name was given as well.
  testing_support::LogCapture log;
  scenes_.LoadScene(record_, "Start", 7);
  EXPECT_EQ(progress_, (std::vector<float>{0.0f}));
  EXPECT_EQ(log.Texts(platform::LogType::Error), (std::vector<std::string>{"Already loading level 7"}));
  ASSERT_TRUE(StepUntilActive("Next"));
  // Ten more frames show that the refused load was dropped and not queued: Start does not replace
  // Next afterwards.
  pump_.Step(10);
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name, "Next");
}

TEST_F(ScenesLogicTest, ARefusedLoadReleasesTheGuardSoTheNextLoadRuns) {
  testing_support::LogCapture log;
  scenes_.LoadScene(record_, "Nowhere", -1);
  // Checked without a step in between, so the guard must be free again by the time LoadScene
  // returns.
  EXPECT_FALSE(ScenesLogic::loading);
  EXPECT_TRUE(log.Contains("can load \"Nowhere\": false"));

  scenes_.LoadScene(nullptr, "Next", -1);
  EXPECT_TRUE(StepUntilActive("Next"));
}

TEST_F(ScenesLogicTest, AStoppedLoadReleasesTheGuard) {
  scenes_.LoadScene(nullptr, "Next", -1);
  pump_.Step();
  ASSERT_TRUE(ScenesLogic::loading);
  // The load runs on the CommonScript object, so destroying that object stops it midway. The step
  // before makes sure that the load was under way, and the flag must be down one frame after the
  // stop.
  platform::Object::DestroyImmediate(Engine::CommonScript::instance()->gameObject());
  pump_.Step();
  EXPECT_FALSE(ScenesLogic::loading);
}

}  // namespace
