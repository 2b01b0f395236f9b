/*
 * Turns a label's text into positioned runs in stages. The parser removes markup and cuts the text
 * into segments of one kind and one look. Build measures them, fills lines word by word, sizes the
 * lines, drops those that do not fit and places the rest. The order matters: filling needs the
 * segment widths, and aligning needs the height of the whole block. Y grows upwards, so placing
 * starts at the top edge and lowers it line by line.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

struct Look {
  int size;
  bool hasColor = false;
  Color color = Color::white;
  bool operator==(const Look& o) const {
    return size == o.size && hasColor == o.hasColor && (!hasColor || color == o.color);
  }
};

// A stretch of one kind: spaces, a word part, or a line break; one look.
struct Segment {
  enum class Kind { Word, Space, Break } kind;
  std::string text;
  Look look;
  float width = 0.0f;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// With six digits alpha stays 1: "FF8000" gives 1, 128/255 (about 0.502), 0 and 1. out is written
// only once all digits have proved valid.
bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]);
    int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

class Parser {
 public:
  explicit Parser(const TextSettings& settings) : settings_(settings) {}

  // Good for one call per parser: the segments are moved out at the end and tags left open are not
  // cleared.
  std::vector<Segment> Parse(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (settings_.richText && text[i] == '<') {
        std::size_t end = text.find('>', i + 1);
        // Another '<' before the '>' makes this one plain text, so in "a < b <size=20>" the size
        // tag is still found.
        std::size_t nextOpen = text.find('<', i + 1);
        if (end != std::string_view::npos && (nextOpen == std::string_view::npos || end < nextOpen) &&
            ApplyTag(text.substr(i + 1, end - i - 1))) {
          i = end + 1;
          continue;
        }
      }
      // A zero-width space (what RichText::Escape puts after '<') takes no room and is never drawn.
      if (text.compare(i, 3, "\xE2\x80\x8B") == 0) {
        i += 3;
        continue;
      }
      Add(text[i]);
      ++i;
    }
    return std::move(segments_);
  }

 private:
  struct Tag {
    bool isColor;
    Color color;
    int size;
  };

  // The look is the fold of the open tags, innermost last.
  Look Current() const {
    Look look{settings_.fontSize};
    for (const Tag& tag : open_) {
      if (tag.isColor) {
        look.hasColor = true;
        look.color = tag.color;
      } else {
        look.size = tag.size;
      }
    }
    return look;
  }

  // False leaves the open tags as they were, and the caller then adds the '<' and what follows as
  // ordinary text.
  bool ApplyTag(std::string_view tag) {
    if (tag.starts_with("color=#")) {
      Color color;
      if (!ParseHexColor(tag.substr(7), color)) return false;
      open_.push_back({true, color, 0});
      return true;
    }
    if (tag.starts_with("size=")) {
      std::string_view number = tag.substr(5);
      int size = 0;
      auto result = std::from_chars(number.data(), number.data() + number.size(), size);
      // The whole value must be a number from 1 to 512, so "20px", "0" and "513" are refused.
      if (result.ec != std::errc() || result.ptr != number.data() + number.size() || size < 1 || size > 512) {
        return false;
      }
      open_.push_back({false, Color::white, size});
      return true;
    }
    bool closesColor = tag == "/color";
    if (!closesColor && tag != "/size") return false;
    // Closes the innermost open tag of its kind.
    for (std::size_t k = open_.size(); k-- > 0;) {
      if (open_[k].isColor != closesColor) continue;
      // Tags need not close in nesting order: with a size tag open and a colour tag inside it,
      // "/size" removes the size and the colour stays.
      open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
      return true;
    }
    return false;
  }

  // Going byte by byte is sound for UTF-8, whose multi-byte characters contain no space or newline
  // byte. Breaks are not merged, so two newlines in a row leave an empty line between them.
  void Add(char c) {
    Segment::Kind kind = c == '\n' ? Segment::Kind::Break : c == ' ' ? Segment::Kind::Space : Segment::Kind::Word;
    Look look = Current();
    if (kind != Segment::Kind::Break && !segments_.empty() && segments_.back().kind == kind &&
        segments_.back().look == look) {
      segments_.back().text += c;
      return;
    }
    segments_.push_back({kind, kind == Segment::Kind::Break ? std::string() : std::string(1, c), look, 0.0f});
  }

  const TextSettings& settings_;
  std::vector<Tag> open_;
  std::vector<Segment> segments_;
};

struct Line {
  std::vector<Segment> segments;
  float width = 0.0f;
  float height = 0.0f;
  float ascent = 0.0f;
};

}  // namespace

TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings) {
  std::vector<Segment> segments = Parser(settings).Parse(text);
  for (Segment& s : segments) {
    if (s.kind != Segment::Kind::Break) s.width = Font::Get(settings.fontStyle, s.look.size).Width(s.text);
  }

  TextLayout layout;
  const Font& baseFont = Font::Get(settings.fontStyle, settings.fontSize);
  // There is one line from the start, so empty text still has a line's height.
  std::vector<Line> lines(1);
  // The width since the last break as if nothing wrapped, trailing spaces included.
  float hardLineWidth = 0.0f;
  float maxWidth = settings.rect.width;
  // Spaces wait here until a word joins them to its line. Those at a wrap, before a break or at
  // the end of the text never reach a line.
  std::vector<Segment> pendingSpaces;
  for (std::size_t i = 0; i < segments.size();) {
    Segment& s = segments[i];
    if (s.kind == Segment::Kind::Break) {
      layout.preferredWidth = std::max(layout.preferredWidth, hardLineWidth);
      hardLineWidth = 0.0f;
      pendingSpaces.clear();
      lines.emplace_back();
      ++i;
      continue;
    }
    if (s.kind == Segment::Kind::Space) {
      hardLineWidth += s.width;
      pendingSpaces.push_back(s);
      ++i;
      continue;
    }
    // A word: the word parts up to the next space or break, whatever their looks.
    std::size_t end = i;
    // The parts are summed before the wrap test, so a change of look inside a word gives no place
    // to wrap.
    float wordWidth = 0.0f;
    while (end < segments.size() && segments[end].kind == Segment::Kind::Word) wordWidth += segments[end++].width;
    float spaceWidth = 0.0f;
    for (const Segment& p : pendingSpaces) spaceWidth += p.width;
    hardLineWidth += wordWidth;
    Line* line = &lines.back();
    // With a width of 100, a line of 60, a space of 5 and a word of 40 make 105, so the word
    // starts a new line without the space. A line that is still empty takes the word whatever its
    // width: a word that is too long overflows and is not split.
    if (settings.wrap && !line->segments.empty() && line->width + spaceWidth + wordWidth > maxWidth + 0.01f) {
      lines.emplace_back();
      // Fetched again because emplace_back may have moved the lines in memory.
      line = &lines.back();
    } else {
      for (Segment& p : pendingSpaces) {
        line->width += p.width;
        line->segments.push_back(std::move(p));
      }
    }
    pendingSpaces.clear();
    for (; i < end; ++i) {
      line->width += segments[i].width;
      line->segments.push_back(std::move(segments[i]));
    }
  }
  layout.preferredWidth = std::max(layout.preferredWidth, hardLineWidth);

  float spacing = settings.lineSpacing > 0.0f ? settings.lineSpacing : 1.0f;
  for (Line& line : lines) {
    // The label's own font sets the minimum, so empty lines take up room and smaller text does not
    // shrink its line.
    line.height = baseFont.lineHeight();
    line.ascent = baseFont.ascent();
    for (const Segment& s : line.segments) {
      const Font& font = Font::Get(settings.fontStyle, s.look.size);
      line.height = std::max(line.height, font.lineHeight());
      line.ascent = std::max(line.ascent, font.ascent());
    }
    // Only the height is scaled; the ascent stays, so the spacing acts below the text.
    line.height *= spacing;
    layout.preferredHeight += line.height;
  }

  // Truncation keeps the lines that fit whole.
  std::size_t shown = lines.size();
  float blockHeight = layout.preferredHeight;
  if (settings.truncate) {
    float used = 0.0f;
    shown = 0;
    // In a rectangle 50 high, three lines of 20 show two, as 40 fits and 60 does not. The block is
    // then aligned as 40 high, while preferredHeight still says 60.
    while (shown < lines.size() && used + lines[shown].height <= settings.rect.height + 0.01f) {
      used += lines[shown++].height;
    }
    blockHeight = used;
  }
  layout.lineCount = static_cast<int>(shown);

  // Relies on TextAnchor listing three columns for each row: MiddleRight is 5, so column 2 and row
  // 1.
  int column = static_cast<int>(settings.alignment) % 3;
  int row = static_cast<int>(settings.alignment) / 3;
  const Rect& r = settings.rect;
  // For a middle row with y 0, height 50 and a block of 40, the top is 25 + 20 = 45, which leaves
  // 5 above and below.
  float top = row == 0 ? r.yMax() : row == 1 ? r.y + r.height * 0.5f + blockHeight * 0.5f : r.yMin() + blockHeight;
  for (std::size_t li = 0; li < shown; ++li) {
    const Line& line = lines[li];
    float x = column == 0 ? r.xMin() : column == 1 ? r.x + (r.width - line.width) * 0.5f : r.xMax() - line.width;
    // Wrapped lines are joined with a newline too, not only those the text itself broke.
    if (li > 0) layout.visibleText += '\n';
    for (const Segment& s : line.segments) {
      layout.visibleText += s.text;
      const Font& font = Font::Get(settings.fontStyle, s.look.size);
      TextRun* last = layout.runs.empty() ? nullptr : &layout.runs.back();
      // On one line y comes from the same expression and can be compared exactly, while x is a
      // running sum and needs a tolerance. Words and spaces of one look thus join into a single
      // run.
      bool sameLine = last != nullptr && last->position.y == top - (line.ascent - font.ascent()) &&
                      std::abs(last->position.x + last->width - x) < 0.001f;
      Look lastLook{last != nullptr ? last->size : 0, last != nullptr && last->hasColor,
                    last != nullptr ? last->color : Color::white};
      if (sameLine && lastLook == s.look) {
        last->text += s.text;
        last->width += s.width;
      } else {
        TextRun run;
        run.text = s.text;
        run.size = s.look.size;
        run.style = settings.fontStyle;
        run.hasColor = s.look.hasColor;
        run.color = s.look.color;
        // Puts all fonts of a line on one baseline: with a line ascent of 20 and a font ascent of
        // 12, the box starts 8 below the line's top.
        run.position = Vector2(x, top - (line.ascent - font.ascent()));
        run.width = s.width;
        run.height = font.lineHeight();
        run.ascent = font.ascent();
        layout.runs.push_back(std::move(run));
      }
      x += s.width;
    }
    top -= line.height;
  }
  // Runs of spaces alone draw nothing.
  std::erase_if(layout.runs, [](const TextRun& run) { return run.text.find_first_not_of(' ') == std::string::npos; });
  return layout;
}

}  // namespace platform
