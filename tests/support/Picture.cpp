/*
 * Decodes an image file into a tightly packed RGBA byte array, top row first, and answers
 * questions about it in bottom-up screen coordinates. The flip happens in At alone, and InkIn
 * reads through At, so both agree on the direction of y.
 */
#include "tests/support/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace testing_support {

bool Picture::Load(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) return false;
  // RGBA32 means the bytes lie in the order r, g, b, a on any endianness, which At relies on.
  // Until this conversion succeeds the members stay untouched, so a failed Load keeps the earlier
  // picture.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return false;
  width_ = rgba->w;
  height_ = rgba->h;
  rgba_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  // Copied row by row because a surface's pitch may be larger than width * 4.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(rgba_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(width_) * 4);
  }
  SDL_FreeSurface(rgba);
  return true;
}

platform::Color Picture::At(int x, int y) const {
  // With height 100, y 0 reads stored row 99 and y 99 reads row 0. Positions outside the picture
  // answer transparent black.
  int row = height_ - 1 - y;
  if (x < 0 || x >= width_ || row < 0 || row >= height_) return platform::Color(0, 0, 0, 0);
  const std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                                          static_cast<std::size_t>(x)) * 4;
  return platform::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

// Alpha takes no part in the comparison.
bool Picture::Near(const platform::Color& a, const platform::Color& b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

int Picture::InkIn(const platform::Rect& area, const platform::Color& background, float tolerance) const {
  int count = 0;
  // The area grows outward to whole pixels, then is clipped to the picture: x from 1.2 to 3.5
  // visits columns 1, 2 and 3. An area wholly outside counts 0.
  int x0 = std::max(0, static_cast<int>(std::floor(area.xMin())));
  int x1 = std::min(width_, static_cast<int>(std::ceil(area.xMax())));
  int y0 = std::max(0, static_cast<int>(std::floor(area.yMin())));
  int y1 = std::min(height_, static_cast<int>(std::ceil(area.yMax())));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!Near(At(x, y), background, tolerance)) ++count;
    }
  }
  return count;
}

}  // namespace testing_support
