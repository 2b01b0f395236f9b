/*
 * Gives each render texture a draw name numbered by a counter that only goes up, and makes sprites
 * that refer to the texture by that name.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/render/Sprite.h"

namespace platform {
namespace {

int NextId() {
  static int next = 0;
  return ++next;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : width_(std::clamp(width, 1, kMaxSize)),
      height_(std::clamp(height, 1, kMaxSize)),
      path_("target:" + std::to_string(NextId())) {}

// The sprite takes copies of the path and size, so holding it does not keep this texture alive.
std::shared_ptr<const Sprite> RenderTexture::CreateSprite(std::string name) const {
  return std::make_shared<Sprite>(std::move(name), path_,
                                  Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)));
}

}  // namespace platform
