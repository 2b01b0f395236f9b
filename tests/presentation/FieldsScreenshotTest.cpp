// What the fields and widgets draw, offscreen at 720x1280 on the fake clock: the message popup from a task
// shows its translated title and message, a Size bar at a quarter fills a quarter of its frame, the selected
// tab takes its colour asset, and a spinning object a quarter through its turn lies turned by 90 degrees.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "content/Popups.h"
#include "platform/backend/Backend.h"
#include "platform/math/Rect.h"
#include "platform/render/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "presentation/buttons/ButtonListener.h"
#include "presentation/popups/PopupTasks.h"
#include "presentation/scene/SceneBehaviours.h"
#include "presentation/ui/TweenRotation.h"
#include "presentation/widgets/UITabs.h"
#include "presentation/widgets/UI_Progress.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/presentation/PopupFixture.h"
#include "tests/support/Translations.h"

using namespace popup_test;
namespace ui = platform::ui;

namespace {

const platform::Color kBar{0.9f, 0.1f, 0.1f, 1.0f};
const platform::Color kFrame{0.1f, 0.1f, 0.6f, 1.0f};

class FieldsScreenshotTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    std::string error;
    backend = pictures.Open(error);
    ASSERT_NE(backend, nullptr) << error;
    RegisterPopupTemplates();
    manager->_templates = {platform::Template("PopupMessage")};
    platform::detail::BuildScope scene;
    canvas = ui::CreateCanvas("Scene Canvas", {720.0f, 1280.0f});
    AddPopupSceneParts(canvas->transform());
  }
  void TearDown() override {
    pictures.Close();
    PopupTest::TearDown();
  }

  // The screen rectangle of what the objects of that name drew in the last frame; empty when nothing.
  platform::Rect DrawnArea(std::string_view source) const {
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    bool any = false;
    for (const platform::DrawCommand& command : backend->drawList().commands) {
      if (command.kind != platform::DrawCommand::Kind::Geometry || command.source != source) continue;
      for (const platform::DrawVertex& v : command.vertices) {
        any = true;
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
      }
    }
    return any ? platform::Rect(minX, minY, maxX - minX, maxY - minY) : platform::Rect();
  }
  // The text the label of that name drew in the last frame.
  std::string DrawnText(std::string_view source) const {
    for (const platform::DrawCommand& command : backend->drawList().commands) {
      if (command.kind == platform::DrawCommand::Kind::Text && command.source == source) return command.text;
    }
    return "<not drawn>";
  }
  testing_support::Picture Shoot(const std::string& name) { return pictures.Shoot(pump, name); }
  // How many pixels of the row between x0 and x1 are near the colour.
  static int CountInRow(const testing_support::Picture& picture, int y, int x0, int x1, const platform::Color& c) {
    int count = 0;
    for (int x = x0; x < x1; ++x) count += testing_support::Picture::Near(picture.At(x, y), c, 0.05f);
    return count;
  }

  gui_test::OffscreenPictures pictures;
  platform::Backend* backend = nullptr;
  platform::Canvas* canvas = nullptr;
};

TEST_F(FieldsScreenshotTest, TheMessagePopupShowsItsTranslatedTitleAndMessage) {
  testing_support::Translate("en", R"({"popup.welcome.title":"Welcome",
                                       "popup.welcome.text":"Welcome to {0}, my lord!"})");
  const platform::Color panel(0.2f, 0.17f, 0.13f, 1.0f);
  auto task = std::dynamic_pointer_cast<TaskPopup>(Task::DeserializeJson(wire_test::JsonForm(
      R"({"_t":"TaskPopup","popupType":"POPUP_MESSAGE","popupId":"welcome","title":"popup.welcome.title",
          "text":{"key":"popup.welcome.text","values":["Alderbrook"]}})")));
  ASSERT_EQ(task->Update(), TaskResult::Done);
  pump.Step(4);
  pump.StepSeconds(0.35);
  testing_support::Picture shown = Shoot("message.png");

  GameObject* popup = manager->GetExistingPopup("POPUP_MESSAGE")->gameObject();
  std::vector<std::string> texts;
  for (platform::Text* text : popup->GetComponentsInChildren<platform::Text>(true)) texts.push_back(text->text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Welcome"), texts.end()) << testing::PrintToString(texts);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Welcome to Alderbrook, my lord!"), texts.end());

  // The panel rests centred (80..640 across, 430..850 down); the title's strip lies 165 above its middle and
  // the message's area 40 above it.
  EXPECT_EQ(DrawnText("Title"), "Welcome");
  EXPECT_EQ(DrawnText("text"), "Welcome to Alderbrook, my lord!");
  EXPECT_GT(shown.InkIn(platform::Rect(120.0f, 449.0f, 480.0f, 52.0f), panel), 20) << "the title's letters";
  EXPECT_GT(shown.InkIn(platform::Rect(120.0f, 517.0f, 480.0f, 166.0f), panel), 20) << "the message's letters";

  // The tutorials find the yes button by its key.
  GuiReferenceHit yes = FindGuiReference(popup, "POPUP_MESSAGE.BUTTON_YES");
  ASSERT_NE(yes.rect, nullptr);
  EXPECT_EQ(yes.rect->gameObject()->name(), "buttonYes");
  EXPECT_TRUE(yes.reference->IsActive());
}

TEST_F(FieldsScreenshotTest, ASizeBarAtAQuarterFillsAQuarterOfItsFrame) {
  platform::Image* frame = ui::CreateImage("frame", canvas->transform(), {400.0f, 40.0f}, kFrame);
  platform::Image* bar = ui::CreateImage("bar", frame->transform(), {10.0f, 0.0f}, kBar);
  auto* progress = frame->gameObject()->AddComponent<UI_Progress>();
  progress->_fillType = UI_Progress::FillType::Size;
  progress->_fillFrame = frame->rectTransform();
  progress->_fillBar = bar->rectTransform();
  progress->SetPercentage(0.25f);
  testing_support::Picture picture = Shoot("bar.png");
  // The frame is centred: 160..560 across, 620..660 down.
  EXPECT_NEAR(CountInRow(picture, 640, 150, 570, kBar), 100, 2);
  EXPECT_NEAR(CountInRow(picture, 640, 150, 570, kFrame), 300, 2);
  EXPECT_TRUE(testing_support::Picture::Near(picture.At(165, 640), kBar));
}

TEST_F(FieldsScreenshotTest, TheSelectedTabTakesItsColourAsset) {
  auto selected = platform::ScriptableObject::CreateInstance<SO_Color>();
  selected->SetValue(platform::Color(0.1f, 0.8f, 0.2f, 1.0f));
  UITabs* tabs;
  {
    platform::detail::BuildScope build;
    platform::RectTransform* bar = ui::CreateRect("tabs", canvas->transform(), {600.0f, 100.0f});
    platform::RectTransform* buttons = ui::CreateRect("buttons", bar, {600.0f, 100.0f});
    for (int i = 0; i < 3; ++i) {
      platform::Image* tab = ui::CreateImage("tab" + std::to_string(i), buttons, {180.0f, 80.0f}, platform::Color::white);
      tab->rectTransform()->SetAnchoredPosition({-200.0f + 200.0f * i, 0.0f});
      tab->gameObject()->AddComponent<platform::Button>();
      tab->gameObject()->AddComponent<UITabsButton>();
      tab->gameObject()->AddComponent<UITabsSelectedChangeColor>()->_color = selected;
    }
    tabs = bar->gameObject()->AddComponent<UITabs>();
    tabs->_buttons = buttons;
    tabs->_button = 1;
  }
  testing_support::Picture picture = Shoot("tabs.png");
  EXPECT_TRUE(testing_support::Picture::Near(picture.At(360, 640), selected->value()));
  EXPECT_TRUE(testing_support::Picture::Near(picture.At(160, 640), platform::Color::white));
  tabs->ShowTab(2);
  testing_support::Picture after = Shoot("tabs2.png");
  EXPECT_TRUE(testing_support::Picture::Near(after.At(560, 640), selected->value()));
  EXPECT_TRUE(testing_support::Picture::Near(after.At(360, 640), platform::Color::white));
}

TEST_F(FieldsScreenshotTest, ASpinningObjectAQuarterThroughItsTurnLiesTurnedBy90Degrees) {
  platform::Image* spinner;
  {
    platform::detail::BuildScope build;
    spinner = ui::CreateImage("spinner", canvas->transform(), {300.0f, 40.0f}, kBar);
    spinner->gameObject()->AddComponent<Engine::Rotation>()->duration = 2;
  }
  testing_support::Picture start = Shoot("spin0.png");
  EXPECT_TRUE(testing_support::Picture::Near(start.At(360 + 120, 640), kBar)) << "lying across at 180 degrees";
  // Frames up to the one before the quarter; the shot's frame completes it.
  auto* tween = spinner->GetComponent<Engine::TweenRotation>();
  const double perFrame = pump.delta() / 2.0;
  for (int i = 0; i < 200 && tween->tweenFactor() + perFrame < 0.25 - 1e-4; ++i) pump.Step();
  testing_support::Picture quarter = Shoot("spin90.png");
  EXPECT_NEAR(tween->tweenFactor(), 0.25f, 1e-3f);
  const platform::Rect area = DrawnArea("spinner");
  EXPECT_NEAR(area.width, 40.0f, 2.0f);
  EXPECT_NEAR(area.height, 300.0f, 2.0f);
  EXPECT_TRUE(testing_support::Picture::Near(quarter.At(360, 640 - 120), kBar));
  EXPECT_FALSE(testing_support::Picture::Near(quarter.At(360 + 120, 640), kBar));
}

}  // namespace
