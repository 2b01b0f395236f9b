/*
 * Builds a settings panel from code: two volume sliders with their audio mixers, a row for
 * language buttons and a close button, all inside one group image. The widgets are handed to a
 * UI_Panel_Settings component through its fields, and a separate button opens the panel through a
 * group toggle. The language button's template has to be registered under the name that the panel
 * builder asks for.
 */
#include "content/SettingsPanel.h"

#include "content/Layout.h"
#include "foundation/audio/AudioMixers.h"
#include "presentation/audio/UI_Panel_Settings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "presentation/buttons/ButtonListener.h"

namespace ui = platform::ui;
using content_layout::Label;
using content_layout::Place;
using platform::Color;

namespace {

const Color kPanel(0.12f, 0.14f, 0.18f, 0.97f);
const Color kText(0.93f, 0.86f, 0.66f, 1.0f);
const Color kButton(0.32f, 0.36f, 0.44f, 1.0f);
const Color kFrame(0.25f, 0.27f, 0.31f, 1.0f);
const Color kFill(0.85f, 0.65f, 0.25f, 1.0f);

// y is the slider's own centre and the caption sits 40 above it: for y = 100 the caption is at 140
// with its lower edge at 120, just clear of the slider's upper edge at 118.
platform::Slider* VolumeSlider(const char* name, const char* title, platform::Transform* parent, float y) {
  Label(std::string(name) + " Label", parent, {420.0f, 40.0f}, title, 28, kText, {0.0f, y + 40.0f});
  platform::Slider* slider = ui::CreateSlider(name, parent, {420.0f, 36.0f}, kFrame, kFill);
  Place(slider, {0.0f, y});
  return slider;
}

}  // namespace

void RegisterSettingsPanelTemplates() {
  platform::Template::Register("SettingsLanguageButton", [] {
    platform::Button* button = ui::CreateButton("LanguageButton", nullptr, {130.0f, 56.0f}, "", kButton);
    button->gameObject()->AddComponent<UiButton>();
    return button->gameObject();
  });
}

UI_Panel_Settings* BuildSettingsPanel(platform::Transform* parent, platform::Vector2 corner, platform::Vector2 offset) {
  platform::Button* open = ui::CreateButton("SettingsButton", parent, {140.0f, 56.0f}, "Settings", kButton);
  content_layout::Anchor(open, corner, offset);

  // The component lives on an object of its own beside the group, so switching the group off does
  // not switch off the component that controls it.
  auto* panel = platform::GameObject::Create("UI_Panel_Settings")->AddComponent<UI_Panel_Settings>();
  panel->transform()->SetParent(parent, false);
  platform::Image* group = ui::CreateImage("SettingsGroup", parent, {520.0f, 520.0f}, kPanel);
  Place(group, {0.0f, -10.0f});
  platform::Transform* inside = group->transform();
  Label("SettingsTitle", inside, {460.0f, 56.0f}, "Settings", 40, kText, {0.0f, 210.0f});
  panel->_sliderSound = VolumeSlider("SoundSlider", "Sound", inside, 100.0f);
  panel->_sliderMusic = VolumeSlider("MusicSlider", "Music", inside, -10.0f);
  panel->_audioMixerSound = Engine::AudioMixers::Load("Sounds");
  panel->_audioMixerMusic = Engine::AudioMixers::Load("Music");

  platform::RectTransform* languages = ui::CreateRect("Languages", inside, {460.0f, 60.0f});
  Place(languages, {0.0f, -110.0f});
  auto* row = languages->gameObject()->AddComponent<platform::HorizontalLayoutGroup>();
  row->spacing = 10.0f;
  panel->_language = languages;
  panel->_templateLanguageButton = platform::Template("SettingsLanguageButton");

  platform::Button* exit = ui::CreateButton("SettingsClose", inside, {200.0f, 56.0f}, "Close", kButton);
  Place(exit, {0.0f, -205.0f});
  panel->_buttonExit = exit;
  panel->_group = static_cast<platform::RectTransform*>(inside);
  // Placed closed: the button opens it.
  panel->_open = false;
  // Has to agree with _open above, or the panel's flag and the screen would differ from the start.
  group->gameObject()->SetActive(false);

  auto* toggle = open->gameObject()->AddComponent<Button_GroupToggle>();
  toggle->_target = panel;
  // The action is On, not a flip, so closing is left to the panel's _buttonExit.
  toggle->_action = Button_GroupToggle::ActionType::On;
  return panel;
}
