// The loading screen: without a screen the plain scene loader runs with the progress callback; with one, it
// animates in once, loads with progress, animates out 500 ms of real time after the scene-loaded event
// (also at time scale 0), and a scheduled end is cancelled by an earlier one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/ScenesLogic.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Canvas.h"
#include "presentation/startup/PreloadScreen.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::PreloadScreen;

// A PreloadScreen is driven through a subclass whose animation hooks write to this shared journal
// and finish at once. Load makes the screen from a template, its in-animation calls LoadStarted,
// progress is reported while the scene loads, and the out-animation calls LoadFinished, which
// closes the screen. The journal is static because screens are made by a template factory that
// knows nothing of the running test, so the fixture has to clear it before each one.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class CurtainScreen : public PreloadScreen {
 public:
  ENGINE_TYPE_NAME(CurtainScreen)
  // Covers the view at once, so the load starts within the in-animation.
  bool startLoadOnAnimation = true;

 protected:
  void _StartAnimation() override {
    Journal().push_back("in");
    // With the flag off the screen animates without starting a load, so a test can drive
    // StartAnimation and EndAnimation by hand with no scene requested.
    if (startLoadOnAnimation) LoadStarted();
  }
  void _EndAnimation() override {
    Journal().push_back("out");
    LoadFinished();
  }
  // Three characters are kept, which cuts and does not round: 0.666667 is written as "0.6", not
  // "0.7".
  void _SetProgress(float progress) override { Journal().push_back("progress " + std::to_string(progress).substr(0, 3)); }
};

class PreloadScreenTest : public ::testing::Test {
 protected:
  PreloadScreenTest() {
    The::ResetForTesting();
    Journal().clear();
    PreloadScreen::ResetForTesting();
    // A static flag: a test that stops in the middle of a load would otherwise leave it set for
    // the next one.
    Engine::ScenesLogic::loading = false;
    platform::SceneManager::RegisterScene("Loader", [] { platform::GameObject::Create("first"); });
    platform::SceneManager::RegisterScene("City", [] { platform::GameObject::Create("city"); });
    platform::Template::Register("Curtain", [] {
      auto* object = platform::GameObject::Create("Curtain");
      object->AddComponent<CurtainScreen>();
      return object;
    });
  }
  ~PreloadScreenTest() override {
    PreloadScreen::ResetForTesting();
    platform::Template::ClearRegistry();
    Engine::ScenesLogic::loading = false;
    The::ResetForTesting();
  }

  bool StepUntilActive(const std::string& name) {
    // The limit of 200 frames turns a load that never finishes into a failed test instead of an
    // endless loop.
    for (int i = 0; i < 200 && platform::SceneManager::GetActiveScene().name != name; ++i) pump.Step();
    return platform::SceneManager::GetActiveScene().name == name;
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
};

TEST_F(PreloadScreenTest, WithoutAScreenTheSceneLoadsAtOnceThroughTheSceneLoader) {
  std::vector<float> progress;
  bool completed = false;
  PreloadScreen::Load("City", [&] { completed = true; }, [&](float p) { progress.push_back(p); });
  EXPECT_TRUE(Engine::ScenesLogic::loading) << "the scene loader took the load in the same call";
  EXPECT_FALSE(PreloadScreen::IsShown());
  ASSERT_TRUE(StepUntilActive("City"));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0.0f);
  EXPECT_FALSE(completed) << "only a screen's end runs the completion";
}

TEST_F(PreloadScreenTest, AScreenAnimatesInLoadsWithProgressAndEndsHalfASecondOfRealTimeAfterTheLoad) {
  // Setting the template is what makes Load show a screen; its name must match the factory
  // registered by the fixture.
  PreloadScreen::template_ = platform::Template("Curtain");
  bool completed = false;
  PreloadScreen::Load("City", [&] { completed = true; }, nullptr);
  ASSERT_TRUE(PreloadScreen::IsShown());
  auto* screen = PreloadScreen::instance.get();
  ASSERT_NE(screen, nullptr);
  // The Curtain factory adds only the screen component, so the group found here does not come from
  // the template.
  auto* group = screen->gameObject()->GetComponent<platform::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->interactable);
  EXPECT_TRUE(screen->animationStarted);

  ASSERT_TRUE(StepUntilActive("City"));
  EXPECT_TRUE(PreloadScreen::IsShown()) << "the screen survives the load";
  const std::vector<std::string> loading{"in", "progress 0.0", "progress 0.3", "progress 0.6"};
  EXPECT_EQ(Journal(), loading);

  // Game time stands still; the end follows real time.
  platform::Time::SetTimeScale(0.0f);
  // 0.45 s lies below the 500 ms wait and the further 0.1 s makes 0.55 s, just past it. With the
  // time scale at 0, a wait counted in game time would not end at all.
  pump.StepSeconds(0.45);
  EXPECT_EQ(Journal(), loading);
  pump.StepSeconds(0.1);
  pump.Step();
  EXPECT_EQ(Journal().back(), "out");
  EXPECT_TRUE(completed);
  EXPECT_FALSE(PreloadScreen::IsShown());
  // The time scale is global and must be restored; the checks since it was set are EXPECTs, so
  // this line is reached even when one of them fails.
  platform::Time::SetTimeScale(1.0f);
}

TEST_F(PreloadScreenTest, TheAnimationsStartAndEndOnce) {
  auto* object = platform::GameObject::Create("screen");
  auto* screen = object->AddComponent<CurtainScreen>();
  // Must be set before StartAnimation, which reads it through the in-animation hook.
  screen->startLoadOnAnimation = false;
  screen->EndAnimation();  // before any start: nothing to end
  EXPECT_TRUE(Journal().empty());

  screen->StartAnimation();
  screen->StartAnimation();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"in"}));

  // A scheduled end that an earlier end cancels never runs a second out-animation.
  screen->SetEndTimeout(1.0f);
  // Ends the screen ahead of the one-second timeout, and "out" is in the journal without a frame
  // being pumped.
  screen->EndAnimation();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"in", "out"}));
}

TEST_F(PreloadScreenTest, AScheduledEndRunsAfterItsGameTime) {
  auto* object = platform::GameObject::Create("screen");
  auto* screen = object->AddComponent<CurtainScreen>();
  screen->startLoadOnAnimation = false;
  // The reference turns false when the screen is destroyed, so the last check does not have to
  // touch the raw pointer, which dangles by then.
  platform::Ref<PreloadScreen> alive(screen);
  screen->StartAnimation();
  screen->SetEndTimeout(0.5f);
  // 0.4 s is short of the 0.5 s timeout and the next 0.2 s brings it to 0.6 s; unlike the end
  // after a load, this one counts game time.
  pump.StepSeconds(0.4);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"in"}));
  pump.StepSeconds(0.2);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"in", "out"}));
  pump.Step();
  EXPECT_FALSE(alive) << "the out-animation finished the screen";
}

}  // namespace
