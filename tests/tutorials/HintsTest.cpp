// Hint bubbles, arrows and the hint panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/models/PlayerLocalModel.h"
#include "data/models/ids/ModelIds.h"
#include "tests/support/Translations.h"
#include "tests/tutorials/TutorialFixture.h"
#include "tutorials/HintPanel.h"

namespace {

using Tutorials::HintManager;
using Tutorials::TutorialCallId;
using tutorial_test::KeyedButton;
using tutorial_test::SignalRecorder;
using tutorial_test::TutorialScreen;

// Runs the hint bubble, the highlight arrows and the hint panel on the fixture's screen, with time
// moved only by the pump. The bubble tests start WaitHint routines on the host, close them by a
// click on the fade, and compare the bubble's pointer before and after to tell reuse from a new
// one. A close takes effect in two stages: the signal is raised during the click itself, while the
// waiting routines end at the next step. The panel tests need no host routine: they call ShowHint
// and read the label's alpha at chosen times.
class HintsTest : public TutorialScreen {
 protected:
  Tutorials::Hint* Bubble() { return hints->entry.hint.get(); }
};

// PreprocessText receives only the key, so the player's name has to come from shared state; that
// is why the model is registered before the first call. Both placeholders in one text are
// replaced, and the replacement also covers a key that falls back to itself.
TEST_F(HintsTest, TheTextIsTranslatedWithThePlayersName) {
  testing_support::Translate("en", R"({"tutorial.welcome":"Hail, %COMMANDER%! Rise, %COMMANDER%.","plain":"No name"})");
  auto player = std::make_shared<PlayerLocalModel>();
  auto id = std::make_shared<PlayerModelId>();
  id->id = 3;
  player->modelId = id;
  player->name = "Edith";
  player->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(HintManager::PreprocessText("tutorial.welcome"), "Hail, Edith! Rise, Edith.");
  EXPECT_EQ(HintManager::PreprocessText("plain"), "No name");
  EXPECT_EQ(HintManager::PreprocessText("missing.%COMMANDER%"), "missing.Edith") << "an untranslated key as itself";
}

TEST_F(HintsTest, TheSameTextTwiceIsOneBubbleAndOneCloseEndsBothWaits) {
  SignalRecorder signals;
  auto first = Start(host->WaitHint(TutorialCallId("Hint"), "same", {}));
  Tutorials::Hint* bubble = Bubble();
  ASSERT_NE(bubble, nullptr);
  // A second wait for the text already on show joins the existing bubble, so one close must end
  // two routines.
  auto second = Start(host->WaitHint(TutorialCallId("Hint"), "same", {}));
  EXPECT_EQ(Bubble(), bubble);
  EXPECT_EQ(signals.Count("hint.close"), 0) << "nothing happens for the same text";
  focus->OnFadedClick();
  EXPECT_EQ(signals.Count("hint.close"), 1);
  pump.Step();
  EXPECT_FALSE(first.IsRunning());
  EXPECT_FALSE(second.IsRunning());
  pump.StepSeconds(0.1);
  EXPECT_EQ(Bubble(), nullptr) << "destroyed 0.01 s after its close";
}

TEST_F(HintsTest, AnotherTextClosesTheFirstAndTheBubbleStaysWithTheSecond) {
  SignalRecorder signals;
  auto first = Start(host->WaitHint(TutorialCallId("Hint"), "one", {}));
  Tutorials::Hint* bubble = Bubble();
  // The close for "one" is raised inside this Start, before the second wait begins to listen. In
  // the other order the second wait would be ended by the close meant for the first.
  auto second = Start(host->WaitHint(TutorialCallId("Hint"), "two", {}));
  EXPECT_EQ(signals.Count("hint.close"), 1);
  pump.Step();
  EXPECT_FALSE(first.IsRunning());
  EXPECT_TRUE(second.IsRunning()) << "its anticipant came after the close";
  // Half a second is far beyond the 0.01 s destruction delay, so a destruction still pending from
  // the first close would have removed the bubble by now.
  pump.StepSeconds(0.5);
  ASSERT_EQ(Bubble(), bubble) << "the bubble was reused and stays";
  EXPECT_EQ(bubble->GetText(), "two");
  EXPECT_EQ(bubble->uiText->text, "two");
  EXPECT_TRUE(focus->HasFocus());
}

TEST_F(HintsTest, AHintAskedForWhileTheBubbleClosesIsShown) {
  SignalRecorder signals;
  auto first = Start(host->WaitHint(TutorialCallId("Hint"), "again", {}));
  Tutorials::Hint* bubble = Bubble();
  // No step runs between this click and the next WaitHint, so the bubble is marked as deleting but
  // still exists. The text is the same again, yet the new wait has to cancel the deletion and not
  // merely join a bubble that is about to go.
  focus->OnFadedClick();
  ASSERT_TRUE(bubble->deleting);
  auto second = Start(host->WaitHint(TutorialCallId("Hint"), "again", {}));
  EXPECT_FALSE(bubble->deleting);
  EXPECT_TRUE(focus->HasFocus());
  pump.StepSeconds(0.5);
  EXPECT_EQ(Bubble(), bubble) << "taken over before its destruction";
  EXPECT_FALSE(first.IsRunning());
  EXPECT_TRUE(second.IsRunning()) << "the earlier close does not end the new wait";
  EXPECT_EQ(signals.Count("hint.close"), 1);
}

TEST_F(HintsTest, APressOnTheFadeClosesTheHint) {
  SignalRecorder signals;
  auto wait = Start(host->WaitHint(TutorialCallId("Hint"), "press", {}));
  ASSERT_TRUE(The::layerManager().layerMaskForClicking);
  EXPECT_EQ(*The::layerManager().layerMaskForClicking, LayerManager::GetLayerMaskForOneLayerId(LayerManager::LayerFaded))
      << "the world takes no clicks while a hint shows";
  platform::PointerEventData press;
  // Enters through the fade's own pointer handler, where the other tests call OnFadedClick
  // directly. Signal, focus and click mask are all checked before the next step, so they must
  // change within the press.
  fade->gameObject()->GetComponent<Tutorials::FadeLayerClicker>()->OnPointerDown(press);
  EXPECT_EQ(signals.Count("hint.close"), 1);
  EXPECT_FALSE(focus->HasFocus());
  EXPECT_FALSE(The::layerManager().layerMaskForClicking);
  pump.Step();
  EXPECT_FALSE(wait.IsRunning());
}

TEST_F(HintsTest, ArrowsShowAndBobOnlyOnTheSidesAsked) {
  KeyedButton* button = Button("B", {100, 50});
  struct Case {
    int flags;
    std::vector<bool> shown;  // top, right, bottom, left
  };
  // Flags 3 (1 + 2) show the top and right arrows; 15 adds 4 and 8 for the bottom and left ones.
  for (const Case& c : {Case{3, {true, true, false, false}}, Case{15, {true, true, true, true}}}) {
    Tutorials::Highlight* h = highlights->AddHighlight(button->rectTransform(), c.flags);
    ASSERT_NE(h, nullptr);
    Tutorials::ArrowRecord* records[] = {&h->uiArrowTop, &h->uiArrowRight, &h->uiArrowBottom, &h->uiArrowLeft};
    // One step places the arrows before their positions are noted; otherwise the first placement
    // could pass for bobbing.
    pump.StepWith(0.02);
    std::vector<platform::Vector3> before;
    for (auto* r : records) before.push_back(r->uiTransform->localPosition());
    pump.StepWith(0.02, 5);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(records[i]->uiTransform->gameObject()->activeSelf(), c.shown[i]) << c.flags << " arrow " << i;
      if (c.shown[i]) {
        EXPECT_NE(records[i]->uiTransform->localPosition(), before[i]) << c.flags << " bobs " << i;
      }
    }
    // The extra right-top arrow stays hidden even with flags 15, so the four side bits do not
    // reach it.
    EXPECT_FALSE(h->uiArrowRightTop.uiTransform->gameObject()->activeSelf());
    // Resting places around the 160 x 60 button: above, right of, below and left of it.
    EXPECT_NEAR(h->uiArrowTop.posAnchor.y, 60.0f, 0.01f);
    // The resting places are checked for flags 3 as well, so the arrows that stay hidden have
    // theirs set too.
    EXPECT_NEAR(h->uiArrowRight.posAnchor.x, 160.0f, 0.01f);
    EXPECT_NEAR(h->uiArrowBottom.posAnchor.y, -60.0f, 0.01f);
    EXPECT_NEAR(h->uiArrowLeft.posAnchor.x, -160.0f, 0.01f);
    highlights->RemoveHighlight(h);
    pump.Step();
  }
  // A highlight whose element is gone removes itself at its next fixed step.
  Tutorials::Highlight* orphan = highlights->AddHighlight(button->rectTransform(), 15);
  // The Ref reads as null once the highlight is destroyed, which the raw pointer could not show.
  platform::Ref<Tutorials::Highlight> ref(orphan);
  platform::Object::DestroyImmediate(button->gameObject());
  pump.StepWith(0.02);
  pump.Step();
  EXPECT_EQ(ref.get(), nullptr);
}

// Builds a panel with one label by hand. The 0.1 s delta makes the checks coarse, so each time
// checked lies clear of the moment the alpha starts or stops changing.
class HintPanelTest : public TutorialScreen {
 protected:
  HintPanelTest() {
    platform::RectTransform* rect = platform::ui::CreateRect("HintPanel", root, {600, 60});
    label = platform::ui::CreateLabel("Label", rect, {600, 60}, "", 20);
    panel = rect->gameObject()->AddComponent<HintPanel>();
    panel->uiLabelHint = label;
    pump.SetDelta(0.1);
  }
  float Alpha() const { return label->color.a; }
  HintPanel* panel = nullptr;
  platform::Text* label = nullptr;
};

// The hold is 0.17 s per character: 20 give 3.4 s, then the fade runs 0.6 s until 4.0 s. The
// checks fall at 3.3 s (full), 3.7 s (halfway) and 4.3 s (gone).
TEST_F(HintPanelTest, ATextStaysForItsLengthThenFadesOut) {
  panel->ShowHint("twenty characters!!!");  // 20 characters: 3.4 s
  pump.StepSeconds(3.3);
  EXPECT_TRUE(label->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  pump.StepSeconds(0.4);
  EXPECT_LT(Alpha(), 1.0f) << "fading";
  EXPECT_GT(Alpha(), 0.0f);
  pump.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_TRUE(label->gameObject()->activeSelf()) << "the label stays active";
}

TEST_F(HintPanelTest, ANewTextRestartsTheTimerAndNoTextFadesSoon) {
  panel->ShowHint("twenty characters!!!");
  pump.StepSeconds(3.0);
  // Counting UTF-8 bytes would give 13 x 0.17 = 2.21 s, and the fade would last until 2.81 s; the
  // check 2.5 s from here would then still see some alpha.
  panel->ShowHint("äöü ten ch");  // ten UTF-16 units: 1.7 s from now
  EXPECT_EQ(label->text, "äöü ten ch");
  pump.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "the first text's time no longer counts";
  pump.StepSeconds(1.5);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);

  panel->ShowHint("back with a longer text");
  pump.StepSeconds(1.0);
  // An empty text leaves the label's words alone and only shortens the hold, from 23 x 0.17 = 3.91
  // s to 0.17 s from now. The fade then ends after 0.77 s, before the last check at 0.9 s.
  panel->ShowHint("");
  EXPECT_EQ(label->text, "back with a longer text");
  pump.StepSeconds(0.1);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  pump.StepSeconds(0.8);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "faded out 0.17 s after the empty text, over 0.6 s";
}

}  // namespace
