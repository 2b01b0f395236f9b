#pragma once
// Sprites and sprite atlases as data: what to draw and where its pivot lies; the renderer loads the image
// from the texture path when it draws. An atlas answers a sprite it lacks with none, so callers' fallback
// chains work. A sprite's content carries a version (platform/core/Version.h): a copy takes a new one, a
// change of name or borders another, so a reader that kept what it drew compares one number.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Version.h"
#include "platform/math/Rect.h"
#include "platform/math/SameBits.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

namespace platform {

class Sprite {
 public:
  Sprite() = default;
  Sprite(std::string name, std::string texturePath, Rect rect, Vector2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100.0f)
      : name_(std::move(name)),
        texturePath_(std::move(texturePath)),
        rect_(rect),
        pivot_(pivot),
        pixelsPerUnit_(pixelsPerUnit) {}
  Sprite(const Sprite& other) { *this = other; }
  Sprite& operator=(const Sprite& other) {
    name_ = other.name_;
    texturePath_ = other.texturePath_;
    rect_ = other.rect_;
    pivot_ = other.pivot_;
    pixelsPerUnit_ = other.pixelsPerUnit_;
    border_ = other.border_;
    version_ = NextVersion();
    return *this;
  }

  const std::string& name() const { return name_; }
  void SetName(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    version_ = NextVersion();
  }
  const std::string& texturePath() const { return texturePath_; }
  // The sprite's pixels within its texture (bottom-left origin).
  const Rect& rect() const { return rect_; }
  // The size in pixels.
  Vector2 size() const { return rect_.size(); }
  // The pivot as a fraction of the size: (0.5, 0.5) is the centre, (0, 0) the bottom-left corner.
  const Vector2& pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The nine-slice borders in pixels: x left, y bottom, z right, w top (all 0: not sliced).
  const Vector4& border() const { return border_; }
  void SetBorder(const Vector4& border) {
    if (SameBits(border, border_)) return;
    border_ = border;
    version_ = NextVersion();
  }
  // Changes whenever the content does; equal versions mean equal content.
  std::uint64_t version() const { return version_; }

 private:
  std::string name_;
  std::string texturePath_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
  Vector4 border_;
  std::uint64_t version_ = NextVersion();
};

class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // Adds or replaces the sprite under its name.
  void Add(std::shared_ptr<const Sprite> sprite);
  // The sprite of that name, or none.
  std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  std::vector<std::shared_ptr<const Sprite>> GetSprites() const;

 private:
  std::string name_;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

}  // namespace platform
