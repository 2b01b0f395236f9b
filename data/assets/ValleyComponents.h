#pragma once
// The components on the roots of the world map's templates: a single world-map cell shown as one sprite,
// and the label of a city. The label is a stand-in without fields or behaviour, so its template can be built.

#include <memory>

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"

namespace platform {
class Sprite;
class SpriteRenderer;
}  // namespace platform

class WorldMapCellModelv2;

// One compact cell (it names its own position) drawn with the world-map atlas sprite of its tile.
class WorldMapCell : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(WorldMapCell)

  platform::Ref<platform::SpriteRenderer> _terrainTop;

  const std::shared_ptr<WorldMapCellModelv2>& model() const { return _model; }
  // Keeps the model, shows its tile's sprite (none for Default) and stands at (x, 0, y).
  void SetOrUpdateModel(const std::shared_ptr<WorldMapCellModelv2>& model);
  // The renderer shows the sprite, and is enabled only when there is one.
  void SetTile(const std::shared_ptr<const platform::Sprite>& sprite);

 private:
  std::shared_ptr<WorldMapCellModelv2> _model;
};

// The label of a city on the world map.
class ValleyCityInfo : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ValleyCityInfo)
};
