// What a filled panel draws, offscreen at 720x1280: a list filled from a fixture answer shows one coloured
// copy of its item per element (three, then one after a refill), and a styled button draws the style
// sheet's sprite of its style and type, then its disabled sprite once the enabling field turns it off.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "presentation/gui/GuiButtonStyled.h"
#include "presentation/gui/GuiList.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/presentation/ShippedStyleSheets.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"
#include "tests/support/SourceTree.h"

using namespace gui_test;
using platform::GameObject;

namespace {

// Draws a panel offscreen and checks it in two ways: by the draw commands, which tell which object
// drew and with which sprite, and by pixels of the finished picture. The fixture opens the backend
// and registers the item template; the test builds the canvas, fills the panel from an answer
// file, runs a frame for the layout and takes a picture. It then refills the same panel and
// compares at the positions measured the first time. This tile colour is both the tint of the item
// and the value looked for in the pixels.
const platform::Color kTile{0.86f, 0.15f, 0.15f, 1.0f};

// The item of the list: a coloured square.
class TileField : public GuiField {
 public:
  ENGINE_TYPE_NAME(TileField)
  void SetValueToFieldImpl(const Engine::ITovValuePtr&) override {}
};

// The middle of what a command drew, in screen pixels.
platform::Vector2 Centre(const platform::DrawCommand& command) {
  platform::Vector2 sum{0.0f, 0.0f};
  for (const platform::DrawVertex& v : command.vertices) sum = sum + v.position;
  // Needs at least one vertex, or the division below is by zero. For a square with corners at 0
  // and 150 on both axes the mean is (75, 75).
  const float n = static_cast<float>(command.vertices.size());
  return {sum.x / n, sum.y / n};
}

// Reads a fixture file and wraps it as a value ready for a fill. A file that cannot be opened
// gives an empty text to the parser, not an error at this point.
Engine::ITovValuePtr Answer(const char* file) {
  std::ifstream in(testing_support::SourceRoot() / "tests" / "presentation" / "fixtures" / file);
  std::stringstream text;
  text << in.rdbuf();
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text.str()))->ToValue();
}

class GuiScreenshotTest : public GuiSceneTest {
 protected:
  void SetUp() override {
    GuiSceneTest::SetUp();
    std::string error;
    backend = pictures.Open(error);
    // A fatal failure in SetUp makes the framework skip the test body, so the test can use backend
    // without checking it again.
    ASSERT_NE(backend, nullptr) << error;
    platform::Template::Register("GuiShotTile", [] {
      platform::RectTransform* rect = platform::ui::CreateRect("Tile", nullptr, {150.0f, 150.0f});
      rect->gameObject()->AddComponent<platform::Image>()->color = kTile;
      rect->gameObject()->AddComponent<TileField>();
      return rect->gameObject();
    });
  }
  void TearDown() override {
    // The pictures are closed before the scene goes down, the reverse of the order in SetUp.
    pictures.Close();
    GuiSceneTest::TearDown();
  }

  // The geometry drawn by the objects of that name in the last frame.
  std::vector<const platform::DrawCommand*> Drawn(std::string_view source) const {
    // The pointers lead into the backend's current draw list, so they must be used before another
    // frame is drawn and fetched again afterwards.
    std::vector<const platform::DrawCommand*> found;
    // The kind is checked as well as the name, so commands of other kinds from the same object do
    // not count.
    for (const platform::DrawCommand& command : backend->drawList().commands)
      if (command.kind == platform::DrawCommand::Kind::Geometry && command.source == source)
        found.push_back(&command);
    return found;
  }
  testing_support::Picture Shoot(const std::string& name) { return pictures.Shoot(pump, name); }
  // The position is cut down to whole pixels and used as it is, so vertex positions and picture
  // pixels must share one scale and origin.
  static platform::Color PixelAt(const testing_support::Picture& picture, platform::Vector2 at) {
    return picture.At(static_cast<int>(at.x), static_cast<int>(at.y));
  }

  // Owns the backend that the raw pointer below only borrows; the pointer is of no use once Close
  // has run.
  OffscreenPictures pictures;
  platform::Backend* backend = nullptr;
};

TEST_F(GuiScreenshotTest, AFilledListShowsOneCopyPerElementAndAStyledButtonItsSprites) {
  // Must live as long as the reference to its sheets, which is used down to the last check.
  ShippedStyleSheets shipped;
  ASSERT_TRUE(shipped.loaded());
  const SO_UI_Stylesheets& sheets = shipped.sheets();

  platform::Canvas* canvas = platform::ui::CreateCanvas("Canvas");
  GuiPanel* panel = nullptr;
  GuiList* list = nullptr;
  {
    // The build scope ends with this block, so the tree is complete before Init looks for its
    // fields.
    platform::detail::BuildScope build;
    platform::RectTransform* popup =
        platform::ui::CreateRect("Popup", canvas->transform(), {720.0f, 1280.0f});
    panel = Add<GuiPanel>(popup->gameObject(), "POPUP_SCREEN");
    // Three tiles of 150 with two gaps of 30 take 510, which fits in the width of 600.
    platform::RectTransform* tiles = platform::ui::CreateRect("Tiles", popup, {600.0f, 150.0f});
    tiles->SetAnchoredPosition({0.0f, 300.0f});
    auto* row = tiles->gameObject()->AddComponent<platform::HorizontalLayoutGroup>();
    row->spacing = 30.0f;
    // Without forced expansion the spare width is not shared out among the tiles, so neighbours
    // stay 150 + 30 = 180 apart.
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    list = Add<GuiList>(tiles->gameObject(), "tiles");
    list->templateItemSource = platform::Template("GuiShotTile");
    platform::Button* button =
        platform::ui::CreateButton("Styled", popup, {300.0f, 120.0f}, "OK", platform::Color::white);
    button->transform()->gameObject()->GetComponent<platform::RectTransform>()->SetAnchoredPosition(
        {0.0f, -200.0f});
    // Two fields share the button's object: one picks the sprite's style and type, the other
    // switches the button on or off.
    Add<GuiButtonStyled>(button->gameObject(), "styled");
    Add<GuiButtonEnabled>(button->gameObject(), "enabled");
  }
  panel->Init(nullptr);
  panel->SetValueToField(Answer("gui_screen_first.json"));
  pump.Step();  // the layout places the copies at the end of the frame
  testing_support::Picture three = Shoot("list_three.png");

  std::vector<platform::Vector2> centres;
  for (int i = 0; i < 3; ++i) {
    // The template's object is called "Tile" but the copies are looked up as TileField0,
    // TileField1 and so on, the names they carry once they are in the list.
    auto drawn = Drawn("TileField" + std::to_string(i));
    ASSERT_EQ(drawn.size(), 1u) << i;
    centres.push_back(Centre(*drawn[0]));
    EXPECT_TRUE(testing_support::Picture::Near(PixelAt(three, centres[i]), kTile)) << i;
  }
  // The margin of 100 is well under the expected 180, so the check proves order and separation
  // without fixing the exact layout.
  EXPECT_LT(centres[0].x + 100.0f, centres[1].x);
  EXPECT_LT(centres[1].x + 100.0f, centres[2].x) << "three copies side by side";
  auto styled = Drawn("Styled");
  ASSERT_FALSE(styled.empty());
  EXPECT_EQ(styled[0]->label, sheets.GetSprite(Style::ROUND, Type::NEGATIVE, State::DEFAULT)->name());

  panel->SetValueToField(Answer("gui_screen_refill.json"));
  pump.Step();
  testing_support::Picture one = Shoot("list_one.png");
  // Uses the centres measured with three tiles, so it also proves that the remaining copy did not
  // move. The other two places must have lost the tile colour.
  EXPECT_TRUE(testing_support::Picture::Near(PixelAt(one, centres[0]), kTile));
  EXPECT_FALSE(testing_support::Picture::Near(PixelAt(one, centres[1]), kTile));
  EXPECT_FALSE(testing_support::Picture::Near(PixelAt(one, centres[2]), kTile));
  EXPECT_EQ(Drawn("TileField0").size(), 1u);
  // This shows only that the surplus copies draw nothing, not whether they were destroyed or
  // hidden.
  EXPECT_TRUE(Drawn("TileField1").empty());
  EXPECT_TRUE(Drawn("TileField2").empty());
  // Fetched again because the earlier pointers belong to a frame that has been replaced.
  styled = Drawn("Styled");
  ASSERT_FALSE(styled.empty());
  EXPECT_EQ(styled[0]->label, sheets.GetSprite(Style::ROUND, Type::NEGATIVE, State::DISABLED)->name());
}

}  // namespace
