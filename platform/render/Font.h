#pragma once
// Text metrics and glyphs from SDL2_ttf with the DejaVu Sans family, the same in every backend, so layouts
// (and the tests that read them) agree with the pictures. Fonts are opened once per style and pixel size
// and kept for the process; main thread only. When the font files are missing, metrics fall back to a
// fixed advance of 0.6 em per character so layout still works (and the missing font is logged once).

#include <string>
#include <string_view>

struct _TTF_Font;

namespace platform {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Font {
 public:
  // The font for that style and pixel size (clamped to 1..512).
  static Font& Get(FontStyle style, int pixelSize);

  // Advance width of the UTF-8 text in pixels.
  float Width(std::string_view text) const;
  // Distance between baselines, and the part of it above the baseline.
  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }
  int pixelSize() const { return size_; }
  FontStyle style() const { return style_; }
  // The SDL2_ttf font, or null when the file could not be opened.
  _TTF_Font* handle() const { return font_; }

  // The file the style is read from.
  static std::string PathFor(FontStyle style);

  Font(FontStyle style, int pixelSize);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  _TTF_Font* font_ = nullptr;
  FontStyle style_;
  int size_;
  float lineHeight_ = 0.0f;
  float ascent_ = 0.0f;
};

}  // namespace platform
