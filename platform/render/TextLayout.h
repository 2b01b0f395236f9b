#pragma once
// Lays a label's text out in its rectangle: rich-text markup, words wrapped at the rectangle's width, lines
// dropped below its height (when truncating), lines and block placed by the alignment. Positions are in the
// label's local units, measured with the fonts of platform/render/Font.h at the label's size.
//
// Rich text: <color=#RRGGBB> or <color=#RRGGBBAA> ... </color> and <size=N> ... </size>, nestable. A tag that
// is malformed or unknown, or a closing tag with nothing open, is shown as typed. With rich text off every
// character is shown as typed.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Font.h"

namespace platform {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextSettings {
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;      // wrap words at the rectangle's width
  bool truncate = true;  // drop lines that do not fit the rectangle's height
  float lineSpacing = 1.0f;
  Rect rect;  // local units

  bool operator==(const TextSettings&) const = default;
};

// One stretch of text with one look, on one line.
struct TextRun {
  std::string text;
  int size = 14;
  FontStyle style = FontStyle::Normal;
  bool hasColor = false;  // from markup; otherwise the label's colour
  Color color = Color::white;
  Vector2 position;  // top-left corner of the run's line box, local units
  float width = 0.0f;
  float height = 0.0f;  // the line's height
  float ascent = 0.0f;  // baseline below the top of the line box
};

struct TextLayout {
  std::vector<TextRun> runs;
  std::string visibleText;  // the characters shown, markup removed, lines joined with '\n'
  float preferredWidth = 0.0f;   // the widest line, unwrapped
  float preferredHeight = 0.0f;  // all lines, untruncated
  int lineCount = 0;             // lines shown

  static TextLayout Build(std::string_view text, const TextSettings& settings);
};

}  // namespace platform
