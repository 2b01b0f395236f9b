// The persistent host: made on demand for routines, one host at a time, the device id and frame rate on
// creation, and the frames-per-second counter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/GlobalSetup.h"
#include "foundation/core/CommonScript.h"
#include "platform/Runtime.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "foundation/core/DeviceUniqueIdentifier.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::CommonScript;

class Other : public platform::Component {};

platform::Routine CountFrames(int& counter) {
  while (true) {
    ++counter;
    co_await platform::NextFrame{};
  }
}

class CommonScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::PlayerPrefs::SetStore(nullptr);
    Engine::DeviceUniqueIdentifier::ResetForTesting();
    Engine::GlobalSetup::deviceID.reset();
  }
  void TearDown() override {
    Engine::DeviceUniqueIdentifier::ResetForTesting();
    platform::Input::Reset();  // the frame loop's reset leaves keys and the screen mode alone
    platform::Screen::Reset();
  }

  testing_support::FramePump pump_{0.125};
};

TEST_F(CommonScriptTest, StartRoutineMakesOnePersistentHostAndReusesIt) {
  EXPECT_EQ(CommonScript::instance(), nullptr);
  int first = 0;
  int second = 0;
  EXPECT_TRUE(CommonScript::StartRoutine(CountFrames(first)).valid());
  EXPECT_EQ(first, 1);  // the first step runs at once
  CommonScript* host = CommonScript::instance();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->gameObject()->name(), "CommonScript");
  EXPECT_EQ(host->gameObject()->scene().name, "DontDestroyOnLoad");

  CommonScript::StartRoutine(CountFrames(second));
  EXPECT_EQ(CommonScript::instance(), host);
  EXPECT_FALSE(CommonScript::CreateInstance());
  EXPECT_EQ(platform::Object::FindObjectsOfType<CommonScript>().size(), 1u);

  pump_.Step(3);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 4);

  // The routines stop with their host; the next one gets a new host.
  platform::Object::DestroyImmediate(host->gameObject());
  pump_.Step(2);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(CommonScript::instance(), nullptr);
  int third = 0;
  CommonScript::StartRoutine(CountFrames(third));
  EXPECT_NE(CommonScript::instance(), nullptr);
  EXPECT_EQ(third, 1);
}

TEST_F(CommonScriptTest, CreationSetsTheDeviceIdAndTheEditorFrameRate) {
  platform::Application::SetVSyncCount(1);
  CommonScript::CreateInstance();
  ASSERT_TRUE(Engine::GlobalSetup::deviceID.has_value());
  EXPECT_EQ(*Engine::GlobalSetup::deviceID, Engine::DeviceUniqueIdentifier::Get());
  EXPECT_EQ(platform::Application::targetFrameRate(), 60);
  EXPECT_EQ(platform::Application::vSyncCount(), 0);
}

TEST_F(CommonScriptTest, OnADeviceTheTargetIsThirtyFramesASecond) {
  platform::Application::SetPlatform(platform::RuntimePlatform::Android);
  CommonScript::CreateInstance();
  EXPECT_EQ(platform::Application::targetFrameRate(), 30);
}

TEST_F(CommonScriptTest, ASecondHostRemovesItselfOrDisablesItselfWhenSharingItsObject) {
  testing_support::LogCapture log;
  // A host sharing its object stays registered but is not persistent.
  auto* shared = platform::GameObject::Create("Shared");
  shared->AddComponent<Other>();
  auto* host = shared->AddComponent<CommonScript>();
  EXPECT_EQ(CommonScript::instance(), host);
  EXPECT_NE(shared->scene().name, "DontDestroyOnLoad");
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            (std::vector<std::string>{"Please remove CommonScript from Shared"}));

  // A duplicate that shares its object disables itself.
  auto* crowded = platform::GameObject::Create("Crowded");
  crowded->AddComponent<Other>();
  platform::Ref<CommonScript> disabled = crowded->AddComponent<CommonScript>();
  pump_.Step();
  ASSERT_TRUE(disabled);
  EXPECT_FALSE(disabled->enabled());

  // A duplicate standing alone removes itself (its object stays).
  auto* alone = platform::GameObject::Create("Alone");
  platform::Ref<CommonScript> removed = alone->AddComponent<CommonScript>();
  pump_.Step();
  EXPECT_FALSE(removed);
  EXPECT_TRUE(platform::Ref<platform::GameObject>(alone));
  EXPECT_EQ(CommonScript::instance(), host);
}

TEST_F(CommonScriptTest, TheCounterMeasuresOncePerSecondOfRealTime) {
  CommonScript::CreateInstance();
  CommonScript* host = CommonScript::instance();
  std::vector<std::string> texts;
  std::vector<int> changedAt;
  for (int frame = 1; frame <= 40; ++frame) {
    pump_.Step();
    if (texts.empty() || host->stringFPS != texts.back()) {
      texts.push_back(host->stringFPS);
      changedAt.push_back(frame);
    }
  }
  // 8 frames a second: a measurement once more than one second has passed, that is every 9 frames.
  EXPECT_EQ(texts, (std::vector<std::string>{"", "FPS: 9", "FPS: 8"}));
  EXPECT_EQ(changedAt, (std::vector<int>{1, 10, 19}));
  EXPECT_FLOAT_EQ(host->fps, 8.0f);
  EXPECT_EQ(host->style.fontSize, 40);
}

TEST_F(CommonScriptTest, AltReturnTogglesFullScreenAndOtherChordsDoNot) {
  using platform::InputEvents;
  using platform::KeyCode;
  // No backend here: the frame's Input phase applies the queued events itself.
  platform::Runtime::AddHook(platform::FramePhase::Input, [] { platform::Input::BeginFrame(); });
  CommonScript::CreateInstance();
  pump_.Step();
  const bool before = platform::Screen::fullScreen();

  InputEvents::PressKey(KeyCode::LeftAlt);
  InputEvents::PressKey(KeyCode::Return);
  pump_.Step();
  EXPECT_EQ(platform::Screen::fullScreen(), !before);
  pump_.Step();  // held, not going down again
  EXPECT_EQ(platform::Screen::fullScreen(), !before);

  InputEvents::ReleaseKey(KeyCode::Return);
  InputEvents::PressKey(KeyCode::LeftShift);
  pump_.Step();
  InputEvents::PressKey(KeyCode::Return);
  pump_.Step();
  EXPECT_EQ(platform::Screen::fullScreen(), !before);
}

}  // namespace
