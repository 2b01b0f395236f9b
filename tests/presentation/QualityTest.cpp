// Quality levels: the clamp to the configured maximum, the components that keep, show, hide or destroy
// their objects, and the detector's windows, keys and lights.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/config/ProjectConfig.h"
#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/quality/QualityComponents.h"
#include "presentation/quality/QualityDetection.h"
#include "presentation/quality/QualityLevel.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestConfig.h"

using platform::GameObject;
using platform::QualitySettings;

namespace {

// Checks the quality code through platform state that can be seen from outside: active objects,
// the ambient light, the stored preference and the current level. The level, the detector and the
// preferences are static and shared by the tests, so the fixture clears them before and after each
// one. Components are built with their fields already set, because they act on the current level
// as they wake. The detector is driven by hand: ManualStart opens its windows, then each pumped
// frame is followed by ManualUpdate.
class QualityTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  // Also called between table rows, where a cached maximum, a raise count or a stored level from
  // the earlier row would decide the next result. It names no platform level, so a row that needs
  // one sets it afterwards.
  static void Reset() {
    The::ResetForTesting();
    QualityLevel::ResetForTesting();
    QualityDetection::ResetForTesting();
    platform::PlayerPrefs::DeleteAll();
  }

  // Goes straight to the platform and past the detector, so no choice is stored and no filter,
  // group or light is told. Tests use it to set a starting point, and SetQuality to apply a
  // change.
  static void SetLevel(Quality q) { QualitySettings::SetQualityLevel(static_cast<int>(q)); }

  // A component built with its fields set before it wakes.
  template <typename T, typename Setup>
  static T* Build(GameObject*& object, Setup setup) {
    // The scope holds back waking until this function returns, after setup has filled the fields.
    // Without it the component would wake inside AddComponent and act on its default fields.
    platform::detail::BuildScope scope;
    object = GameObject::Create("quality object");
    T* component = object->AddComponent<T>();
    setup(*component);
    return component;
  }

  testing_support::FramePump pump_;
};

TEST_F(QualityTest, LevelIsThePlatformsClampedToTheConfiguredMaximumOutsideTheEditor) {
  struct Case {
    bool editor;
    Quality configured;
    Quality platformLevel;
    Quality expected;
  };
  const Case cases[] = {
      {false, Quality::TopMobile, Quality::Good, Quality::TopMobile},
      {false, Quality::TopMobile, Quality::CommonMobile, Quality::CommonMobile},
      {false, Quality::Fantastic, Quality::Fantastic, Quality::Fantastic},
      {true, Quality::TopMobile, Quality::Good, Quality::Good},
  };
  for (const Case& c : cases) {
    // The configured maximum is read once and kept, so without this reset the second and later
    // rows would be clamped by the first row's maximum.
    Reset();
    platform::Application::SetPlatform(c.editor ? platform::RuntimePlatform::LinuxEditor
                                                : platform::RuntimePlatform::Android);
    testing_support::RequireConfig().MaxQuality = c.configured;
    SetLevel(c.platformLevel);
    // The first read fixes the maximum. In the first row Good is above TopMobile and comes back as
    // TopMobile; in the second CommonMobile is already below it and passes unchanged. The editor
    // row has the first row's values but keeps Good.
    EXPECT_EQ(QualityLevel::GetLevel(), c.expected) << "editor " << c.editor;
    // Read once: a later change of the configuration is not seen.
    testing_support::RequireConfig().MaxQuality = Quality::Fantastic;
    EXPECT_EQ(QualityLevel::GetLevel(), c.expected);
  }
}

TEST_F(QualityTest, FilterDestroysForGoodWhileTheLosslessOneOnlyHidesAndComesBack) {
  SetLevel(Quality::LegacyMobile);
  GameObject* destroyed = nullptr;
  GameObject* hidden = nullptr;
  Build<QualityFilter>(destroyed, [](auto& f) { f.MinQuality = Quality::Simple; });
  Build<QualityFilterLossless>(hidden, [](auto& f) { f.MinQuality = Quality::Simple; });
  // The raw pointer dangles once the object is destroyed, so a Ref is taken beforehand; it turns
  // false when its object is gone. The hidden object lives on and its raw pointer stays usable.
  platform::Ref<GameObject> destroyedRef(destroyed);
  pump_.Step();
  EXPECT_FALSE(destroyedRef);
  EXPECT_FALSE(hidden->activeSelf());

  // Good is above the Simple minimum, so the hidden object returns; TopMobile is below it and
  // hides the object again.
  QualityDetection::SetQuality(static_cast<int>(Quality::Good), false, false);
  EXPECT_TRUE(hidden->activeSelf());
  QualityDetection::SetQuality(static_cast<int>(Quality::TopMobile), false, false);
  EXPECT_FALSE(hidden->activeSelf());

  // A destroyed lossless filter leaves the list when the next level is applied.
  platform::Object::DestroyImmediate(hidden);
  // Applying a level is what drops the dead entry, so the list is checked only after this call.
  QualityDetection::SetQuality(static_cast<int>(Quality::Good), false, false);
  EXPECT_TRUE(QualityDetection::QualityFilterLosslessList.empty());
}

TEST_F(QualityTest, GroupsShowTheCurrentLevelsObjectsAndTheInversedGroupTheOthers) {
  SetLevel(Quality::Simple);
  GameObject* low = GameObject::Create("low");
  GameObject* both = GameObject::Create("low and simple");
  GameObject* host = nullptr;
  // Takes the shared field type so that one setup serves both the plain and the inversed group.
  auto fill = [&](QualityGroupFields& g) {
    // The index is the level's number: 0 is LegacyMobile and 3 is Simple, the current level. One
    // object sits in both lists, so the current level's list has to win over the hiding done for
    // the others.
    g.Qualities[0].objects = {low, both};
    g.Qualities[3].objects = {both};
  };
  Build<QualityGroup>(host, fill);
  EXPECT_FALSE(low->activeSelf());
  EXPECT_TRUE(both->activeSelf());

  GameObject* inversedHost = nullptr;
  Build<InversedQualityGroup>(inversedHost, fill);
  EXPECT_TRUE(low->activeSelf());
  EXPECT_FALSE(both->activeSelf());

  // An empty group for the current level: the plain group hides everything, the inversed one shows all.
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* plainHost = nullptr;
  GameObject* reverseHost = nullptr;
  SetLevel(Quality::Good);
  // Good is number 4, and neither group lists anything there. Objects listed only under other
  // levels are therefore hidden by the plain group and shown by the inversed one.
  Build<QualityGroup>(plainHost, [&](QualityGroupFields& g) { g.Qualities[0].objects = {a}; });
  Build<InversedQualityGroup>(reverseHost, [&](QualityGroupFields& g) { g.Qualities[1].objects = {b}; });
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());

  GameObject* elementHost = nullptr;
  GameObject* ranged = GameObject::Create("ranged");
  Build<QualityGroup2>(elementHost, [&](QualityGroup2& g) {
    // The pair is a range written with its upper end first. Good lies between TopMobile and
    // Beautiful and shows the object, though neither end names it; Fantastic is above the range
    // and hides it.
    g.Objects.push_back({{Quality::Beautiful, Quality::TopMobile}, ranged});
  });
  EXPECT_TRUE(ranged->activeSelf());
  QualityDetection::SetQuality(static_cast<int>(Quality::Fantastic), false, false);
  EXPECT_FALSE(ranged->activeSelf());
}

TEST_F(QualityTest, LightsGoOffOnTheTwoLowestLevelsAndComeBackWithTheAmbientLight) {
  platform::RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
  GameObject* sun = GameObject::Create("sun");
  auto* sunLight = sun->AddComponent<platform::Light>();
  sunLight->color = {0.5f, 0.25f, 1.0f, 1.0f};
  sunLight->intensity = 2.0f;  // colour x intensity is clamped to 1 per channel
  GameObject* lamp = GameObject::Create("lamp");
  lamp->AddComponent<platform::Light>()->type = platform::LightType::Point;

  QualityDetection::SetQuality(static_cast<int>(Quality::LegacyMobile), false, false);
  EXPECT_FALSE(sun->activeSelf());
  EXPECT_FALSE(lamp->activeSelf());
  auto ambient = platform::RenderSettings::ambientLight;
  // The sun's light is added to the old ambient value per channel: red 0.2 + 0.5 x 2 = 1.2, green
  // 0.2 + 0.25 x 2 = 0.7, blue 0.2 + 1 (clamped from 2) = 1.2. The sums leave no share for the
  // point lamp, which is only switched off.
  EXPECT_FLOAT_EQ(ambient.r, 1.2f);
  EXPECT_FLOAT_EQ(ambient.g, 0.7f);
  EXPECT_FLOAT_EQ(ambient.b, 1.2f);

  // Already off: CommonMobile after LegacyMobile changes nothing.
  QualityDetection::SetQuality(static_cast<int>(Quality::CommonMobile), false, false);
  // Adding the sun a second time would give 2.2 here. The list still holds exactly the sun and the
  // lamp, which the return to a higher level needs.
  EXPECT_FLOAT_EQ(platform::RenderSettings::ambientLight.r, 1.2f);
  EXPECT_EQ(QualityDetection::DisabledLights.size(), 2u);

  QualityDetection::SetQuality(static_cast<int>(Quality::Good), false, false);
  EXPECT_TRUE(sun->activeSelf());
  EXPECT_TRUE(lamp->activeSelf());
  // The ambient value from before the lights went off comes back, not the raised one.
  EXPECT_FLOAT_EQ(platform::RenderSettings::ambientLight.r, 0.2f);
  EXPECT_TRUE(QualityDetection::DisabledLights.empty());
}

TEST_F(QualityTest, ChoosingAtStartTakesTheStoredLevelOrGoodWithoutStoringIt) {
  QualityDetection::AutoChooseQualityLevel();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(Quality::Good));
  EXPECT_EQ(platform::Application::targetFrameRate(), 35);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("SelectedQualityLevel"));

  QualityDetection::SetQuality(static_cast<int>(Quality::TopMobile), true, true);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("SelectedQualityLevel"), 2);
  // Moves the platform away from the stored level, so that only the stored 2 can bring TopMobile
  // back.
  SetLevel(Quality::Fantastic);
  QualityDetection::AutoChooseQualityLevel();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(Quality::TopMobile));
  EXPECT_EQ(QualityDetection::LoadQualityLevel(), Quality::TopMobile);
}

// Runs frames at a frame rate, with the detector's per-frame step after each.
void RunAt(testing_support::FramePump& pump, double fps, double seconds) {
  // Adding 0.5 rounds to the nearest whole frame: 9 fps for 5.1 s is 45.9 and runs 46 frames.
  int frames = static_cast<int>(fps * seconds + 0.5);
  for (int i = 0; i < frames; ++i) {
    pump.StepWith(1.0 / fps);
    // Follows the step so that the detector sees the frame just advanced.
    QualityDetection::ManualUpdate();
  }
}

TEST_F(QualityTest, LowWindowsLowerByTheLimitOfTheTuningSwitch) {
  struct Case {
    bool autotune;
    double fps;
    Quality expected;
  };
  const Case cases[] = {
      {true, 30, Quality::Good},         // above 25
      {true, 20, Quality::Simple},       // below 25
      {false, 12, Quality::Good},        // above 10 with tuning off
      {false, 9, Quality::Simple},       // the stored switch does not stop lowering
  };
  for (const Case& c : cases) {
    Reset();
    // Set after Reset, which deletes the stored preferences and would take the switch with them.
    QualityDetection::SetAutotuneQuality(c.autotune);
    SetLevel(Quality::Good);
    QualityDetection::ManualStart();
    // Just long enough to close one low window of about five seconds, so a slow row drops by a
    // single level.
    RunAt(pump_, c.fps, 5.1);
    EXPECT_EQ(QualityLevel::GetLevel(), c.expected) << c.fps << " fps, tuning " << c.autotune;
  }
  // An automatic change is stored as the player's choice.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("SelectedQualityLevel", -1), static_cast<int>(Quality::Simple));
}

TEST_F(QualityTest, HighWindowsRaiseAtMostTwicePerStartAndNeverWithTuningOff) {
  SetLevel(Quality::Simple);
  QualityDetection::ManualStart();
  testing_support::LogCapture log;
  // One high window closes after about 30 s, and the extra half second carries the run past its
  // end. The later runs of 30 s then close one window each: Simple to Good, Good to Beautiful, and
  // a third that may no longer raise.
  RunAt(pump_, 60, 30.5);
  EXPECT_EQ(QualityLevel::GetLevel(), Quality::Good);
  EXPECT_TRUE(log.Contains("Setting quality level Simple -> Good because of high fps "));
  RunAt(pump_, 60, 30);
  EXPECT_EQ(QualityLevel::GetLevel(), Quality::Beautiful);
  RunAt(pump_, 60, 30);
  EXPECT_EQ(QualityLevel::GetLevel(), Quality::Beautiful);

  Reset();
  QualityDetection::SetAutotuneQuality(false);
  SetLevel(Quality::Simple);
  QualityDetection::ManualStart();
  RunAt(pump_, 60, 30.5);
  EXPECT_EQ(QualityLevel::GetLevel(), Quality::Simple);
}

TEST_F(QualityTest, ALongFrameMovesTheLowWindowInsteadOfCountingAsSlow) {
  SetLevel(Quality::Good);
  QualityDetection::ManualStart();
  RunAt(pump_, 60, 2);
  // Counted as an ordinary frame, it would give 121 frames in 5 s, about 24.2 fps, which is under
  // the limit of 25 and would lower the level. With the end moved from 5 s to 8 s, the next run
  // stops at 7.5 s with the window open, and the last one closes it at 8.5 s.
  pump_.StepWith(3.0);  // one long frame (a pause): the window's end moves 3 s later
  QualityDetection::ManualUpdate();
  RunAt(pump_, 60, 2.5);
  EXPECT_EQ(QualityLevel::GetLevel(), Quality::Good);
  EXPECT_EQ(QualityDetection::fpsLow, 0.0f);  // the window has not closed yet
  RunAt(pump_, 60, 1);
  EXPECT_EQ(QualityLevel::GetLevel(), Quality::Good);
  EXPECT_GT(QualityDetection::fpsLow, 25.0f);
}

TEST_F(QualityTest, ControlPageKeysStepTheLevelWithinTheRange) {
  using platform::KeyCode;
  struct Case {
    Quality start;
    std::vector<KeyCode> keys;
    Quality expected;
  };
  const Case cases[] = {
      {Quality::Good, {KeyCode::LeftControl, KeyCode::PageDown}, Quality::Simple},
      {Quality::Good, {KeyCode::RightControl, KeyCode::PageUp}, Quality::Beautiful},
      {Quality::Fantastic, {KeyCode::LeftControl, KeyCode::PageUp}, Quality::Fantastic},
      {Quality::LegacyMobile, {KeyCode::LeftControl, KeyCode::PageDown}, Quality::LegacyMobile},
      {Quality::Good, {KeyCode::LeftControl, KeyCode::LeftShift, KeyCode::PageDown}, Quality::Good},
      {Quality::Good, {KeyCode::PageDown}, Quality::Good},
  };
  for (const Case& c : cases) {
    SetLevel(c.start);
    for (KeyCode key : c.keys) platform::InputEvents::PressKey(key);
    // Latches the keys pressed above into one frame, so the modifier and the page key are seen
    // together.
    platform::Input::BeginFrame();
    QualityDetection::ManualUpdate();
    EXPECT_EQ(QualityLevel::GetLevel(), c.expected) << static_cast<int>(c.start);
    for (KeyCode key : c.keys) platform::InputEvents::ReleaseKey(key);
    // Without a frame after the releases, the next row would start with this row's keys still
    // held.
    platform::Input::BeginFrame();
  }
  // The second row was the last to change the level. The rows after it, stopped at an end of the
  // range or by the wrong keys, stored nothing, or a later start level would stand here.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("SelectedQualityLevel", -1), static_cast<int>(Quality::Beautiful));
}

}  // namespace
