// The tutorial host: call numbers, GUI lookup by key, the UI commands and the GUI highlight waits.

#include <gtest/gtest.h>

#include <memory>

#include "presentation/ui/UIRepositioner.h"
#include "tests/tutorials/TutorialFixture.h"

namespace {

using Tutorials::FocusTargetRectTransform;
using Tutorials::TutorialCallId;
using tutorial_test::KeyedButton;
using tutorial_test::TutorialScreen;

// Runs the tutorial host on the headless screen by starting its coroutines, raising clicks or
// signals, stepping the pump and reading the focus, the log and the routine handle. A routine runs
// up to its first wait inside Start, so a focus can be checked straight away, while the effect of
// a signal is checked after a pump step. The panel commands need no step, because they act inside
// the call. Their fixture adds its panels in SetUp, once the base constructor has made the canvas
// they hang from.
class TutorialHostTest : public TutorialScreen {};

TEST_F(TutorialHostTest, CallsAreNumberedAndTheHostKeepsTheLargest) {
  // The generator is static and outlives a test, so it is set here to make the numbers exact: the
  // first call takes 1 and the second 2.
  Tutorials::TutorialCallId::IdGenerator = 1;
  TutorialCallId first("Add.FARM");
  TutorialCallId second("Hint");
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(second.id, 2);
  EXPECT_EQ(first.ToString(), "Tutorial[#1 Add.FARM]\t");
  // The larger number is registered first, so the second call would pull lastCallId from 2 down to
  // 1 if the host stored the latest instead of the largest. The return value is the number of the
  // call passed in.
  EXPECT_EQ(host->RegisterCallId(second), 2);
  EXPECT_EQ(host->RegisterCallId(first), 1);
  EXPECT_EQ(host->lastCallId, 2) << "only grows";
}

TEST_F(TutorialHostTest, LookupFindsEveryAnswerInOrderAndNoneForNoMatch) {
  KeyedButton* a = Button("BUILD", {-200, 0});
  KeyedButton* b = Button("BUILD", {200, 0});
  KeyedButton* hidden = Button("HIDDEN");
  hidden->gameObject()->SetActive(false);

  // The second argument says whether inactive elements count, which is why HIDDEN gives no answer
  // with false and one with true.
  auto all = host->GetGuiAll("BUILD", false);
  ASSERT_TRUE(all);
  EXPECT_EQ(*all, (std::vector<platform::RectTransform*>{a->rectTransform(), b->rectTransform()}));
  EXPECT_FALSE(host->GetGuiAll("NOTHING", true)) << "none, not an empty list";
  EXPECT_FALSE(host->GetGuiAll("HIDDEN", false));
  EXPECT_TRUE(host->GetGuiAll("HIDDEN", true));
  EXPECT_EQ(host->GetGui("HIDDEN"), hidden->rectTransform()) << "the single lookup takes inactive ones";
  EXPECT_EQ(host->GetGui("NOTHING"), nullptr);
}

TEST_F(TutorialHostTest, TheOneKeyHighlightMarksEveryElementAndEitherClickEndsIt) {
  KeyedButton* a = Button("BUILD", {-200, 0});
  KeyedButton* b = Button("BUILD", {200, 0});
  const int layerBefore = a->gameObject()->layer();
  // With a time limit of 0 the elements must be there at the first lookup, so the focus is already
  // set when Start returns.
  auto wait = Start(host->WaitHighlightGui(TutorialCallId("HighlightGui.BUILD"), "BUILD", {}, 0.0f, 3));
  ASSERT_TRUE(focus->HasFocus());
  // Both buttons share one focus target with two entries, so they are lifted and released
  // together.
  auto* target = dynamic_cast<FocusTargetRectTransform*>(focus->currentTarget().get());
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->entries.size(), 2u);
  EXPECT_EQ(highlights->highlights.size(), 2u);
  for (KeyedButton* button : {a, b}) {
    auto* own = button->gameObject()->GetComponent<platform::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting);
    EXPECT_EQ(own->sortingLayerName(), "Highlighted");
    EXPECT_EQ(button->gameObject()->layer(), LayerManager::LayerHighlighted);
  }
  // Both buttons carry the id BUILD and so raise the same "BUILD.click"; the wait cannot tell them
  // apart and needs one click from either.
  b->OnButtonClickGeneral();
  pump.Step();
  EXPECT_FALSE(wait.IsRunning());
  EXPECT_FALSE(focus->HasFocus());
  for (KeyedButton* button : {a, b}) {
    EXPECT_EQ(button->gameObject()->GetComponent<platform::Canvas>(), nullptr) << "the added canvas is gone";
    EXPECT_EQ(button->gameObject()->GetComponent<platform::GraphicRaycaster>(), nullptr);
    EXPECT_EQ(button->gameObject()->layer(), layerBefore);
  }
}

TEST_F(TutorialHostTest, AnInactiveElementIsFoundOnlyByTheTwoKeyHighlight) {
  KeyedButton* hidden = Button("HIDDEN");
  hidden->gameObject()->SetActive(false);
  auto one = Start(host->WaitHighlightGui(TutorialCallId("t"), "HIDDEN", {}, 0.0f, 15));
  EXPECT_FALSE(one.IsRunning());
  EXPECT_TRUE(log.Contains("WaitHighlightGui: no GUI for key 'HIDDEN'"));

  // The keys are tried in order: MISSING finds nothing, then HIDDEN is found although it is
  // inactive.
  auto two = Start(host->WaitHighlightGui(TutorialCallId("t"), "MISSING", "HIDDEN", {}, 0.0f));
  EXPECT_TRUE(two.IsRunning());
  EXPECT_TRUE(focus->HasFocus());
  pump.Step();
  // Its element is not active in the hierarchy: the manager releases the focus, the wait goes on.
  EXPECT_FALSE(focus->HasFocus());
  EXPECT_TRUE(two.IsRunning());
  EventManager::OnSignal().Trigger("HIDDEN.click");
  pump.Step();
  EXPECT_FALSE(two.IsRunning()) << "the alternative key was tried last, so its click ends the wait";
}

TEST_F(TutorialHostTest, ALookupPollsWithinItsTimeLimit) {
  // At 0.05 a step, the limit of 1 second used below is twenty steps.
  pump.SetDelta(0.05);
  struct Case {
    double addedAfter;
    bool found;
  };
  // A button added after 0.5 seconds is inside the limit of 1 second and gets the focus. One added
  // after 1.2 seconds comes when the lookup has already given up and logged.
  for (const Case& c : {Case{0.5, true}, Case{1.2, false}}) {
    log.Clear();
    // The keys differ, LATE5 and LATE12, because the button of the first case stays on the screen
    // and would answer the second lookup at once.
    const std::string key = "LATE" + std::to_string(static_cast<int>(c.addedAfter * 10));
    auto wait = Start(host->WaitHighlightGui(TutorialCallId("t"), key, {}, 1.0f, 15));
    pump.StepSeconds(c.addedAfter);
    Button(key);
    pump.StepSeconds(0.5);
    EXPECT_EQ(focus->HasFocus(), c.found) << c.addedAfter;
    EXPECT_EQ(log.Contains("no GUI for key '" + key + "'"), !c.found) << c.addedAfter;
    EXPECT_EQ(wait.IsRunning(), c.found);
    if (c.found) {
      EventManager::OnSignal().Trigger(key + ".click");
      pump.Step();
      EXPECT_FALSE(wait.IsRunning());
    }
  }
}

// Three sliding panels: the formation panel, the activity log and another, all open at first.
class CommandsTest : public TutorialHostTest {
 protected:
  void SetUp() override {
    platform::RectTransform* panelsRoot = platform::ui::CreateRect("Repositioners", root);
    for (const char* id : {"ArmyFormation", "ActivityLog", "Chat"}) {
      platform::RectTransform* rect = platform::ui::CreateRect(id, panelsRoot, {200, 200});
      platform::RectTransform* group = platform::ui::CreateRect("Group", rect, {200, 200});
      // The panel's object is inactive while its fields are set, so its creation hooks run with
      // the id, group and open state in place.
      rect->gameObject()->SetActive(false);
      auto* panel = rect->gameObject()->AddComponent<UIRepositioner>();
      panel->repositionerId = id;
      panel->_group = group;
      panel->_isOpen = true;
      rect->gameObject()->SetActive(true);
      panels.push_back(panel);
    }
    // The manager finds the panels below it when it wakes.
    panelsRoot->gameObject()->AddComponent<UIRepositionerManager>();
  }
  // In creation order, which the test indexes by: 0 is ArmyFormation, 1 is ActivityLog and 2 is
  // Chat. The pointers do not own the panels.
  std::vector<UIRepositioner*> panels;
};

TEST_F(CommandsTest, TheCommandsHideShowAndPinThePanels) {
  host->ProcessCommand(TutorialCallId("Command.HIDE_UI"), "HIDE_UI");
  for (UIRepositioner* p : panels) {
    EXPECT_FALSE(p->isOpen()) << p->repositionerId;
    EXPECT_TRUE(p->pinCurrentState) << p->repositionerId;
  }
  // Starting from three closed and pinned panels, this command opens and unpins the first, just
  // unpins the second and leaves the third as it was.
  host->ProcessCommand(TutorialCallId("Command.SHOW_UI_MENU_ARMY"), "SHOW_UI_MENU_ARMY");
  EXPECT_TRUE(panels[0]->isOpen() && !panels[0]->pinCurrentState);
  EXPECT_FALSE(panels[1]->isOpen());
  EXPECT_FALSE(panels[1]->pinCurrentState) << "the activity log may be opened again";
  EXPECT_TRUE(!panels[2]->isOpen() && panels[2]->pinCurrentState);
  panels[1]->Show();
  EXPECT_TRUE(panels[1]->isOpen());

  host->ProcessCommand(TutorialCallId("Command.X"), "SHOW_UI_EVERYTHING");
  EXPECT_TRUE(log.Contains("ProcessCommand: unsupported command 'SHOW_UI_EVERYTHING'"));
  EXPECT_TRUE(panels[2]->pinCurrentState) << "an unknown command changes nothing";

  host->ProcessCommand(TutorialCallId("Command.SHOW_UI_ALL"), "SHOW_UI_ALL");
  for (UIRepositioner* p : panels) {
    EXPECT_TRUE(p->isOpen()) << p->repositionerId;
    EXPECT_FALSE(p->pinCurrentState) << p->repositionerId;
  }
}

}  // namespace
