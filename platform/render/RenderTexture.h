#pragma once
// A texture a camera draws into instead of the screen: its size and the name draw commands use for it
// ("target:<n>"). A UI image shows it through a sprite over the whole texture. The SDL painter keeps one
// target texture per name, drawn each frame before the screen's cameras; the headless twin only lists the
// passes. Main thread only.

#include <memory>
#include <string>

namespace platform {

class Sprite;

class RenderTexture {
 public:
  // Sizes are clamped to 1..kMaxSize, as a device refuses larger targets.
  static constexpr int kMaxSize = 4096;

  RenderTexture(int width, int height);
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& path() const { return path_; }

  // A sprite over the whole texture, for a UI image or a sprite renderer to show what the camera sees.
  std::shared_ptr<const Sprite> CreateSprite(std::string name) const;

 private:
  int width_;
  int height_;
  std::string path_;
};

}  // namespace platform
