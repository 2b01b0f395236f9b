// The signals the tutorial waits for, each raised once by its producer with exactly its text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tutorials/TutorialFixture.h"

namespace {

using tutorial_test::KeyedButton;
using tutorial_test::SignalRecorder;
using tutorial_test::TutorialScreen;

// Records what buttons, GUI anchors and hints raise and compares the whole list each time, so an
// extra, missing or reordered signal fails as well as a wrong text.
class SignalVocabularyTest : public TutorialScreen {};

TEST_F(SignalVocabularyTest, ButtonsAnchorsAndHintsRaiseExactlyTheirTexts) {
  SignalRecorder signals;
  KeyedButton* button = Button("BUILDING_CONSTRUCTION");
  button->button()->onClick.Invoke();
  EXPECT_EQ(signals.signals, (std::vector<std::string>{"BUILDING_CONSTRUCTION.click"}));
  EXPECT_EQ(button->clicks, 1) << "after the button's own action";

  // Cleared before each producer, since the comparisons cover the complete list.
  signals.signals.clear();
  platform::Button* anchored = platform::ui::CreateButton("Anchored", root, {100, 40}, "", platform::Color::white);
  // The object stays inactive while key and button are filled in, so the reference first becomes
  // active with both set and its show signal can carry the key.
  anchored->gameObject()->SetActive(false);
  auto* reference = anchored->gameObject()->AddComponent<GuiReference>();
  reference->key = "POPUP_MESSAGE.BUTTON_YES";
  reference->uiButton = anchored;
  anchored->gameObject()->SetActive(true);
  pump.Step(2);
  anchored->onClick.Invoke();
  EXPECT_EQ(signals.signals, (std::vector<std::string>{"guiReference.POPUP_MESSAGE.BUTTON_YES.show",
                                                       "POPUP_MESSAGE.BUTTON_YES.click"}));
  // The same key that names the signals also finds the element through the host.
  EXPECT_EQ(host->GetGui("POPUP_MESSAGE.BUTTON_YES"), reference->rectTransform());

  signals.signals.clear();
  auto wait = Start(host->WaitHint(Tutorials::TutorialCallId("Hint"), "text", {}));
  focus->OnFadedClick();
  pump.Step();
  EXPECT_EQ(signals.signals, (std::vector<std::string>{"hint.close"}));
  EXPECT_FALSE(wait.IsRunning());
}

}  // namespace
