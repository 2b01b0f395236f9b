// An escaped text in a rich-text label shows as typed: markup inside it is drawn, never applied, also when
// the escaped text is cut at any character, and the marks the escape adds take no room.

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"
#include "platform/render/TextLayout.h"

namespace {

platform::TextLayout Lay(const std::string& text) {
  platform::TextSettings settings;
  settings.rect = platform::Rect(0, 0, 4000, 400);
  settings.wrap = false;
  return platform::TextLayout::Build(text, settings);
}

bool AnyColoured(const platform::TextLayout& layout) {
  for (const auto& run : layout.runs)
    if (run.hasColor || run.size != 14) return true;
  return false;
}

TEST(RichTextEscape, MarkupInAnEscapedTextIsShownAsTypedAtEveryCut) {
  const std::string typed = "<color=#FF0000FF>red</color> <size=40>big</size> a<b";
  ASSERT_TRUE(AnyColoured(Lay(typed)));
  const std::string escaped = platform::RichText::Escape(typed);
  EXPECT_EQ(Lay(escaped).visibleText, typed);
  EXPECT_FALSE(AnyColoured(Lay(escaped)));
  for (std::size_t cut = 0; cut <= escaped.size(); ++cut) {
    const platform::TextLayout layout = Lay(escaped.substr(0, cut));
    EXPECT_FALSE(AnyColoured(layout)) << cut;
  }
}

TEST(RichTextEscape, AnEscapedTextInsideOwnMarkupKeepsTheOuterTagAndTakesTheWidthOfTheTypedText) {
  const std::string typed = "<b>Eve</color>";
  const platform::TextLayout inside = Lay("<color=#208020FF>" + platform::RichText::Escape(typed) + "</color>");
  EXPECT_EQ(inside.visibleText, typed);
  ASSERT_FALSE(inside.runs.empty());
  for (const auto& run : inside.runs) EXPECT_TRUE(run.hasColor) << run.text;

  platform::TextSettings plain;
  plain.rect = platform::Rect(0, 0, 4000, 400);
  plain.wrap = false;
  plain.richText = false;
  EXPECT_FLOAT_EQ(Lay(platform::RichText::Escape(typed)).preferredWidth,
                  platform::TextLayout::Build(typed, plain).preferredWidth);
  EXPECT_EQ(platform::RichText::Escape("plain text"), "plain text");
}

}  // namespace
