// What the fields and widgets draw, offscreen at 720x1280 on the fake clock: the message popup from a task
// shows its translated title and message, a Size bar at a quarter fills a quarter of its frame, the selected
// tab takes its colour asset, a spinning object a quarter through its turn lies turned by 90 degrees, the
// upgrade popup greys its locked build button and shows a missing cost in the missing colour, and a form's
// input kinds draw what they were filled with.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "content/Popups.h"
#include "data/assets/SO_Materials.h"
#include "platform/backend/Backend.h"
#include "platform/math/Rect.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "presentation/buttons/ButtonListener.h"
#include "presentation/gui/GuiFieldInputs.h"
#include "presentation/gui/GuiFieldSlider.h"
#include "presentation/gui/GuiPanelRequirements.h"
#include "presentation/popups/PopupTasks.h"
#include "presentation/scene/SceneBehaviours.h"
#include "presentation/ui/TweenRotation.h"
#include "presentation/widgets/UITabs.h"
#include "presentation/widgets/UI_Progress.h"
#include "tests/presentation/FieldKindsFixture.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/presentation/PopupFixture.h"
#include "tests/presentation/PopupPictures.h"
#include "tests/support/Translations.h"
#include "tests/support/SourceTree.h"

using namespace popup_test;
namespace ui = platform::ui;

namespace {

const platform::Color kBar{0.9f, 0.1f, 0.1f, 1.0f};
const platform::Color kFrame{0.1f, 0.1f, 0.6f, 1.0f};

// Reads the whole file as it stands. A file that cannot be opened gives an empty string rather
// than an error here, so the caller has to check what it builds from the text.
std::string FixtureText(const char* file) {
  std::ifstream in(testing_support::SourceRoot() / "tests" / "presentation" / "fixtures" / file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The two helpers read different results of a frame: DrawnText looks in the backend's draw list,
// CountInRow in the pixels of a saved picture. Both need a frame to have been drawn first, which
// in these tests is the work of Shoot.
class FieldsScreenshotTest : public PopupPictureTest {
 protected:
  // The text the label of that name drew in the last frame.
  std::string DrawnText(std::string_view source) const {
    // The first text command with the matching source wins, so label names should be unique within
    // a scene for the answer to be clear.
    for (const platform::DrawCommand& command : backend->drawList().commands) {
      if (command.kind == platform::DrawCommand::Kind::Text && command.source == source) return command.text;
    }
    // A marker instead of an empty string, so that a label that never reached the draw list can be
    // told from one drawn with no text.
    return "<not drawn>";
  }
  // How many pixels of the row between x0 and x1 are near the colour.
  static int CountInRow(const testing_support::Picture& picture, int y, int x0, int x1, const platform::Color& c) {
    // x1 itself is not counted, so 150 to 570 covers 420 pixels. Each match adds one because the
    // bool converts to 1.
    int count = 0;
    for (int x = x0; x < x1; ++x) count += testing_support::Picture::Near(picture.At(x, y), c, 0.05f);
    return count;
  }
};

TEST_F(FieldsScreenshotTest, TheMessagePopupShowsItsTranslatedTitleAndMessage) {
  testing_support::Translate("en", R"({"popup.welcome.title":"Welcome",
                                       "popup.welcome.text":"Welcome to {0}, my lord!"})");
  // The background that InkIn is given below; it has to match the colour the popup's panel is
  // drawn in, or plain panel would count as letters.
  const platform::Color panel(0.2f, 0.17f, 0.13f, 1.0f);
  auto task = std::dynamic_pointer_cast<TaskPopup>(Task::DeserializeJson(wire_test::JsonForm(
      R"({"_t":"TaskPopup","popupType":"POPUP_MESSAGE","popupId":"welcome","title":"popup.welcome.title",
          "text":{"key":"popup.welcome.text","values":["Alderbrook"]}})")));
  // The popup must be open before the clock moves, hence a stop here if the task does not finish
  // in its first update.
  ASSERT_EQ(task->Update(), TaskResult::Done);
  // The boxes checked below are measured on the panel at rest, so the frames and the further 0.35
  // seconds run before the shot.
  pump.Step(4);
  pump.StepSeconds(0.35);
  testing_support::Picture shown = Shoot("message.png");

  GameObject* popup = manager->GetExistingPopup("POPUP_MESSAGE")->gameObject();
  // The components are read as well as the picture: they show that translation worked even if
  // drawing did not, while DrawnText and the ink counts below show that the same words reached the
  // screen.
  std::vector<std::string> texts;
  for (platform::Text* text : popup->GetComponentsInChildren<platform::Text>(true)) texts.push_back(text->text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Welcome"), texts.end()) << testing::PrintToString(texts);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Welcome to Alderbrook, my lord!"), texts.end());

  // The panel rests centred (80..640 across, 430..850 down); the title's strip lies 165 above its middle and
  // the message's area 40 above it.
  EXPECT_EQ(DrawnText("Title"), "Welcome");
  // The key was replaced by its translation and {0} by the first entry of the task's values.
  EXPECT_EQ(DrawnText("text"), "Welcome to Alderbrook, my lord!");
  // The panel's middle is at y 640, so the title's strip is centred on 640 - 165 = 475 and spans
  // 449 to 501. The message's box is centred on 640 - 40 = 600 and spans 517 to 683.
  EXPECT_GT(shown.InkIn(platform::Rect(120.0f, 449.0f, 480.0f, 52.0f), panel), 20) << "the title's letters";
  EXPECT_GT(shown.InkIn(platform::Rect(120.0f, 517.0f, 480.0f, 166.0f), panel), 20) << "the message's letters";

  // The tutorials find the yes button by its key.
  GuiReferenceHit yes = FindGuiReference(popup, "POPUP_MESSAGE.BUTTON_YES");
  // Has to stop the test on failure, as the next line goes through the pointer.
  ASSERT_NE(yes.rect, nullptr);
  EXPECT_EQ(yes.rect->gameObject()->name(), "buttonYes");
  EXPECT_TRUE(yes.reference->IsActive());
}

TEST_F(FieldsScreenshotTest, ASizeBarAtAQuarterFillsAQuarterOfItsFrame) {
  platform::Image* frame = ui::CreateImage("frame", canvas->transform(), {400.0f, 40.0f}, kFrame);
  // The bar starts 10 wide, so the 100 pixels counted below can only come from SetPercentage.
  platform::Image* bar = ui::CreateImage("bar", frame->transform(), {10.0f, 0.0f}, kBar);
  auto* progress = frame->gameObject()->AddComponent<UI_Progress>();
  progress->_fillType = UI_Progress::FillType::Size;
  progress->_fillFrame = frame->rectTransform();
  progress->_fillBar = bar->rectTransform();
  progress->SetPercentage(0.25f);
  testing_support::Picture picture = Shoot("bar.png");
  // The frame is centred: 160..560 across, 620..660 down.
  EXPECT_NEAR(CountInRow(picture, 640, 150, 570, kBar), 100, 2);
  // A quarter of 400 is 100 pixels of bar, drawn over the frame and leaving 300 of it visible. The
  // scan starts 10 pixels before the frame and ends 10 after it, so a bar that ran over either
  // edge would be counted too.
  EXPECT_NEAR(CountInRow(picture, 640, 150, 570, kFrame), 300, 2);
  // Five pixels inside the left edge: the fill has to start from the left. A fill of the same
  // width in the middle would cover 310 to 410 and pass the counts alone.
  EXPECT_TRUE(testing_support::Picture::Near(picture.At(165, 640), kBar));
}

TEST_F(FieldsScreenshotTest, TheSelectedTabTakesItsColourAsset) {
  auto selected = platform::ScriptableObject::CreateInstance<SO_Color>();
  selected->SetValue(platform::Color(0.1f, 0.8f, 0.2f, 1.0f));
  UITabs* tabs;
  {
    // The references and the starting tab are set while the scope is open, as a template would set
    // them, so the components find them in place once they are created.
    platform::detail::BuildScope build;
    platform::RectTransform* bar = ui::CreateRect("tabs", canvas->transform(), {600.0f, 100.0f});
    platform::RectTransform* buttons = ui::CreateRect("buttons", bar, {600.0f, 100.0f});
    for (int i = 0; i < 3; ++i) {
      platform::Image* tab = ui::CreateImage("tab" + std::to_string(i), buttons, {180.0f, 80.0f}, platform::Color::white);
      // The centres lie at -200, 0 and 200 from the middle of a 720 wide canvas, which puts the
      // tabs at x 160, 360 and 560. Those are the columns sampled below.
      tab->rectTransform()->SetAnchoredPosition({-200.0f + 200.0f * i, 0.0f});
      tab->gameObject()->AddComponent<platform::Button>();
      tab->gameObject()->AddComponent<UITabsButton>();
      tab->gameObject()->AddComponent<UITabsSelectedChangeColor>()->_color = selected;
    }
    tabs = bar->gameObject()->AddComponent<UITabs>();
    tabs->_buttons = buttons;
    // Counted from zero, so the middle tab is the one selected at the start, without a call to
    // ShowTab.
    tabs->_button = 1;
  }
  testing_support::Picture picture = Shoot("tabs.png");
  EXPECT_TRUE(testing_support::Picture::Near(picture.At(360, 640), selected->value()));
  EXPECT_TRUE(testing_support::Picture::Near(picture.At(160, 640), platform::Color::white));
  // Moving the selection has to do two things: colour the tab at 560 and give the one at 360 its
  // white back.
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
    // Two seconds for a whole turn, so the quarter is reached after half a second.
    spinner->gameObject()->AddComponent<Engine::Rotation>()->duration = 2;
  }
  testing_support::Picture start = Shoot("spin0.png");
  // The bar is 300 long, so it reaches 150 to each side of the centre and a point 120 to the right
  // lies well inside it.
  EXPECT_TRUE(testing_support::Picture::Near(start.At(360 + 120, 640), kBar)) << "lying across at 180 degrees";
  // Frames up to the one before the quarter; the shot's frame completes it.
  auto* tween = spinner->GetComponent<Engine::TweenRotation>();
  // The part of the turn one frame covers: the frame's seconds divided by the duration of 2 set
  // above.
  const double perFrame = pump.delta() / 2.0;
  // Stops when one more frame would reach the quarter. With frames of 0.02 seconds, for example,
  // each adds 0.01 and the loop ends at 0.24. The 1e-4 absorbs rounding, and the limit of 200 ends
  // the loop if the tween does not advance.
  for (int i = 0; i < 200 && tween->tweenFactor() + perFrame < 0.25 - 1e-4; ++i) pump.Step();
  testing_support::Picture quarter = Shoot("spin90.png");
  EXPECT_NEAR(tween->tweenFactor(), 0.25f, 1e-3f);
  // Turned by 90 degrees, the 300 by 40 image covers an upright area 40 wide and 300 high.
  const platform::Rect area = DrawnArea("spinner");
  EXPECT_NEAR(area.width, 40.0f, 2.0f);
  EXPECT_NEAR(area.height, 300.0f, 2.0f);
  // The point above the centre is now on the bar and the one to the right is off it, the reverse
  // of a bar lying across.
  EXPECT_TRUE(testing_support::Picture::Near(quarter.At(360, 640 - 120), kBar));
  EXPECT_FALSE(testing_support::Picture::Near(quarter.At(360 + 120, 640), kBar));
}

TEST_F(FieldsScreenshotTest, TheUpgradePopupGreysItsLockedButtonAndShowsAMissingCostInTheMissingColour) {
  std::shared_ptr<SO_Database> database = gui_test::FieldKindsDatabase();
  database->_materials = platform::ScriptableObject::CreateInstance<SO_Materials>();
  database->_materials->_spritesGrayscale = std::make_shared<platform::Material>("Sprites/Grayscale");
  // Two buildings, so that finding "townhall" below means the right sprite was picked and not just
  // the only one.
  database->_spriteAtlasBuildings = gui_test::AtlasOf({"foodfarm", "townhall"});
  hub->_database = database;
  // Taken from the loaded colour table rather than written out, so the test follows the table when
  // its colour changes.
  const platform::Color missing = database->Colors()->missingRequirement()->value();
  manager->_templates = {platform::Template("PopupBuildingUpgrade")};
  // Has to come after the assignment above, because it fills the manager's dictionary from the
  // templates it holds at that moment.
  manager->WritePopupTemplatesToDictionary();
  auto task = Task::DeserializeJson(wire_test::JsonForm(FixtureText("upgrade_popup_task.json")));
  ASSERT_NE(task, nullptr);
  ASSERT_EQ(task->Update(), TaskResult::Done);
  pump.Step(4);
  pump.StepSeconds(0.35);
  testing_support::Picture shown = Shoot("upgrade.png");
  ASSERT_NE(manager->GetExistingPopup("POPUP_BUILDING_UPGRADE"), nullptr);
  GameObject* popup = manager->GetExistingPopup("POPUP_BUILDING_UPGRADE")->gameObject();

  // The picture shows the building's own sprite.
  for (platform::Image* image : popup->GetComponentsInChildren<platform::Image>(true))
    if (image->gameObject()->name() == "Picture") {
      EXPECT_EQ(gui_test::SpriteName(image->sprite), "townhall");
    }

  // The build button: locked, and drawn grey (equal channels) instead of its green.
  platform::Button* build = nullptr;
  for (platform::Button* button : popup->GetComponentsInChildren<platform::Button>(true))
    if (button->gameObject()->name() == "buttonUpgrade") build = button;
  // The loop leaves the pointer null if no button has that name, and the checks below go through
  // it.
  ASSERT_NE(build, nullptr);
  EXPECT_FALSE(build->interactable());
  const platform::Rect area = DrawnArea("buttonUpgrade");
  // Shows that the button was drawn at all and is wide enough for the sample taken 6 pixels in
  // from its corner.
  ASSERT_GT(area.width, 100.0f);
  const platform::Color corner = shown.At(static_cast<int>(area.x) + 6, static_cast<int>(area.y) + 6);
  EXPECT_NEAR(corner.r, corner.g, 0.02f) << corner.r << " " << corner.g << " " << corner.b;
  EXPECT_NEAR(corner.g, corner.b, 0.02f);
  // Black also has equal channels, so the two checks above would accept it.
  EXPECT_GT(corner.r, 0.1f) << "grey, not black";

  // Two cost rows; the missing one draws its amount in the missing colour, the affordable one does not.
  std::vector<GuiPanelResourceRequirement*> rows = popup->GetComponentsInChildren<GuiPanelResourceRequirement>(true);
  ASSERT_EQ(rows.size(), 2u);
  // Counts the pixels near the missing colour over the whole strip that the row was drawn in,
  // found by the row object's name. The tolerance of 0.08 is wider than in CountInRow.
  auto inMissingColour = [&](GuiPanelResourceRequirement* row) {
    const platform::Rect strip = DrawnArea(row->gameObject()->name());
    int count = 0;
    for (int y = static_cast<int>(strip.y); y < static_cast<int>(strip.y + strip.height); ++y)
      for (int x = static_cast<int>(strip.x); x < static_cast<int>(strip.x + strip.width); ++x)
        count += testing_support::Picture::Near(shown.At(x, y), missing, 0.08f);
    return count;
  };
  for (GuiPanelResourceRequirement* row : rows) {
    ASSERT_NE(row->requirement, nullptr);
    if (row->requirement->isMissing) {
      EXPECT_EQ(row->_textResource->text, "2,500");
      // Only the strokes of the digits carry the colour, so a handful of pixels is enough. The
      // affordable row must have none, which also shows that the row's other parts do not use this
      // colour.
      EXPECT_GT(inMissingColour(row), 10) << row->gameObject()->name();
    } else {
      EXPECT_EQ(row->_textResource->text, "100");
      EXPECT_EQ(inMissingColour(row), 0) << row->gameObject()->name();
    }
  }

  // Unlocked, the button turns green and clickable again.
  auto unlocked = std::dynamic_pointer_cast<TaskPopup>(Task::DeserializeJson(wire_test::JsonForm(
      R"({"_t":"TaskPopup","popupType":"POPUP_BUILDING_UPGRADE","popupId":"upgrade-townhall","canUpgrade":true})")));
  // The task is for the same popup type, and the checks below reuse the button and area found
  // earlier. They rely on the open popup being filled again rather than replaced by a new one.
  ASSERT_EQ(unlocked->Update(), TaskResult::Done);
  pump.Step(2);
  testing_support::Picture after = Shoot("upgrade_unlocked.png");
  EXPECT_TRUE(build->interactable());
  const platform::Color green = after.At(static_cast<int>(area.x) + 6, static_cast<int>(area.y) + 6);
  // A grey has no gap between green and red, so a gap of 0.1 cannot come from the locked look.
  EXPECT_GT(green.g - green.r, 0.1f) << green.r << " " << green.g << " " << green.b;
}

TEST_F(FieldsScreenshotTest, AFormDrawsItsInputKindsAsFilled) {
  const platform::Color mark{0.95f, 0.8f, 0.1f, 1.0f};
  const platform::Color box{0.15f, 0.15f, 0.15f, 1.0f};
  GuiPanel* form;
  platform::Toggle* toggle;
  {
    // Everything is assembled with its ids and references inside the scope; Init and the fill come
    // only after it has closed.
    platform::detail::BuildScope build;
    platform::RectTransform* root = ui::CreateRect("form", canvas->transform(), {600.0f, 400.0f});
    form = root->gameObject()->AddComponent<GuiPanel>();
    form->entityId = "POPUP_FORM";

    platform::Image* agree = ui::CreateImage("agree", root, {60.0f, 60.0f}, box);
    agree->rectTransform()->SetAnchoredPosition({0.0f, 120.0f});
    platform::Image* check = ui::CreateImage("check", agree->transform(), {40.0f, 40.0f}, mark);
    toggle = agree->gameObject()->AddComponent<platform::Toggle>();
    toggle->graphic = check;
    // Starts switched off without raising a change event, so that the toggle being on later can
    // only come from the fill.
    toggle->SetIsOnWithoutNotify(false);
    // The entity ids "agree", "speed" and "name" are the keys of the object the form is filled
    // with below; a mismatch would leave that control as it is.
    agree->gameObject()->AddComponent<GuiFieldToggle>()->entityId = "agree";

    platform::Slider* speed = ui::CreateSlider("speed", root, {400.0f, 40.0f}, kFrame, kBar);
    speed->SetMaxValue(100.0f);
    auto* slider = speed->gameObject()->AddComponent<GuiFieldSlider>();
    slider->entityId = "speed";
    slider->text = ui::CreateLabel("speed label", speed->transform(), {80.0f, 40.0f}, "", 20);

    platform::Image* nameBox = ui::CreateImage("name", root, {400.0f, 60.0f}, box);
    nameBox->rectTransform()->SetAnchoredPosition({0.0f, -120.0f});
    auto* input = nameBox->gameObject()->AddComponent<platform::InputField>();
    platform::Text* typed = ui::CreateLabel("name text", nameBox->transform(), {380.0f, 56.0f}, "", 30);
    typed->color = platform::Color::white;
    // The input draws its value through this label, which starts empty, so the name found later
    // was put there by the fill.
    input->textComponent = typed;
    nameBox->gameObject()->AddComponent<GuiFieldInput>()->entityId = "name";
  }
  // The form has to be initialised before it is given values.
  form->Init(nullptr);
  testing_support::Picture empty = Shoot("form_empty.png");
  EXPECT_EQ(DrawnArea("check").width, 0.0f) << "the toggle's mark hidden";
  // The 40 pixel mark sits in the middle of the 60 pixel box, so the box's centre is where it
  // would show if it were drawn. The mark's own area cannot be used here, as it is empty.
  const platform::Rect box0 = DrawnArea("agree");
  EXPECT_FALSE(testing_support::Picture::Near(empty.At(static_cast<int>(box0.x + box0.width / 2),
                                                       static_cast<int>(box0.y + box0.height / 2)), mark));

  // One object fills all three controls. The slider's entry carries its own range, and 25 between
  // 0 and 100 gives the quarter measured below.
  form->SetValueToField(gui_test::JsonValue(
      R"({"agree":true,"speed":{"min":0,"max":100,"current":25},"name":"Aldric"})"));
  testing_support::Picture filled = Shoot("form_filled.png");
  EXPECT_TRUE(toggle->isOn());
  const platform::Rect check = DrawnArea("check");
  // An undrawn mark has a width of 0, which would make the sample point below meaningless.
  ASSERT_GT(check.width, 0.0f) << "the toggle's mark drawn";
  EXPECT_TRUE(testing_support::Picture::Near(
      filled.At(static_cast<int>(check.x + check.width / 2), static_cast<int>(check.y + check.height / 2)), mark));
  // The slider's fill area is inset by 4 on each side of its 400: a quarter of it is 98 pixels of the bar.
  const platform::Rect slider = DrawnArea("speed Background");
  // The row to scan is taken from this area, so it must have been drawn.
  ASSERT_GT(slider.width, 0.0f);
  // The inset leaves 400 - 8 = 392 pixels, a quarter of which is 98. The scan goes 10 pixels past
  // both ends, so a fill that ran over would be noticed.
  const int row = static_cast<int>(slider.y + slider.height / 2);
  EXPECT_NEAR(CountInRow(filled, row, static_cast<int>(slider.x) - 10, static_cast<int>(slider.x + slider.width) + 10,
                         kBar), 98, 3);
  EXPECT_EQ(DrawnText("name text"), "Aldric");
  // Measured against the box's own colour, so what counts is the white text drawn on it.
  EXPECT_GT(filled.InkIn(DrawnArea("name"), box), 20) << "the typed name's letters";
}

}  // namespace

