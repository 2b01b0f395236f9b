#pragma once
// The settings panel: two sliders that drive the "volume" of the sound and music mixers in decibels (each
// fraction stored under its own key, apart from the stored volumes of SoundUtils), and one button per
// supported language, which asks the server for that language and closes the panel. It starts open.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Template.h"
#include "presentation/widgets/UI_Group.h"

namespace platform {
class AudioMixer;
class Slider;
}  // namespace platform

class UI_Panel_Settings : public UI_Panel {
 public:
  ENGINE_TYPE_NAME(UI_Panel_Settings)
  static constexpr std::string_view kSoundKey = "SETTINGS_SOUND_VOLUME";
  static constexpr std::string_view kMusicKey = "SETTINGS_MUSIC_VOLUME";
  static constexpr float kSilentDb = -144.0f;

  bool _clearPrefs = false;
  platform::Ref<platform::Slider> _sliderSound;
  platform::Ref<platform::Slider> _sliderMusic;
  std::shared_ptr<platform::AudioMixer> _audioMixerSound;
  std::shared_ptr<platform::AudioMixer> _audioMixerMusic;
  platform::Ref<platform::Transform> _language;
  platform::Template _templateLanguageButton;  // a UiButton at its root

  // 20 log10(fraction) decibels; exactly 0 gives -144.
  static float ConvertPercentageToDb(float fraction);
  static float ConvertDbToPercentage(float decibels);
  void SetMixerVolumeSound(float fraction);
  void SetMixerVolumeMusic(float fraction);
  void OnSliderChanged_Sound(float value);
  void OnSliderChanged_Music(float value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSliderChanged(platform::Slider* slider, std::string_view key, platform::AudioMixer* mixer, float value);
  int soundListener_ = 0;
  int musicListener_ = 0;
};
