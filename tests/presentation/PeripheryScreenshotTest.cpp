// What the periphery draws, offscreen at 720x1280 on the fake clock: the settings panel on a fresh install
// (an in-memory settings store) shows the sound slider full and the music one half full, and a slider move
// plays the audio table's click; a Left sliding panel 400 wide lies 400 px left after 40 frames; a lossless
// quality filter draws its object at Good and not at LegacyMobile.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/SettingsPanel.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Singleton_Audio.h"
#include "presentation/audio/UI_Panel_Settings.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "platform/backend/Backend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rect.h"
#include "platform/render/Canvas.h"
#include "platform/render/QualitySettings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "presentation/quality/QualityComponents.h"
#include "presentation/quality/QualityDetection.h"
#include "presentation/quality/QualityLevel.h"
#include "presentation/ui/UIRepositioner.h"
#include "tests/data/AssetHub.h"
#include "tests/foundation/AudioFixture.h"
#include "tests/presentation/OffscreenPictures.h"

namespace ui = platform::ui;
using platform::GameObject;
using testing_support::Picture;

namespace {

const platform::Color kPanelColour{0.2f, 0.6f, 0.3f, 1.0f};
const platform::Color kFill(0.85f, 0.65f, 0.25f, 1.0f);  // the settings sliders' fill

class PeripheryScreenshotTest : public audio_test::SoundWorld {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    QualityLevel::ResetForTesting();
    QualityDetection::ResetForTesting();
    platform::PlayerPrefs::DeleteAll();
    previousPlatform = platform::Application::platform();
    platform::Application::SetPlatform(platform::RuntimePlatform::LinuxEditor);
    std::string error;
    backend = pictures.Open(error);
    ASSERT_NE(backend, nullptr) << error;
    platform::detail::BuildScope scene;
    canvas = ui::CreateCanvas("Scene Canvas", {720.0f, 1280.0f});
  }
  void TearDown() override {
    pictures.Close();
    platform::Application::SetPlatform(previousPlatform);
    QualityLevel::ResetForTesting();
    QualityDetection::ResetForTesting();
    The::ResetForTesting();
  }

  Picture Shoot(const std::string& name) { return pictures.Shoot(pump, name); }
  platform::Rect DrawnArea(std::string_view source) const { return pictures.DrawnArea(source); }

  gui_test::OffscreenPictures pictures;
  platform::Backend* backend = nullptr;
  platform::Canvas* canvas = nullptr;
  platform::RuntimePlatform previousPlatform = platform::RuntimePlatform::LinuxEditor;
};

TEST_F(PeripheryScreenshotTest, AFreshInstallShowsSoundFullAndMusicHalfAndAMovePlaysTheClick) {
  // The shipped asset database, for its click sound.
  AssetTables::Clear();
  std::shared_ptr<SO_Database> database = AssetTables::Load<SO_Database>("Tables/Database");
  ASSERT_NE(database, nullptr);
  ASSERT_NE(database->Audio(), nullptr);
  const std::shared_ptr<SO_Audio> click = database->Audio()->buttonClick();
  ASSERT_NE(click, nullptr);
  asset_test::AssetHub hub(database);

  RegisterSettingsPanelTemplates();
  auto languages = std::make_shared<std::vector<std::optional<std::string>>>(
      std::vector<std::optional<std::string>>{"en", "de"});
  The::localization().Init("en", nullptr, languages);
  UI_Panel_Settings* panel = nullptr;
  {
    platform::detail::BuildScope scope;
    panel = BuildSettingsPanel(canvas->transform(), {0.5f, 0.5f}, {0.0f, 560.0f});
  }
  pump.Step();
  EXPECT_EQ(DrawnArea("SoundSlider Background").width, 0.0f) << "placed closed";

  GameObject* button = nullptr;
  for (const auto& child : canvas->gameObject()->childObjects())
    if (child->name() == "SettingsButton") button = child.get();
  ASSERT_NE(button, nullptr);
  button->GetComponent<platform::Button>()->onClick.Invoke();
  pump.Step();
  Picture shown = Shoot("settings.png");

  // Each fill runs inside its frame (4 px in on every side) from the left edge to the value's place.
  const platform::Rect soundFrame = DrawnArea("SoundSlider Background");
  const platform::Rect soundFill = DrawnArea("SoundSlider Fill");
  const platform::Rect musicFrame = DrawnArea("MusicSlider Background");
  const platform::Rect musicFill = DrawnArea("MusicSlider Fill");
  ASSERT_GT(soundFrame.width, 100.0f);
  ASSERT_GT(musicFrame.width, 100.0f);
  EXPECT_NEAR(soundFill.xMin(), soundFrame.xMin() + 4.0f, 0.5f);
  EXPECT_NEAR(soundFill.xMax(), soundFrame.xMax() - 4.0f, 0.5f) << "the sound slider stands at its end";
  EXPECT_NEAR(musicFill.xMin(), musicFrame.xMin() + 4.0f, 0.5f);
  EXPECT_NEAR(musicFill.xMax(), musicFrame.center().x, 0.5f) << "the music slider stands mid-way";

  // The picture agrees: the fill colour just inside the sound frame's right end, and on the music frame's
  // left half only.
  auto fillAt = [&shown](float x, const platform::Rect& frame) {
    const int y = static_cast<int>(frame.center().y);
    return Picture::Near(shown.At(static_cast<int>(x), y), kFill, 0.05f) ||
           Picture::Near(shown.At(static_cast<int>(x), shown.height() - 1 - y), kFill, 0.05f);
  };
  EXPECT_TRUE(fillAt(soundFrame.xMax() - 8.0f, soundFrame));
  EXPECT_TRUE(fillAt(musicFrame.xMin() + musicFrame.width * 0.25f, musicFrame));
  EXPECT_FALSE(fillAt(musicFrame.xMin() + musicFrame.width * 0.75f, musicFrame));
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("SETTINGS_SOUND_VOLUME"));

  // A move is followed by the audio table's click.
  EXPECT_EQ(Audio::GetPlayingCount(click.get()), 0);
  panel->_sliderMusic->SetValue(panel->_sliderMusic->maxValue() / 4);
  EXPECT_EQ(Audio::GetPlayingCount(click.get()), 1);
}

TEST_F(PeripheryScreenshotTest, ALeftPanelLiesItsWidthLeftAfterFortyFrames) {
  platform::Image* group = nullptr;
  UIRepositioner* panel = nullptr;
  {
    platform::detail::BuildScope scope;
    group = ui::CreateImage("SlideGroup", canvas->transform(), {400.0f, 300.0f}, kPanelColour);
    panel = GameObject::Create("SlidePanel")->AddComponent<UIRepositioner>();
    panel->_group = group->rectTransform();
    panel->_direction = UIRepositioner::Direction::Left;
    panel->_isOpen = true;
  }
  Picture open = Shoot("open.png");
  const platform::Rect opened = DrawnArea("SlideGroup");
  EXPECT_NEAR(opened.xMin(), 160.0f, 0.5f);  // centred on the 720 wide screen
  EXPECT_NEAR(opened.width, 400.0f, 0.5f);

  panel->Close();
  pump.Step(39);  // Close makes the first of the 40 moves
  Picture closed = Shoot("closed.png");
  const platform::Rect slid = DrawnArea("SlideGroup");
  EXPECT_NEAR(slid.xMin(), opened.xMin() - 400.0f, 0.5f);
  EXPECT_NEAR(slid.width, 400.0f, 0.5f);

  // In the picture: the strip between 160 and 560 is empty now, the part left of it shows the panel.
  EXPECT_TRUE(Picture::Near(open.At(500, 640), kPanelColour));
  EXPECT_FALSE(Picture::Near(closed.At(300, 640), kPanelColour));
  EXPECT_FALSE(Picture::Near(closed.At(500, 640), kPanelColour));
  EXPECT_TRUE(Picture::Near(closed.At(100, 640), kPanelColour));
}

TEST_F(PeripheryScreenshotTest, ALosslessFilteredObjectDrawsAtGoodAndNotAtLegacyMobile) {
  platform::QualitySettings::SetQualityLevel(static_cast<int>(Quality::Good));
  GameObject* object = nullptr;
  {
    platform::detail::BuildScope scope;
    platform::Image* image = ui::CreateImage("Filtered", canvas->transform(), {200.0f, 200.0f}, kPanelColour);
    image->gameObject()->AddComponent<QualityFilterLossless>()->MinQuality = Quality::Simple;
    object = image->gameObject();
  }
  Picture good = Shoot("good.png");
  EXPECT_NEAR(DrawnArea("Filtered").width, 200.0f, 0.5f);
  EXPECT_TRUE(Picture::Near(good.At(360, 640), kPanelColour));

  QualityDetection::SetQuality(static_cast<int>(Quality::LegacyMobile), false, false);
  Picture legacy = Shoot("legacy.png");
  EXPECT_EQ(DrawnArea("Filtered").width, 0.0f);
  EXPECT_FALSE(Picture::Near(legacy.At(360, 640), kPanelColour));
  EXPECT_FALSE(object->activeSelf());

  // Back at Good it draws again: hidden, not destroyed.
  QualityDetection::SetQuality(static_cast<int>(Quality::Good), false, false);
  Shoot("good-again.png");
  EXPECT_NEAR(DrawnArea("Filtered").width, 200.0f, 0.5f);
}

}  // namespace
