/*
 * Checks the Utils helpers that act on the platform layer: time scale, screen, keys, device
 * queries, opening addresses, object positions, file copies and coroutines. Each test sets the
 * simulated platform state, calls the helper and reads the effect back from the platform classes
 * or the captured log. That state is shared by the whole process, so the fixture resets it around
 * each test, and key tests advance frame by frame through Frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/utils/Utils.h"
#include "platform/Runtime.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "tests/support/LogCapture.h"

using Engine::Utils;
using platform::KeyCode;

namespace {

class UtilsPlatform : public ::testing::Test {
 protected:
  void SetUp() override { platform::Runtime::Reset(); }
  void TearDown() override {
    platform::Input::Reset();
    platform::Screen::Reset();
    // The opener set by a test captures that test's local list by reference, so it must not stay
    // installed after the test has ended.
    platform::Application::SetUrlOpener(nullptr);
    platform::Runtime::Reset();
  }
  // Holds keys down from the next frame on.
  static void Frame(std::initializer_list<KeyCode> press = {}, std::initializer_list<KeyCode> release = {}) {
    for (KeyCode k : press) platform::InputEvents::PressKey(k);
    for (KeyCode k : release) platform::InputEvents::ReleaseKey(k);
    // The frame begins after the events are posted, so that the presses count as down in this
    // frame. A later call without a press ends that state, though the key is still held.
    platform::Input::BeginFrame();
  }
};

}  // namespace

TEST_F(UtilsPlatform, TimeScaleIsClampedAndPausedNearZero) {
  // The scale is limited to 0 to 100: 150 becomes 100 and -1 becomes 0. Paused is a threshold and
  // not a test for zero: 0.00005 is stored unchanged but counts as paused, while 0.001 does not.
  struct Case {
    float set, expected;
    bool paused;
  } cases[] = {{150, 100, false}, {-1, 0, true}, {0.00005f, 0.00005f, true}, {0.001f, 0.001f, false}, {1, 1, false}};
  for (const auto& c : cases) {
    Utils::SetTimeScale(c.set);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), c.expected) << c.set;
    EXPECT_EQ(Utils::IsPaused(), c.paused) << c.set;
  }
}

TEST_F(UtilsPlatform, FullScreenLogsOnlyAChange) {
  platform::Screen::SetCurrentResolution({2560, 1440, 60});
  testing_support::LogCapture log;
  // Setting the mode that is already active must leave the log empty.
  Utils::SetFullscreen(Utils::IsFullscreen());
  EXPECT_EQ(log.Count(), 0u);
  // The starting mode is read and not assumed, so the expected text and the resolution check below
  // follow from it.
  const bool before = Utils::IsFullscreen();
  Utils::ToggleFullscreen();
  EXPECT_EQ(Utils::IsFullscreen(), !before);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_EQ(log.Texts(platform::LogType::Log)[0], std::string("Set full screen to: ") + (before ? "False" : "True"));
  if (!before) {
    // Switching on asks for the display's own resolution.
    EXPECT_EQ(platform::Screen::requestedResolution().width, 2560);
    EXPECT_EQ(platform::Screen::requestedResolution().height, 1440);
  }
}

TEST_F(UtilsPlatform, KeyDownNeedsExactlyTheRequestedModifiers) {
  Frame({KeyCode::Return});
  EXPECT_TRUE(Utils::GetKeyDown(KeyCode::Return, false, false, false));
  EXPECT_FALSE(Utils::GetKeyDown(KeyCode::Return, false, true, false));
  // Return is released in a frame of its own, because a key that is still held would not count as
  // newly pressed in the next one. AltGr stays down from here on.
  Frame({KeyCode::AltGr}, {KeyCode::Return});
  Frame({KeyCode::Return});
  EXPECT_TRUE(Utils::GetKeyDown(KeyCode::Return, false, true, false)) << "AltGr counts as Alt";
  EXPECT_FALSE(Utils::GetKeyDown(KeyCode::Return, false, false, false));
  Frame();
  EXPECT_FALSE(Utils::GetKeyDown(KeyCode::Return, false, true, false)) << "down only in its frame";
  // Drops AltGr, which is still held and would otherwise be an unwanted modifier in the Escape
  // cases.
  platform::Input::Reset();

  Frame({KeyCode::RightShift, KeyCode::Escape});
  EXPECT_FALSE(Utils::BackButtonWasPressed()) << "not while Shift is held";
  Frame({}, {KeyCode::RightShift, KeyCode::Escape});
  Frame({KeyCode::Escape});
  EXPECT_TRUE(Utils::BackButtonWasPressed());
  // The modifiers go down one frame before the key and mix left and right sides: a modifier only
  // has to be held, while the key itself must be new.
  Frame({KeyCode::LeftControl, KeyCode::RightAlt, KeyCode::LeftShift}, {KeyCode::Escape});
  Frame({KeyCode::Z});
  EXPECT_TRUE(Utils::GetKeyDown(KeyCode::Z, true, true, true));
}

TEST_F(UtilsPlatform, ScreenAndDeviceQueries) {
  platform::Screen::SetSize(800, 400);
  // Each coordinate is divided by its own screen dimension: 200 / 800 and 100 / 400 both give
  // 0.25.
  const platform::Vector2 v = Utils::PixelToScreen({200, 100});
  EXPECT_FLOAT_EQ(v.x, 0.25f);
  EXPECT_FLOAT_EQ(v.y, 0.25f);
  platform::Application::SetDeviceModel("Pixel 7");
  EXPECT_EQ(Utils::GetDeviceType(), "Pixel 7");
  EXPECT_EQ(Utils::GetDeviceName(), "Pixel 7");
  EXPECT_EQ(Utils::GetPlatform(), Engine::BuildTargetGroupTovrin::Android);
  // The number is fixed as well as the name, so renumbering the enumeration would fail here.
  EXPECT_EQ(static_cast<int>(Utils::GetPlatform()), 7);
  EXPECT_FALSE(Utils::IsWebGL());
  EXPECT_EQ(Utils::GetWebArgumentsAsString(), "");
}

TEST_F(UtilsPlatform, OpenUrlLogsThenOpens) {
  std::vector<std::string> opened;
  // The opener only records the address, which makes the call visible without starting a browser.
  platform::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  testing_support::LogCapture log;
  Utils::OpenURL("https://example.org/help");
  EXPECT_EQ(log.Texts(platform::LogType::Log), std::vector<std::string>{"Application Opening URL: https://example.org/help"});
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/help"});
}

TEST_F(UtilsPlatform, SetPositionKeepsZForTwoDimensions) {
  platform::GameObject* object = platform::GameObject::Create("Moved");
  object->transform()->SetLocalPosition({1, 2, 3});
  Utils::SetPosition(*object, platform::Vector2{5, 6});
  // The Vector2 overloads replace x and y and keep the z of 3 set above; the Vector3 overload
  // further down replaces all three.
  EXPECT_EQ(object->transform()->localPosition(), (platform::Vector3{5, 6, 3}));
  Utils::SetPosition(*object->transform(), platform::Vector2{7, 8});
  EXPECT_EQ(object->transform()->localPosition(), (platform::Vector3{7, 8, 3}));
  Utils::SetPosition(*object->transform(), platform::Vector3{1, 1, 1});
  EXPECT_EQ(object->transform()->localPosition(), (platform::Vector3{1, 1, 1}));
}

TEST_F(UtilsPlatform, CopyLogsFailuresAndNeverThrows) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("utils_copy_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string source = Utils::JoinPath({dir.string(), "a.txt"});
  const std::string target = Utils::JoinPath({dir.string(), "b.txt"});
  EXPECT_EQ(source, dir.string() + "/a.txt");
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before Copy reads it.
  std::ofstream(source) << "one";
  testing_support::LogCapture log;
  Utils::Copy(source, target, false);
  EXPECT_EQ(log.Count(), 0u);
  // The source now differs from the target, so the content read at the end shows whether the
  // overwriting copy took place.
  std::ofstream(source) << "two";
  Utils::Copy(source, target, false);  // exists, no overwrite
  const auto errors = log.Texts(platform::LogType::Error);
  // One failure logs two errors, first the two paths and then the reason. The wording of the
  // reason is left open and only has to be non-empty.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], source + " -> " + target);
  EXPECT_FALSE(errors[1].empty());
  log.Clear();
  Utils::Copy(source, target, true);
  EXPECT_EQ(log.Count(), 0u);
  std::ifstream in(target);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "two");
  // A missing source is reported in the same two lines, even though overwriting is allowed.
  Utils::Copy(Utils::JoinPath({dir.string(), "missing"}), target, true);
  EXPECT_EQ(log.Count(), 2u);
  fs::remove_all(dir);
}

TEST_F(UtilsPlatform, InvokeNextFrameCallsTheActionOneFrameLater) {
  struct Host : platform::Component {};
  platform::GameObject* object = platform::GameObject::Create("Host");
  Host* host = object->AddComponent<Host>();
  int calls = 0;
  host->StartCoroutine(Utils::InvokeNextFrame([&] { ++calls; }));
  // Starting the coroutine must not run the action yet; it is due in the next step.
  EXPECT_EQ(calls, 0);
  platform::Runtime::Step(0.016);
  EXPECT_EQ(calls, 1);
  platform::Runtime::Step(0.016);
  // A second step shows that the action runs once and is not repeated in each frame.
  EXPECT_EQ(calls, 1);
  host->StartCoroutine(Utils::InvokeNextFrame(nullptr));
  platform::Runtime::Step(0.016);  // a missing action is skipped
}
