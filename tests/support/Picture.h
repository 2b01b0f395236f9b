#pragma once
// A saved frame read back for pixel checks: colours at screen positions (bottom-left origin, y up, as the
// engine's screen space), and a search for ink (pixels that differ from a background) in a region.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace testing_support {

class Picture {
 public:
  // False when the file cannot be read as an image.
  bool Load(const std::filesystem::path& file);

  int width() const { return width_; }
  int height() const { return height_; }
  // The colour of the pixel at screen (x, y), y counted from the bottom.
  platform::Color At(int x, int y) const;
  // Whether the two colours agree within the tolerance on every channel (0..1 units).
  static bool Near(const platform::Color& a, const platform::Color& b, float tolerance = 0.03f);
  // Pixels in the rectangle (screen pixels, y up) that differ from the background by more than the tolerance.
  int InkIn(const platform::Rect& area, const platform::Color& background, float tolerance = 0.06f) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace testing_support
