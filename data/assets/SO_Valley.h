#pragma once
// The world map table: the templates of a map cell and of a city label, and the atlas of tile and flag
// sprites.

#include <memory>
#include <string_view>

#include "data/assets/SO_Base.h"
#include "data/assets/WorldMapTile.h"
#include "platform/core/Template.h"

namespace platform {
class Sprite;
class SpriteAtlas;
}  // namespace platform

class ValleyCityInfo;
class WorldMapCell;

class SO_Valley : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Valley)

  // None for Default (the atlas is not asked); otherwise the atlas sprite named like the tile.
  std::shared_ptr<const platform::Sprite> GetValleySprite(WorldMapTile tile) const;
  // The city label of a new copy of the label template (null without a template or label).
  ValleyCityInfo* GetValleyCityInfoInstance() const;
  // The atlas sprite of that name, or none.
  std::shared_ptr<const platform::Sprite> GetSprite(std::string_view spriteName) const;
  // The map cell of a new copy of the cell template.
  WorldMapCell* GetValleyCellInstance() const;

  void ReadFields(AssetReader& reader) override;

  platform::Template _templateCell;
  platform::Template _templateCityInfo;
  std::shared_ptr<platform::SpriteAtlas> _spriteAtlas;
};
