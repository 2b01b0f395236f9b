/*
 * Keeps the sound and music volumes in step between slider, stored preference and mixer. Awake
 * reads the stored fractions, sets sliders and mixers from them, and only then listens. From there
 * each slider change goes through the shared OnSliderChanged, which stores the fraction and sets
 * the mixer. Awake also builds the language buttons, and OnDestroy takes the slider listeners off
 * again.
 */
#include "presentation/audio/UI_Panel_Settings.h"

#include <cmath>

#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Singleton_Audio.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "platform/audio/AudioMixer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace {

constexpr std::string_view kMixerParameter = "volume";

// Maps a slider value to 0..1 for a range that starts at 0: 5 on a slider up to 10 gives 0.5. A
// maximum of 0 gives 0 instead of a division by zero.
float Fraction(const platform::Slider& slider, float value) {
  return slider.maxValue() != 0.0f ? value / slider.maxValue() : 0.0f;
}

}  // namespace

float UI_Panel_Settings::ConvertPercentageToDb(float fraction) {
  // The logarithm of 0 is minus infinity, so silence has a fixed level. Otherwise 1 gives 0 dB,
  // 0.5 about -6 dB and 0.1 gives -20 dB.
  if (fraction == 0.0f) return kSilentDb;
  return 20.0f * std::log10(fraction);
}

// The inverse for fractions above 0: -20 gives 0.1. The silent level comes back as a tiny positive
// number, not as exactly 0.
float UI_Panel_Settings::ConvertDbToPercentage(float decibels) {
  return std::pow(10.0f, decibels / 20.0f);
}

void UI_Panel_Settings::SetMixerVolumeSound(float fraction) {
  if (_audioMixerSound != nullptr) _audioMixerSound->SetFloat(kMixerParameter, ConvertPercentageToDb(fraction));
}

void UI_Panel_Settings::SetMixerVolumeMusic(float fraction) {
  if (_audioMixerMusic != nullptr) _audioMixerMusic->SetFloat(kMixerParameter, ConvertPercentageToDb(fraction));
}

void UI_Panel_Settings::Awake() {
  UI_Panel::Awake();
  // Comes before the reads below, so a cleared panel starts with the defaults, 1 for sound and 0.5
  // for music.
  if (_clearPrefs) {
    platform::PlayerPrefs::DeleteKey(kSoundKey);
    platform::PlayerPrefs::DeleteKey(kMusicKey);
  }
  const float sound = platform::PlayerPrefs::GetFloat(kSoundKey, 1.0f);
  const float music = platform::PlayerPrefs::GetFloat(kMusicKey, 0.5f);
  // Set before listening, so the start stores nothing.
  if (platform::Slider* slider = _sliderSound.get()) slider->SetValue(sound * slider->maxValue());
  if (platform::Slider* slider = _sliderMusic.get()) slider->SetValue(music * slider->maxValue());
  // No listener is connected yet, so the mixers have to be set directly here.
  SetMixerVolumeSound(sound);
  SetMixerVolumeMusic(music);
  if (platform::Slider* slider = _sliderSound.get())
    soundListener_ = slider->onValueChanged.AddListener([this](float v) { OnSliderChanged_Sound(v); });
  if (platform::Slider* slider = _sliderMusic.get())
    musicListener_ = slider->onValueChanged.AddListener([this](float v) { OnSliderChanged_Music(v); });

  platform::Transform* parent = _language.get();
  // The sliders are already working at this point; without a parent or template only the language
  // buttons are left out.
  if (parent == nullptr || !_templateLanguageButton) return;
  const auto& languages = The::localization().GetSupportedLanguages();
  if (languages == nullptr) return;
  for (const auto& entry : *languages) {
    auto* button = platform::Instantiate<UiButton>(_templateLanguageButton, parent);
    if (button == nullptr) continue;
    // A copy under a closed panel has not woken yet: give it its button now.
    if (!button->uiButton) button->uiButton = button->GetComponentInChildren<platform::Button>(true);
    button->SetTextKey(entry.value_or(""));
    // The click handler holds a Ref instead of a bare this, and looks the panel up again after the
    // language call before closing it.
    platform::Ref<UI_Panel_Settings> self(this);
    button->OnClick([self, entry] {
      The::localization().ChangeLanguage(entry);
      if (UI_Panel_Settings* panel = self.get()) panel->CloseGroup();
    });
  }
}

// The slider listeners capture this, so they must go before the panel does. An id of 0 means that
// none was added.
void UI_Panel_Settings::OnDestroy() {
  if (platform::Slider* slider = _sliderSound.get(); slider != nullptr && soundListener_ != 0)
    slider->onValueChanged.RemoveListener(soundListener_);
  if (platform::Slider* slider = _sliderMusic.get(); slider != nullptr && musicListener_ != 0)
    slider->onValueChanged.RemoveListener(musicListener_);
  soundListener_ = musicListener_ = 0;
  UI_Panel::OnDestroy();
}

void UI_Panel_Settings::OnSliderChanged_Sound(float value) {
  OnSliderChanged(_sliderSound.get(), kSoundKey, _audioMixerSound.get(), value);
}

void UI_Panel_Settings::OnSliderChanged_Music(float value) {
  OnSliderChanged(_sliderMusic.get(), kMusicKey, _audioMixerMusic.get(), value);
}

void UI_Panel_Settings::OnSliderChanged(platform::Slider* slider, std::string_view key, platform::AudioMixer* mixer,
                                        float value) {
  if (slider == nullptr) return;
  const float fraction = Fraction(*slider, value);
  // The fraction is stored, not the raw slider value, so a later change of the slider's maximum
  // keeps the volume.
  platform::PlayerPrefs::SetFloat(key, fraction);
  if (mixer != nullptr) mixer->SetFloat(kMixerParameter, ConvertPercentageToDb(fraction));
  platform::PlayerPrefs::Save();
  if (SO_Database* database = AppService::Database())
    if (const auto& audio = database->Audio(); audio != nullptr && audio->buttonClick() != nullptr)
      audio->buttonClick()->Play();
}
