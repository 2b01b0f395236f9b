#pragma once
// A sprite placed in the world, as data: the sprite, its tint and its sorting. The renderer draws it; game
// code sets the colour (selection pulses, attitude tints).

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace platform {

class Material;
class Sprite;

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color = Color::white;
  // Null: the default sprite material.
  std::shared_ptr<Material> material;
  bool flipX = false;
  bool flipY = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
};

}  // namespace platform
