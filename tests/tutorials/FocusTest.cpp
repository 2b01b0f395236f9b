// The focus manager: one target at a time, the fade's frames, lifting GUI elements and putting them back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FocusTargets.h"
#include "tests/tutorials/TutorialFixture.h"

namespace {

using testing_support::ObjectFocusTarget;
using Tutorials::FocusTargetRectTransform;
using Tutorials::TutorialCallId;
using tutorial_test::KeyedButton;
using tutorial_test::TutorialScreen;

// Builds on the tutorial screen, whose focus manager, fade, log and frame pump the tests share.
// Focus and UnFocus act at once, while the fade and the waits advance as frames are pumped, so
// each test steps the pump only where it checks something that takes time.
class FocusTest : public TutorialScreen {
 protected:
  // The object's name becomes the target's name in the focus manager's log lines, which is what
  // the message checks match.
  std::shared_ptr<ObjectFocusTarget> Target(const std::string& name) {
    return std::make_shared<ObjectFocusTarget>(platform::GameObject::Create(name), true);
  }
  // Each log text adds 0 or 1, however often the fragment occurs in it, so the result is a number
  // of messages, not of matches.
  int Count(std::string_view fragment, platform::LogType type) {
    int n = 0;
    for (const std::string& text : log.Texts(type)) n += text.find(fragment) != std::string::npos;
    return n;
  }
};

TEST_F(FocusTest, OneTargetAtATimeAndEveryReleaseReleasesTheFocusedOne) {
  auto first = Target("First");
  focus->Focus(first, true);
  focus->Focus(first, false);
  EXPECT_EQ(first->inits, 1) << "the same target again: no second lift";
  // Both log types are summed because the repeated call passed false, which for a different target
  // would log an error instead of a warning.
  EXPECT_EQ(Count("already focused", platform::LogType::Warning) + Count("already focused", platform::LogType::Error), 0);

  struct Case {
    bool allowReplace;
    platform::LogType type;
  };
  // The passes chain: the first replaces "First" with "Next", the second replaces that "Next" with
  // another object of the same name. Replacement happens in both cases; the flag decides only
  // whether it is logged as a warning or an error.
  for (const Case& c : {Case{true, platform::LogType::Warning}, Case{false, platform::LogType::Error}}) {
    // Without clearing, the exact count of 1 below could include messages from earlier steps.
    log.Clear();
    auto before = focus->currentTarget();
    auto next = Target("Next");
    focus->Focus(next, c.allowReplace);
    EXPECT_EQ(Count("FocusManager.Focus: already focused on " + before->GetTargetName() + ", replaced by Next", c.type),
              1);
    // The downcast holds because every target focused in this test was made by Target().
    EXPECT_EQ(static_cast<ObjectFocusTarget*>(before.get())->releases, 1) << "released before the new one lifts";
    EXPECT_EQ(focus->currentTarget(), next);
  }

  // Keeps the focused target alive and reachable, since the manager no longer returns it after the
  // release and its release count is still to be read.
  auto focused = focus->currentTarget();
  auto stranger = Target("Stranger");
  focus->UnFocus(stranger);
  EXPECT_EQ(Count("FocusManager.UnFocus: unfocusing 'Stranger' while focused is 'Next'", platform::LogType::Warning), 1);
  EXPECT_FALSE(focus->HasFocus()) << "the focused one is released all the same";
  EXPECT_EQ(static_cast<ObjectFocusTarget*>(focused.get())->releases, 1);
  EXPECT_EQ(stranger->releases, 0);
  focus->UnFocus(nullptr);  // nothing focused: nothing happens
  EXPECT_FALSE(focus->HasFocus());
}

TEST_F(FocusTest, TheFadeTakes59FramesInAndStartsOutOnTheThirdFrame) {
  focus->Focus(Target("T"), true);
  // No frame has been pumped yet, so the fade object must be switched on by Focus itself, not by
  // the first fade step.
  EXPECT_TRUE(fade->gameObject()->activeSelf());
  pump.Step(58);
  EXPECT_LT(fade->color.a, 0.588f);
  // Frame 59: the alpha is still below 0.588 after 58 frames and must reach it exactly on this
  // one.
  pump.Step();
  EXPECT_FLOAT_EQ(fade->color.a, 0.588f);
  pump.Step(10);
  EXPECT_FLOAT_EQ(fade->color.a, 0.588f) << "stopped at the top";

  focus->UnFocus(nullptr);
  pump.Step(2);
  EXPECT_FLOAT_EQ(fade->color.a, 0.588f) << "two waiting frames";
  pump.Step();
  EXPECT_LT(fade->color.a, 0.588f);
  // With the frame before, eleven falling frames have run, so the alpha is partway down when the
  // next focus arrives.
  pump.Step(10);
  const float falling = fade->color.a;
  focus->Focus(Target("Again"), true);
  pump.Step();
  EXPECT_GT(fade->color.a, falling) << "a focus during the fade-out turns it back from where it is";
  focus->UnFocus(nullptr);
  // Has to cover the two waiting frames as well as the whole fall, or the object would still be
  // active.
  pump.Step(80);
  EXPECT_FALSE(fade->gameObject()->activeSelf()) << "hidden once faded out";
}

TEST_F(FocusTest, TheFadeLetsThroughOnlyWhileSomethingIsFocused) {
  EXPECT_FALSE(focus->AllowRaycastThrough(fade->gameObject()));
  focus->Focus(Target("T"), true);
  EXPECT_TRUE(focus->AllowRaycastThrough(fade->gameObject()));
  // Even during a focus, permission belongs to the fade object alone; another object or null is
  // refused.
  EXPECT_FALSE(focus->AllowRaycastThrough(root->gameObject()));
  EXPECT_FALSE(focus->AllowRaycastThrough(nullptr));
}

TEST_F(FocusTest, AnElementsOwnCanvasAndRayCasterAreRestored) {
  KeyedButton* button = Button("OWN");
  auto* own = button->gameObject()->AddComponent<platform::Canvas>();
  // These values differ from the ones the focus sets, so the checks after UnFocus can tell a real
  // restore from a state left as it was.
  own->overrideSorting = false;
  own->SetSortingLayerName("Effects");
  auto* raycaster = button->gameObject()->AddComponent<platform::GraphicRaycaster>();
  platform::GameObject* child = platform::ui::CreateRect("Child", button->transform())->gameObject();
  child->SetLayer(LayerManager::LayerBuildings);

  auto target = std::make_shared<FocusTargetRectTransform>(TutorialCallId("t"), button->rectTransform(), 15);
  focus->Focus(target, true);
  EXPECT_TRUE(own->overrideSorting);
  EXPECT_EQ(own->sortingLayerName(), "Highlighted");
  EXPECT_EQ(child->layer(), LayerManager::LayerHighlighted);
  // The mask is optional: it is set while the element is lifted and empty again after the release.
  // The assertion guards the dereference on the next line.
  ASSERT_TRUE(The::layerManager().layerMaskForClicking);
  EXPECT_EQ(*The::layerManager().layerMaskForClicking,
            LayerManager::GetLayerMaskForOneLayerId(LayerManager::LayerHighlighted));

  focus->UnFocus(target);
  // Comparing pointers shows that the very same component survived, which a removed and newly
  // added canvas would not pass.
  EXPECT_EQ(button->gameObject()->GetComponent<platform::Canvas>(), own);
  EXPECT_FALSE(own->overrideSorting);
  EXPECT_EQ(own->sortingLayerName(), "Effects");
  EXPECT_EQ(button->gameObject()->GetComponent<platform::GraphicRaycaster>(), raycaster) << "not added, so kept";
  EXPECT_EQ(child->layer(), LayerManager::LayerBuildings);
  EXPECT_FALSE(The::layerManager().layerMaskForClicking);
}

TEST_F(FocusTest, AnElementHiddenByItsOwnClickIsReleasedTheNextFrame) {
  KeyedButton* button = Button("BUILD");
  button->hideOnClick = true;
  auto wait = Start(host->WaitHighlightGui(TutorialCallId("t"), "BUILD", {}, 0.0f, 15));
  ASSERT_EQ(highlights->highlights.size(), 1u);
  // A Ref reads as null once its object is destroyed, so the check at the end can see the arrows
  // go; a raw pointer would dangle there.
  platform::Ref<Tutorials::Highlight> arrows = highlights->highlights.front();
  // The click hides the button at once, but the focus is given up in the manager's update, hence
  // the single frame before the checks.
  button->OnButtonClickGeneral();
  EXPECT_FALSE(button->gameObject()->activeSelf());
  pump.Step();
  EXPECT_FALSE(focus->HasFocus());
  EXPECT_FALSE(wait.IsRunning());
  EXPECT_TRUE(log.Contains("FocusManager.Update: finish: BUILDButton"));
  EXPECT_EQ(arrows.get(), nullptr) << "its arrows are gone";
  // This button had no canvas of its own, so the one added for the lift must be removed, unlike in
  // the test above where the existing canvas stays.
  EXPECT_EQ(button->gameObject()->GetComponent<platform::Canvas>(), nullptr);
}

// A wait gives back only its own focus: the newest step keeps its highlight.
TEST_F(FocusTest, ASupersededWaitLeavesTheNewerFocusAlone) {
  Button("OLD", {-300, 0});
  Button("NEW", {300, 0});
  auto older = Start(host->WaitHighlightGui(TutorialCallId("old"), "OLD", {}, 0.0f, 15));
  // Takes the focus over while the older wait is still running, so two waits are alive but only
  // one target is focused.
  auto newer = Start(host->WaitHighlightGui(TutorialCallId("new"), "NEW", {}, 0.0f, 15));
  auto focused = focus->currentTarget();
  ASSERT_EQ(focused->GetTargetName(), "NEWButton");
  // The signal ends the older wait without touching its button. Its cleanup then runs while
  // "NEWButton" is focused, and must not release that.
  EventManager::OnSignal().Trigger("OLD.click");
  pump.Step();
  EXPECT_FALSE(older.IsRunning());
  EXPECT_EQ(focus->currentTarget(), focused);
  // UnFocus with a target other than the focused one logs "unfocusing" and releases the focused
  // one anyway, so the older wait must not make that call at all.
  EXPECT_FALSE(log.Contains("unfocusing")) << "no release of another's focus";
  EventManager::OnSignal().Trigger("NEW.click");
  pump.Step();
  EXPECT_FALSE(newer.IsRunning());
  EXPECT_FALSE(focus->HasFocus());
}

TEST_F(FocusTest, AStoppedWaitGivesItsFocusBack) {
  Button("BUILD");
  auto wait = Start(host->WaitHighlightGui(TutorialCallId("t"), "BUILD", {}, 0.0f, 15));
  ASSERT_TRUE(focus->HasFocus());
  // No frame is pumped before the checks, so stopping the coroutine must itself release the focus
  // and remove the highlight.
  host->StopCoroutine(wait);
  EXPECT_FALSE(focus->HasFocus());
  EXPECT_TRUE(highlights->highlights.empty());
}

// At quit the managers answer none; a wait stopped then still gives its focus back without them.
TEST_F(FocusTest, AWaitStoppedWhileTheApplicationQuitsReleasesQuietly) {
  Button("BUILD");
  auto wait = Start(host->WaitHighlightGui(TutorialCallId("t"), "BUILD", {}, 0.0f, 15));
  ASSERT_TRUE(focus->HasFocus());
  // Quitting is set only after the wait has taken its focus, so the start runs normally and just
  // the cleanup has to do without these two managers. The focus manager is not marked, which lets
  // the last check still ask it.
  Engine::SingletonSlot<Tutorials::HighlightManager>::SetQuitting();
  Engine::SingletonSlot<Tutorials::HintManager>::SetQuitting();
  host->StopCoroutine(wait);
  EXPECT_FALSE(focus->HasFocus());
}

}  // namespace
