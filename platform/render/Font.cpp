/*
 * Opens fonts through SDL2_ttf and measures text with them. Get hands out one cached object per
 * style and clamped size; building it starts the library on first use, picks the file and records
 * the line metrics. If the library or the file fails, the handle stays null and all metrics are
 * estimated from the pixel size instead.
 */
#include "platform/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "platform/Log.h"
#include "platform/resources/Resources.h"

namespace platform {
namespace {

// The static initialiser runs TTF_Init once; a failure is logged and remembered, so later fonts do
// not try again.
bool StartTtf() {
  static const bool started = [] {
    if (TTF_Init() == 0) return true;
    Log::Error(std::string("Font: SDL2_ttf does not start: ") + TTF_GetError());
    return false;
  }();
  return started;
}

const char* FileName(FontStyle style) {
  switch (style) {
    case FontStyle::Normal:
      return "DejaVuSans.ttf";
    case FontStyle::Bold:
      return "DejaVuSans-Bold.ttf";
    case FontStyle::Italic:
      return "DejaVuSans-Oblique.ttf";
    case FontStyle::BoldAndItalic:
      return "DejaVuSans-BoldOblique.ttf";
  }
  return "DejaVuSans.ttf";
}

// Counts code points, for the fallback advance.
std::size_t CodePoints(std::string_view text) {
  // UTF-8 continuation bytes look like 10xxxxxx, so counting the other bytes counts code points:
  // "é" is C3 A9 and counts as one.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string Font::PathFor(FontStyle style) {
  // A font shipped with the assets wins over the system's copy.
  std::filesystem::path shipped = Resources::Root() / "Fonts" / FileName(style);
  // With an error_code, a lookup that fails reads as not found instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists(shipped, ec)) return shipped.string();
  return std::string("/usr/share/fonts/truetype/dejavu/") + FileName(style);
}

Font& Font::Get(FontStyle style, int pixelSize) {
  static std::map<std::pair<int, int>, std::unique_ptr<Font>> fonts;
  // Clamped before the key is made, so sizes 0 and 1 share one entry.
  int size = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(static_cast<int>(style), size);
  auto found = fonts.find(key);
  if (found == fonts.end()) found = fonts.emplace(key, std::make_unique<Font>(style, size)).first;
  return *found->second;
}

Font::Font(FontStyle style, int pixelSize) : style_(style), size_(pixelSize) {
  if (StartTtf()) {
    std::string path = PathFor(style);
    font_ = TTF_OpenFont(path.c_str(), pixelSize);
    if (font_ == nullptr) {
      static bool logged = false;
      if (!logged) Log::Error("Font: cannot open " + path + ": " + TTF_GetError());
      logged = true;
    }
  }
  if (font_ != nullptr) {
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(font_));
    ascent_ = static_cast<float>(TTF_FontAscent(font_));
  } else {
    // For size 20 this gives a line height of 23.4 and an ascent of 18.6.
    lineHeight_ = static_cast<float>(pixelSize) * 1.17f;
    ascent_ = static_cast<float>(pixelSize) * 0.93f;
  }
}

Font::~Font() {
  // Fonts live for the process; closing them after TTF_Quit would be wrong, and nothing calls TTF_Quit.
  if (font_ != nullptr && TTF_WasInit() != 0) TTF_CloseFont(font_);
}

float Font::Width(std::string_view text) const {
  if (text.empty()) return 0.0f;
  if (font_ == nullptr) return static_cast<float>(CodePoints(text)) * 0.6f * static_cast<float>(size_);
  // TTF_SizeUTF8 needs a terminating null, which a string_view does not promise.
  std::string copy(text);
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(font_, copy.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

}  // namespace platform
