/*
 * Stores an atlas's sprites in a map by name, so GetSprites returns them in name order.
 */
#include "platform/render/Sprite.h"

namespace platform {

void SpriteAtlas::Add(std::shared_ptr<const Sprite> sprite) {
  if (!sprite) return;
  // The key is a copy of the name at this moment; renaming the sprite later does not move its
  // entry.
  sprites_.insert_or_assign(sprite->name(), std::move(sprite));
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<const Sprite>> SpriteAtlas::GetSprites() const {
  std::vector<std::shared_ptr<const Sprite>> out;
  out.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) out.push_back(sprite);
  return out;
}

}  // namespace platform
