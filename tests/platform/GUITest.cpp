// The immediate-mode GUI: drawers run once a frame at the end of the draw list, groups offset and clip what
// is drawn inside them, labels keep their alignment, the screen's top-left origin turns into the draw list's
// bottom-left one, and the calls of the last pass stay readable as data. Also the run-time texture the
// overlays paint.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"
#include "tests/platform/UiFixture.h"

namespace {

using platform::GUI;
using platform::Rect;
using platform::TextAnchor;

// The headless screen is 720 x 1280.
constexpr float kHeight = 1280.0f;

class GUITest : public ui_test::UiFixture {
 protected:
  ~GUITest() override { GUI::ResetForTesting(); }

  const platform::DrawList& Frame() {
    pump.Step();
    return backend.drawList();
  }
  // The draw list's commands that came from the GUI, in order.
  std::vector<const platform::DrawCommand*> GuiCommands() {
    std::vector<const platform::DrawCommand*> out;
    for (const auto& command : Frame().commands)
      if (command.source == "GUI") out.push_back(&command);
    return out;
  }
};

void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
  EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
  EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

TEST_F(GUITest, GroupsOffsetAndClipTheirContentAndTheScreenTurnsYUp) {
  auto texture = platform::Texture2D::Create(1, 1);
  GUI::AddDrawer([&] {
    GUI::DrawTexture(Rect(10, 20, 100, 50), texture);
    GUI::BeginGroup(Rect(100, 200, 300, 100));
    GUI::Label(Rect(5, 5, 50, 20), "inner");
    GUI::BeginGroup(Rect(250, 50, 100, 100));  // reaches past the outer group's right and bottom edges
    GUI::DrawTexture(Rect(0, 0, 80, 80), texture);
    GUI::EndGroup();
    GUI::EndGroup();
    GUI::Label(Rect(0, 0, 40, 20), "after");
    // Left open: the pass closes it when the drawer returns.
    GUI::BeginGroup(Rect(0, 0, 10, 10));
  });
  auto commands = GuiCommands();

  const auto& calls = GUI::calls();
  ASSERT_EQ(calls.size(), 9u);
  struct Case {
    GUI::Call::Kind kind;
    Rect screen;
  };
  const Case expected[] = {
      {GUI::Call::Kind::Texture, Rect(10, 20, 100, 50)},      {GUI::Call::Kind::BeginGroup, Rect(100, 200, 300, 100)},
      {GUI::Call::Kind::Label, Rect(105, 205, 50, 20)},       {GUI::Call::Kind::BeginGroup, Rect(350, 250, 100, 100)},
      {GUI::Call::Kind::Texture, Rect(350, 250, 80, 80)},     {GUI::Call::Kind::EndGroup, Rect(350, 250, 100, 100)},
      {GUI::Call::Kind::EndGroup, Rect(100, 200, 300, 100)},  {GUI::Call::Kind::Label, Rect(0, 0, 40, 20)},
      {GUI::Call::Kind::BeginGroup, Rect(0, 0, 10, 10)},
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].kind, expected[i].kind) << i;
    ExpectRect(calls[i].rect, expected[i].screen, "call");
  }
  EXPECT_EQ(calls[2].text, "inner");
  EXPECT_EQ(calls[0].texture, texture->path());

  // Four draw commands, after everything else in the list.
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands.back(), &Frame().commands.back());
  // The first texture: bottom-left origin in the list, unclipped.
  const auto& quad = *commands[0];
  EXPECT_FALSE(quad.clipped);
  EXPECT_EQ(quad.texture, texture->path());
  EXPECT_FLOAT_EQ(quad.vertices[0].position.x, 10.0f);
  EXPECT_FLOAT_EQ(quad.vertices[0].position.y, kHeight - 70.0f);
  EXPECT_FLOAT_EQ(quad.vertices[2].position.y, kHeight - 20.0f);
  // The inner label is clipped to its group, the nested texture to both groups' overlap (350..400, 250..300).
  ASSERT_TRUE(commands[1]->clipped);
  ExpectRect(commands[1]->clip, Rect(100, kHeight - 300, 300, 100), "outer clip");
  ASSERT_TRUE(commands[2]->clipped);
  ExpectRect(commands[2]->clip, Rect(350, kHeight - 300, 50, 50), "nested clip");
  // Outside the groups again: no clip.
  EXPECT_FALSE(commands[3]->clipped);

  // The next frame starts a fresh record, without the group left open.
  Frame();
  EXPECT_EQ(GUI::calls().size(), 9u);
  EXPECT_EQ(GUI::calls()[0].kind, GUI::Call::Kind::Texture);
}

TEST_F(GUITest, LabelsSitInTheirRectangleByTheStylesAlignment) {
  struct Case {
    TextAnchor alignment;
    // Where the run's left edge lies: at the left, so that its right edge meets the right, or centred.
    enum { Left, Right, Center } where;
  };
  const Case cases[] = {{TextAnchor::MiddleLeft, Case::Left},
                        {TextAnchor::MiddleRight, Case::Right},
                        {TextAnchor::MiddleCenter, Case::Center}};
  for (const Case& c : cases) {
    platform::GUIStyle style;
    style.alignment = c.alignment;
    style.fontSize = 14;
    int id = GUI::AddDrawer([&] { GUI::Label(Rect(100, 100, 300, 20), "value", style); });
    auto commands = GuiCommands();
    GUI::RemoveDrawer(id);
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_EQ(commands[0]->kind, platform::DrawCommand::Kind::Text);
    ASSERT_EQ(commands[0]->runs.size(), 1u);
    const auto& run = commands[0]->runs[0];
    EXPECT_EQ(run.text, "value");
    EXPECT_EQ(GUI::calls()[0].alignment, c.alignment);
    // Vertically in the middle of the row (y up: the row spans 1160..1180).
    EXPECT_LE(run.topLeft.y, kHeight - 100.0f + 0.5f);
    EXPECT_GE(run.topLeft.y - run.height, kHeight - 120.0f - 0.5f);
    const float left = run.topLeft.x, right = run.topLeft.x + run.width;
    switch (c.where) {
      case Case::Left: EXPECT_NEAR(left, 100.0f, 1.0f); break;
      case Case::Right: EXPECT_NEAR(right, 400.0f, 1.0f); break;
      case Case::Center: EXPECT_NEAR((left + right) / 2.0f, 250.0f, 1.0f); break;
    }
  }
}

TEST_F(GUITest, CallsOutsideAPassDrawNothingAndARemovedDrawerStops) {
  auto texture = platform::Texture2D::Create(1, 1);
  GUI::Label(Rect(0, 0, 10, 10), "outside");
  GUI::BeginGroup(Rect(0, 0, 10, 10));
  GUI::EndGroup();
  EXPECT_TRUE(GuiCommands().empty());
  EXPECT_TRUE(GUI::calls().empty());

  int id = GUI::AddDrawer([&] {
    GUI::DrawTexture(Rect(0, 0, 10, 10), nullptr);  // no texture: nothing
    GUI::EndGroup();                                 // no group open: nothing
    GUI::Label(Rect(0, 0, 10, 10), "inside");
  });
  EXPECT_NE(id, 0);
  EXPECT_EQ(GuiCommands().size(), 1u);
  EXPECT_EQ(GUI::calls().size(), 1u);
  GUI::RemoveDrawer(id);
  EXPECT_TRUE(GuiCommands().empty());
  EXPECT_TRUE(GUI::calls().empty());
}

TEST(Texture2DPixelsTest, SetPixelCountsFromTheBottomAndApplyRenamesOnlyAChangedTexture) {
  auto texture = platform::Texture2D::Create(2, 2);
  ASSERT_EQ(texture->pixels().size(), 16u);
  for (auto byte : texture->pixels()) EXPECT_EQ(byte, 0);
  const std::string first = texture->path();
  EXPECT_NE(platform::Texture2D::FindRuntime(first), nullptr);

  texture->SetPixel(0, 0, platform::Color(1.0f, 0.0f, 0.0f, 0.6f));
  texture->SetPixel(2, 0, platform::Color::white);   // outside: nothing
  texture->SetPixel(0, -1, platform::Color::white);  // outside: nothing
  // Bottom-left is the first pixel of the second stored row.
  const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 153, 0, 0, 0, 0};
  EXPECT_EQ(texture->pixels(), expected);
  EXPECT_EQ(texture->path(), first) << "drawn as before until applied";

  texture->Apply();
  const std::string second = texture->path();
  EXPECT_NE(second, first);
  EXPECT_EQ(platform::Texture2D::FindRuntime(second), texture);

  // The same colour again changes nothing: the texture keeps its name, so a backend keeps its picture.
  texture->SetPixel(0, 0, platform::Color(1.0f, 0.0f, 0.0f, 0.6f));
  texture->Apply();
  EXPECT_EQ(texture->path(), second);
}

}  // namespace
