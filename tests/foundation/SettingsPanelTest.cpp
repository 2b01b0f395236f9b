// The settings panel: the sliders on a fresh install and from stored fractions, the decibel conversions, a
// slider move (stored, saved, applied to its mixer), clearing the stored fractions, and the language buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/SettingsPanel.h"
#include "foundation/audio/AudioMixers.h"
#include "presentation/audio/UI_Panel_Settings.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UiFactory.h"
#include "server/requests/AbstractRequest.h"
#include "server/requests/RequestSender.h"
#include "tests/foundation/AudioFixture.h"

using platform::GameObject;

namespace {

class SettingsPanelTest : public audio_test::SoundWorld {
 protected:
  SettingsPanelTest() {
    The::ResetForTesting();
    platform::Template::Register("LanguageButton", [] {
      GameObject* root = GameObject::Create("LanguageButton");
      platform::ui::CreateButton("button", root->transform(), {100, 40}, "", platform::Color::white);
      root->AddComponent<UiButton>();
      return root;
    });
    // Takes the place of real sending: it notes the address of each request and never calls the
    // completion. The lambda holds this fixture, so the destructor has to remove it.
    RequestSender::SetTransportForTesting([this](std::shared_ptr<AbstractRequest> request, RequestSender::Completion) {
      sent.push_back(request->url());
    });
  }
  ~SettingsPanelTest() override {
    RequestSender::SetTransportForTesting(nullptr);
    The::ResetForTesting();
  }

  // Builds a panel with its own canvas and sliders and points the fixture's fields at the newest
  // ones. After a second call, sound and music therefore mean the second panel's sliders. The
  // build scope stays open until the return, past the assignment of the panel's fields.
  UI_Panel_Settings* MakePanel(bool clearPrefs = false) {
    canvas = platform::ui::CreateCanvas("canvas");
    platform::detail::BuildScope scope;
    sound = platform::ui::CreateSlider("sound", canvas->transform(), {300, 40}, platform::Color::white, platform::Color::red);
    music = platform::ui::CreateSlider("music", canvas->transform(), {300, 40}, platform::Color::white, platform::Color::red);
    // The two ranges differ, and neither ends at 1, so a slider position cannot be mistaken for a
    // stored fraction: position 1 of 4 is the fraction 0.25.
    sound->SetMaxValue(10);
    music->SetMaxValue(4);
    languages = platform::ui::CreateRect("languages", canvas->transform());
    auto* panel = GameObject::Create("settings")->AddComponent<UI_Panel_Settings>();
    panel->_clearPrefs = clearPrefs;
    panel->_sliderSound = sound;
    panel->_sliderMusic = music;
    panel->_audioMixerSound = Engine::AudioMixers::Load("Sounds");
    panel->_audioMixerMusic = Engine::AudioMixers::Load("Music");
    panel->_language = languages;
    panel->_templateLanguageButton = platform::Template("LanguageButton");
    return panel;
  }

  static float Db(const std::shared_ptr<platform::AudioMixer>& mixer) {
    // The start value lies far from every expected level, so a read that fails cannot pass for a
    // real one.
    float db = 1000.0f;
    EXPECT_TRUE(mixer->GetFloat("volume", db));
    return db;
  }

  std::vector<std::string> sent;
  platform::Canvas* canvas = nullptr;
  platform::Slider* sound = nullptr;
  platform::Slider* music = nullptr;
  platform::RectTransform* languages = nullptr;
};

TEST_F(SettingsPanelTest, AFreshInstallPutsSoundAtTheEndAndMusicHalfWayWithoutStoringAnything) {
  UI_Panel_Settings* panel = MakePanel();
  // With nothing stored, the sound fraction is 1, so 10 of 10 and 0 dB. The music fraction is 0.5,
  // so 2 of 4 and 20 * log10(0.5), about -6.02 dB. The mixers are set although no slider was
  // moved, and the defaults are not written to the store.
  EXPECT_FLOAT_EQ(sound->value(), 10);
  EXPECT_FLOAT_EQ(music->value(), 2);
  EXPECT_FLOAT_EQ(Db(panel->_audioMixerSound), 0.0f);
  EXPECT_NEAR(Db(panel->_audioMixerMusic), -6.0206f, 1e-3f);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("SETTINGS_SOUND_VOLUME"));
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("SETTINGS_MUSIC_VOLUME"));
}

TEST_F(SettingsPanelTest, DecibelsFromFractionsAndBack) {
  struct Case {
    float fraction;
    float db;
  };
  // The level is 20 * log10(fraction), so 0.1 gives -20 dB. Zero has no logarithm and gets the
  // fixed floor of -144 dB, which is why the way back is checked for the fractions above zero.
  for (const Case& c : {Case{0.0f, -144.0f}, Case{1.0f, 0.0f}, Case{0.5f, -6.0206f}, Case{0.1f, -20.0f}}) {
    EXPECT_NEAR(UI_Panel_Settings::ConvertPercentageToDb(c.fraction), c.db, 1e-3f) << c.fraction;
    if (c.fraction > 0) {
      EXPECT_NEAR(UI_Panel_Settings::ConvertDbToPercentage(c.db), c.fraction, 1e-5f);
    }
  }
}

TEST_F(SettingsPanelTest, AMoveStoresSavesAndSetsItsMixer) {
  UI_Panel_Settings* panel = MakePanel();
  sound->SetValue(0);
  // The fallback of -1 can never be a stored fraction, so reading 0 proves that the move wrote the
  // key.
  EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("SETTINGS_SOUND_VOLUME", -1), 0.0f);
  EXPECT_FLOAT_EQ(Db(panel->_audioMixerSound), -144.0f);
  music->SetValue(1);
  // Position 1 of 4 is stored as 0.25, and 20 * log10(0.25) is about -12.04 dB.
  EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("SETTINGS_MUSIC_VOLUME", -1), 0.25f);
  EXPECT_NEAR(Db(panel->_audioMixerMusic), -12.0412f, 1e-3f);

  // The stored fractions come back with the next panel, unless it clears them.
  pump.Step();
  platform::Object::DestroyImmediate(panel->gameObject());
  MakePanel();
  // The stored 0 must win here, as a missing key would have put the slider at 10.
  EXPECT_FLOAT_EQ(sound->value(), 0);
  // This panel drops the stored fractions before it sets its sliders, so both are back at the
  // values of a fresh install, and the mixer follows from -144 dB to 0 dB.
  UI_Panel_Settings* cleared = MakePanel(true);
  EXPECT_FLOAT_EQ(sound->value(), 10);
  EXPECT_FLOAT_EQ(music->value(), 2);
  EXPECT_FLOAT_EQ(Db(cleared->_audioMixerSound), 0.0f);
}

TEST_F(SettingsPanelTest, ALanguageButtonPerSupportedLanguageAsksForItAndClosesThePanel) {
  auto list = std::make_shared<std::vector<std::optional<std::string>>>(
      std::vector<std::optional<std::string>>{"en", "de"});
  // The languages must be known before the panel is built, because it makes its buttons from this
  // list, one for each entry and in the same order.
  The::localization().Init("en", nullptr, list);
  UI_Panel_Settings* panel = MakePanel();
  auto buttons = languages->gameObject()->GetComponentsInChildren<UiButton>();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[1]->textKey, "de");
  EXPECT_TRUE(panel->open());
  buttons[1]->uiButton->onClick.Invoke();
  EXPECT_EQ(sent, std::vector<std::string>{"rest/commander/selectLanguage"});
  EXPECT_FALSE(panel->open());
}

}  // namespace

namespace {

// The panel as the developer login places it: closed, opened by its button, the sliders set from the
// stored fractions (a fresh install here).
TEST_F(SettingsPanelTest, TheBuiltPanelStartsClosedAndItsButtonOpensIt) {
  RegisterSettingsPanelTemplates();
  auto list = std::make_shared<std::vector<std::optional<std::string>>>(
      std::vector<std::optional<std::string>>{"en", "de", "fr"});
  The::localization().Init("en", nullptr, list);
  platform::Canvas* root = platform::ui::CreateCanvas("root");
  UI_Panel_Settings* panel = nullptr;
  {
    // The scope covers the building alone and ends with this block, before the first frame is
    // stepped.
    platform::detail::BuildScope scope;
    panel = BuildSettingsPanel(root->transform(), {0.5f, 0.5f}, {555.0f, 310.0f});
  }
  pump.Step();
  EXPECT_FALSE(panel->open());
  // The group is inactive while the panel is closed, yet the sliders below already hold their
  // values, so they are set without the panel ever having been opened.
  EXPECT_FALSE(panel->group()->gameObject()->activeInHierarchy());
  // Compared with each slider's own maximum, because here the builder picks the ranges: sound
  // stands at the full range and music at half of it.
  EXPECT_FLOAT_EQ(panel->_sliderSound->value(), panel->_sliderSound->maxValue());
  EXPECT_FLOAT_EQ(panel->_sliderMusic->value(), panel->_sliderMusic->maxValue() / 2);

  platform::GameObject* button = nullptr;
  // The opening button is a direct child of the root canvas, so the search goes one level deep.
  for (const auto& child : root->gameObject()->childObjects())
    if (child->name() == "SettingsButton") button = child.get();
  ASSERT_NE(button, nullptr);
  button->GetComponent<platform::Button>()->onClick.Invoke();
  pump.Step();
  EXPECT_TRUE(panel->open());
  EXPECT_TRUE(panel->group()->gameObject()->activeInHierarchy());
  auto buttons = panel->_language->gameObject()->GetComponentsInChildren<UiButton>();
  ASSERT_EQ(buttons.size(), 3u);
  // The last of the three buttons, for "fr". The check covers the request's address and the
  // closing of the panel, not the language sent.
  buttons[2]->uiButton->onClick.Invoke();
  EXPECT_EQ(sent, std::vector<std::string>{"rest/commander/selectLanguage"});
  EXPECT_FALSE(panel->open());
}

}  // namespace
