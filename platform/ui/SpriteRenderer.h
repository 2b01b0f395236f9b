#pragma once
// A sprite placed in the world: the sprite, its tint and flips. Drawn in each camera's pass that sees its
// layer, as a quad of the sprite's size in world units (pixels / pixelsPerUnit) around its pivot.

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace platform {

class Sprite;

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() { AddKind(component_kind::kSpriteRenderer); }
  std::shared_ptr<const Sprite> sprite;
  Color color = Color::white;
  bool flipX = false;
  bool flipY = false;

  // The sprite's rectangle around its pivot, in world units of its pixels per unit.
  bool LocalBounds(Vector3& min, Vector3& max) const override {
    if (sprite == nullptr) return false;
    const float ppu = sprite->pixelsPerUnit() > 0.0f ? sprite->pixelsPerUnit() : 100.0f;
    const Vector2 size = sprite->size() / ppu;
    const Vector2 lo = -Vector2::Scale(sprite->pivot(), size);
    min = Vector3(lo.x, lo.y, 0.0f);
    max = Vector3(lo.x + size.x, lo.y + size.y, 0.0f);
    return true;
  }
};

// A renderer's walk reads all three lines of a sprite renderer, its sprite, colour and flips in the third.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
static_assert(detail::LineOfField(offsetof(SpriteRenderer, flipY)) == 2 &&
                  detail::LinesOfObject(sizeof(SpriteRenderer)) == 3,
              "a sprite renderer takes three lines, its sprite, colour and flips in the third");
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace platform
