/*
 * Supplies the world map with sprites from one atlas and with new copies of two templates, all
 * three loaded by ReadFields. A tile lookup turns into a lookup by name, which gives null when
 * there is no atlas.
 */
#include "data/assets/SO_Valley.h"

#include "data/assets/AssetTables.h"
#include "data/assets/ValleyComponents.h"
#include "platform/render/Sprite.h"

std::shared_ptr<const platform::Sprite> SO_Valley::GetValleySprite(WorldMapTile tile) const {
  if (tile == WorldMapTile::Default) return nullptr;
  // The enumerator's name is the atlas key: Rock0101 asks for the sprite "Rock0101", so renaming
  // an enumerator changes which sprite is drawn.
  return GetSprite(Engine::EnumToString(tile));
}

ValleyCityInfo* SO_Valley::GetValleyCityInfoInstance() const {
  return platform::Instantiate<ValleyCityInfo>(_templateCityInfo);
}

std::shared_ptr<const platform::Sprite> SO_Valley::GetSprite(std::string_view spriteName) const {
  return _spriteAtlas != nullptr ? _spriteAtlas->GetSprite(spriteName) : nullptr;
}

WorldMapCell* SO_Valley::GetValleyCellInstance() const {
  return platform::Instantiate<WorldMapCell>(_templateCell);
}

void SO_Valley::ReadFields(AssetReader& reader) {
  _templateCell = reader.Template("templateCell");
  _templateCityInfo = reader.Template("templateCityInfo");
  _spriteAtlas = reader.Atlas("spriteAtlas");
}
