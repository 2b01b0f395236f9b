// Input scripts: every line kind parsed or refused with its line number, and run against a small scene on
// the frame pump: presses land on the next frame and release on the one after, waits follow game time,
// a wait for a missing object fails after its real-time limit naming the line.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTree.h"

namespace {

using platform::InputScript;

// Parses a script the test needs to be good. A refusal fails the test with the parser's message
// but does not stop it: the caller then goes on with an empty script, so a later check may fail as
// well.
InputScript ParseOk(const std::string& text) {
  std::string error;
  auto script = InputScript::Parse(text, error);
  EXPECT_TRUE(script.has_value()) << error;
  return script ? std::move(*script) : InputScript();
}

TEST(InputScriptParse, EveryKindOfLineAndTheSkippedOnes) {
  // Thirteen source lines give eleven entries: the comment and the blank line are dropped, and the
  // last line counts although no newline ends it.
  auto script = ParseOk(
      "# log in\n"
      "\n"
      "click 10 20.5\n"
      "click ServerButton(Clone)\n"
      "tap 3 4\n"
      "type  two words\n"
      "key Return\n"
      "key Backspace 3\n"
      "wait 0.5\n"
      "wait-for DebugLogin\n"
      "screenshot out/selection.png\n"
      "quit\n"
      "list-clickable");
  const auto& lines = script.lines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[10].action, InputScript::Action::ListClickable);
  EXPECT_EQ(lines[0].number, 3);
  ASSERT_TRUE(lines[0].point.has_value());
  EXPECT_FLOAT_EQ(lines[0].point->y, 20.5f);
  EXPECT_FALSE(lines[1].point.has_value());
  EXPECT_EQ(lines[1].argument, "ServerButton(Clone)");
  EXPECT_EQ(lines[2].action, InputScript::Action::Tap);
  // One space after the keyword is the separator; the second belongs to the text.
  EXPECT_EQ(lines[3].argument, " two words") << "the text is taken as written";
  EXPECT_EQ(lines[4].key, platform::KeyCode::Return);
  EXPECT_EQ(lines[4].times, 1);
  EXPECT_EQ(lines[5].times, 3);
  EXPECT_DOUBLE_EQ(lines[6].seconds, 0.5);
  EXPECT_EQ(lines[7].argument, "DebugLogin");
  EXPECT_EQ(lines[8].argument, "out/selection.png");
  EXPECT_EQ(lines[9].action, InputScript::Action::Quit);
}

// A shipped script runs from any folder, the checkout among them: a picture it saves by a relative name
// would land there. Its pictures are the run's --screenshot, or an absolute path.
TEST(InputScriptParse, TheShippedScriptsParseAndWriteNoPictureIntoTheCheckout) {
  int scripts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testing_support::SourceRoot() / "tools" / "scripts")) {
    if (entry.path().extension() != ".txt") continue;
    ++scripts;
    std::string error;
    auto script = InputScript::Load(entry.path(), error);
    ASSERT_TRUE(script) << entry.path() << ": " << error;
    for (const auto& line : script->lines()) {
      if (line.action != InputScript::Action::Screenshot) continue;
      EXPECT_TRUE(std::filesystem::path(line.argument).is_absolute()) << entry.path() << " line " << line.number;
    }
  }
  // Without this the test would pass with nothing checked if the folder held no script.
  EXPECT_GT(scripts, 0);
}

TEST(InputScriptParse, MalformedLinesNameTheirNumber) {
  // Each case pairs a script with the start of the error it must give. The second puts its fault
  // behind a comment, so the number has to be 2 there.
  const std::pair<const char*, const char*> cases[] = {
      {"jump 1 2", "line 1: unknown action"},
      {"# fine\nclick", "line 2: needs a point or an object name"},
      {"click 1 x", "line 1: needs two numbers"},
      {"key Hyper", "line 1: unknown key"},
      {"key Return 0", "line 1: needs a count from 1 to 1000"},
      {"key Return twice", "line 1: needs a count"},
      {"wait soon", "line 1: needs seconds"},
      {"wait -1", "line 1: needs seconds"},
      {"wait-for", "line 1: needs an object name"},
      {"screenshot", "line 1: needs a file name"},
      {"type", "line 1: needs a text"},
      {"quit now", "line 1: takes nothing"},
      {"list-clickable Go", "line 1: takes nothing"},
      {"scroll 1 2", "line 1: needs three numbers"},
      {"scroll", "line 1: needs a point and an amount"},
      {"drag 1 2 3 4", "line 1: needs five numbers"},
      {"drag 1 2 3 4 5 6", "line 1: needs five numbers"},
      {"drag 1 2 3 4 0", "line 1: needs 1 to 600 frames"},
      {"drag 1 2 3 4 2.5", "line 1: needs 1 to 600 frames"},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, error).has_value()) << text;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; whatever the message says after the expected part is left open.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << text << " -> " << error;
  }
}

// Runs scripts on the pump's frames. The input state is static and outlives a test, so it is reset
// on both sides: no button, key or touch left by one test reaches the next.
class InputScriptRun : public ::testing::Test {
 protected:
  // Runs frames until the script leaves Running (at most the count); answers its state.
  InputScript::State Run(InputScript& script, int frames = 600) {
    // Advance comes before Step, so that what the script queues is read in that same step's Input
    // phase. The loop ends before stepping once the script is done or has failed, so no further
    // frame runs then; a script that needs more frames than the count is left Running.
    for (int i = 0; i < frames; ++i) {
      if (script.Advance() != InputScript::State::Running) break;
      pump.Step();
    }
    return script.state();
  }
  InputScriptRun() { platform::Input::Reset(); }
  ~InputScriptRun() override { platform::Input::Reset(); }
  testing_support::FramePump pump;
  platform::HeadlessBackend backend;  // feeds the queued input in each frame's Input phase
};

TEST_F(InputScriptRun, AClickPressesOnTheNextFrameAndReleasesOnTheOneAfter) {
  auto script = ParseOk("click 100 50\nkey Escape");
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    script.Advance();
    pump.Step();
    if (platform::Input::GetMouseButtonDown(0)) seen.push_back("down");
    if (platform::Input::GetMouseButtonUp(0)) seen.push_back("up");
    if (platform::Input::GetKeyDown(platform::KeyCode::Escape)) seen.push_back("escape");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "escape"}));
  EXPECT_FLOAT_EQ(platform::Input::mousePosition().x, 100.0f);
  EXPECT_EQ(script.state(), InputScript::State::Done);
}

TEST_F(InputScriptRun, AScrollTurnsTheWheelAtItsPointAndADragMovesOneFingerEvenly) {
  // The drag covers (100, 200) in 4 frames, 25 in x and 50 in y each: the finger goes down at
  // 100,100, moves through 125,150, 150,200 and 175,250 to 200,300, and is lifted there in a frame
  // of its own.
  auto script = ParseOk("scroll 300 200 5\ndrag 100 100 200 300 4");
  std::vector<std::string> seen;
  for (int i = 0; i < 12 && script.state() == InputScript::State::Running; ++i) {
    script.Advance();
    pump.Step();
    if (platform::Input::mouseScrollDelta().y != 0.0f)
      seen.push_back("wheel " + std::to_string(static_cast<int>(platform::Input::mouseScrollDelta().y)) + " at " +
                     std::to_string(static_cast<int>(platform::Input::mousePosition().x)));
    // A lifted finger is still listed for one frame, with the phase Ended, which gives the closing
    // entry.
    if (platform::Input::touchCount() == 1) {
      const platform::Vector2 at = platform::Input::GetTouch(0).position;
      seen.push_back(std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) +
                     (platform::Input::GetTouch(0).phase == platform::TouchPhase::Ended ? " up" : ""));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"wheel 5 at 300", "100,100", "125,150", "150,200", "175,250", "200,300",
                                             "200,300 up"}));
  EXPECT_EQ(script.state(), InputScript::State::Done);
}

TEST_F(InputScriptRun, AClickOnANamedObjectHitsTheCentreOfItsRectangle) {
  auto* canvasObject = platform::GameObject::Create<platform::RectTransform>("Canvas");
  auto* canvas = canvasObject->AddComponent<platform::Canvas>();
  auto* hidden = platform::GameObject::Create<platform::RectTransform>("Target");
  hidden->SetActive(false);  // the first of that name, but inactive: skipped
  auto* target = platform::GameObject::Create<platform::RectTransform>("Target");
  auto* rect = static_cast<platform::RectTransform*>(target->transform());
  rect->SetParent(canvasObject->transform());
  // Anchors and pivot in the zero corner make the anchored position the rectangle's own corner:
  // from (200, 100) with a size of 60 by 20 the centre is (200 + 30, 100 + 10) = (230, 110).
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({0.0f, 0.0f});
  rect->SetPivot({0.0f, 0.0f});
  rect->SetSizeDelta({60.0f, 20.0f});
  rect->SetAnchoredPosition({200.0f, 100.0f});
  // Run advances the script before its first frame, so the canvas is placed by hand here instead
  // of by a step of the pump.
  canvas->PlaceOnScreen();

  auto script = ParseOk("click Target");
  Run(script);
  EXPECT_EQ(script.state(), InputScript::State::Done) << script.failure();
  EXPECT_FLOAT_EQ(platform::Input::mousePosition().x, 230.0f);
  EXPECT_FLOAT_EQ(platform::Input::mousePosition().y, 110.0f);

  auto missing = ParseOk("\nclick Nothing");
  EXPECT_EQ(Run(missing), InputScript::State::Failed);
  EXPECT_EQ(missing.failure(), "line 2: no active object named \"Nothing\": click Nothing");
}

TEST_F(InputScriptRun, WaitsFollowGameTimeAndWaitForItsObject) {
  auto script = ParseOk("wait 0.5\nwait-for Late\nquit");
  for (int i = 0; i < 20; ++i) {
    script.Advance();
    pump.Step();
  }
  EXPECT_EQ(script.state(), InputScript::State::Running);
  EXPECT_LT(platform::Time::time(), 0.5f);
  for (int i = 0; i < 40; ++i) {
    script.Advance();
    pump.Step();
  }
  EXPECT_GE(platform::Time::time(), 0.5f);
  EXPECT_FALSE(platform::Application::quitRequested()) << "still waiting for the object";
  // A bare object is enough for wait-for, which goes by the name and needs no rectangle. The quit
  // on the line after it can run only once the object is found.
  platform::GameObject::Create("Late");
  Run(script);
  EXPECT_EQ(script.state(), InputScript::State::Done) << script.failure();
  EXPECT_TRUE(platform::Application::quitRequested());
}

TEST_F(InputScriptRun, AWaitForAMissingObjectFailsAfterItsRealTimeLimit) {
  auto script = ParseOk("wait-for Never");
  script.waitForLimit = std::chrono::milliseconds(50);
  auto started = std::chrono::steady_clock::now();
  InputScript::State state = InputScript::State::Running;
  // The frames run as fast as they can, so game time and real time part ways here; the ten seconds
  // only stop the loop if the script never fails.
  while (state == InputScript::State::Running &&
         std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
    state = script.Advance();
    pump.Step();
  }
  EXPECT_EQ(state, InputScript::State::Failed);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
  EXPECT_EQ(script.failure().rfind("line 1: no active object named \"Never\" appeared within 50 ms", 0), 0u)
      << script.failure();
}

TEST_F(InputScriptRun, ScreenshotsAndTypingGoToTheirHooks) {
  auto script = ParseOk("type hello\nscreenshot a.png");
  std::vector<std::string> seen;
  // Both hooks are set before the run. With no typeText hook the text goes to the field being
  // edited instead, as the test of the button and the edit below shows.
  script.typeText = [&](const std::string& text) { seen.push_back("typed " + text); };
  script.screenshot = [&](const std::string& file) { seen.push_back("shot " + file); };
  Run(script);
  EXPECT_EQ(seen, (std::vector<std::string>{"typed hello", "shot a.png"}));

  // A screenshot with no hook to take it fails the script rather than being passed over.
  auto unhooked = ParseOk("screenshot b.png");
  EXPECT_EQ(Run(unhooked), InputScript::State::Failed);
}

// The player's road: the script's events reach the widgets through the event system.
TEST_F(InputScriptRun, AClickFiresANamedButtonOnceAndTypedTextWithReturnEndsAnEdit) {
  namespace ui = platform::ui;
  ui::EnsureEventSystem();
  platform::Canvas* canvas = ui::CreateCanvas("Canvas", {1280.0f, 720.0f});
  platform::Button* button = ui::CreateButton("Go", canvas->transform(), {200.0f, 80.0f}, "Go", platform::Color::white);
  // The button's centre is 300 left of the canvas centre and the field's 300 right of it, so
  // neither covers the other: half their widths are 100 and 150.
  static_cast<platform::RectTransform*>(button->transform())->SetAnchoredPosition({-300.0f, 0.0f});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  platform::Image* box = ui::CreateImage("Name", canvas->transform(), {300.0f, 60.0f});
  static_cast<platform::RectTransform*>(box->transform())->SetAnchoredPosition({300.0f, 0.0f});
  platform::Text* shown = ui::CreateLabel("Name Text", box->transform(), {280.0f, 50.0f}, "");
  auto* field = box->gameObject()->AddComponent<platform::InputField>();
  field->textComponent = shown;
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });
  pump.Step();  // the canvas lays itself over the screen

  // Two letters against four Backspaces: the two presses too many find an empty text and change
  // nothing.
  field->SetTextWithoutNotify("Bo");
  // The click on Name is what starts the edit that the keys and the text go to. The closing wait
  // keeps frames coming after Return, since Run steps no frame once the script is done.
  auto script = ParseOk("click Go\nclick Name\nkey Backspace 3\nkey Backspace\ntype Ann\nkey Return\nwait 0.1");
  EXPECT_EQ(Run(script), InputScript::State::Done) << script.failure();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(field->text(), "Ann");
  EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));
}

TEST_F(InputScriptRun, ListClickableNamesWhatTakesAClickNowWithItsCentre) {
  namespace ui = platform::ui;
  ui::EnsureEventSystem();
  platform::Canvas* canvas = ui::CreateCanvas("Canvas", {1280.0f, 720.0f});
  platform::Button* go = ui::CreateButton("Go", canvas->transform(), {200.0f, 80.0f}, "Go", platform::Color::white);
  static_cast<platform::RectTransform*>(go->transform())->SetAnchoredPosition({-300.0f, 0.0f});
  // Not listed: a button that takes no click, one that is hidden, a plain image and a label.
  ui::CreateButton("Off", canvas->transform(), {100.0f, 40.0f}, "Off", platform::Color::white)->SetInteractable(false);
  ui::CreateButton("Hidden", canvas->transform(), {100.0f, 40.0f}, "Hidden", platform::Color::white)
      ->gameObject()
      ->SetActive(false);
  ui::CreateImage("Picture", canvas->transform(), {50.0f, 50.0f});
  // Two of one name: only the first is reached by its name.
  ui::CreateButton("Twin", canvas->transform(), {100.0f, 40.0f}, "A", platform::Color::white);
  // Same name and same place as the first: both are listed, so lying under another button does not
  // take one off the list.
  ui::CreateButton("Twin", canvas->transform(), {100.0f, 40.0f}, "B", platform::Color::white);
  pump.Step();

  const auto found = InputScript::Clickables();
  std::vector<std::string> names;
  for (const auto& clickable : found) names.push_back(clickable.name + (clickable.firstOfName ? "" : " again"));
  EXPECT_EQ(names, (std::vector<std::string>{"Go", "Twin", "Twin again"}));
  ASSERT_FALSE(found.empty());
  // Half of 1280 less 300 is 340, and half of 720 is 360.
  EXPECT_FLOAT_EQ(found[0].centre.x, 340.0f);
  EXPECT_FLOAT_EQ(found[0].centre.y, 360.0f);

  testing_support::LogCapture log;
  auto script = ParseOk("list-clickable");
  EXPECT_EQ(Run(script), InputScript::State::Done);
  // The list is matched as one run of text, heading, order and centres together; the note on the
  // second Twin only by its opening words.
  EXPECT_TRUE(log.Contains("line 1: clickable now:\n  Go at 340 360\n  Twin at 640 360\n  Twin at 640 360 (an earlier"))
      << (log.Texts().empty() ? std::string() : log.Texts().back());
}

}  // namespace
