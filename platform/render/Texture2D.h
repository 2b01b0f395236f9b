#pragma once
// A texture as the game sees it: its size and the name draw commands use for it. Two kinds: an image of the
// assets folder (FromAsset; the painter loads the file itself), and a run-time texture decoded from
// downloaded bytes (LoadImage), whose pixels the painter takes from here while the texture lives.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

class Texture2D : public std::enable_shared_from_this<Texture2D> {
 public:
  // Wider or higher images are refused, as a device's graphics memory would refuse them.
  static constexpr int kMaxSize = 8192;

  Texture2D() = default;
  // A texture known by its size and path only (an asset image whose file is read when drawn).
  Texture2D(int width, int height, std::string path) : width_(width), height_(height), path_(std::move(path)) {}
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The asset path, or "runtime:<n>" for a decoded texture; empty before anything was loaded.
  const std::string& path() const { return path_; }
  // RGBA, 4 bytes a pixel, the top row first; empty for an asset image.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Decodes PNG or JPEG bytes. False, with the reason in error and the texture unchanged, for bytes that are
  // no image or an image past kMaxSize.
  bool LoadImage(const std::vector<std::uint8_t>& bytes, std::string& error);

  // The image file of the assets folder (its size read from the file); null when there is none.
  static std::shared_ptr<Texture2D> FromAsset(std::string_view path);
  // The live run-time texture of that path; null when none.
  static std::shared_ptr<const Texture2D> FindRuntime(std::string_view path);

  // A run-time RGBA32 texture of that size (clamped to 1..kMaxSize), every pixel transparent black.
  static std::shared_ptr<Texture2D> Create(int width, int height);
  // Sets one pixel, x from the left and y from the bottom; outside the texture nothing. Drawn after Apply.
  void SetPixel(int x, int y, const Color& color);
  // Makes the pixels set since the last Apply the ones drawn. Changed pixels give the texture a new
  // run-time path, so a backend that holds the old picture by path loads the new one.
  void Apply();

 private:
  void Register();

  int width_ = 0;
  int height_ = 0;
  std::string path_;
  std::vector<std::uint8_t> pixels_;
  bool changed_ = false;
};

}  // namespace platform
