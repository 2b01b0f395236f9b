#pragma once
// A sprite placed in the world: the sprite, its tint and flips. Drawn in each camera's pass that sees its
// layer, as a quad of the sprite's size in world units (pixels / pixelsPerUnit) around its pivot.

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

namespace platform {

class Sprite;

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color = Color::white;
  bool flipX = false;
  bool flipY = false;
};

}  // namespace platform
