#pragma once
// A small asset database for the field kinds' tests: canvas sprites, hero icons, coalition placeholders
// and the shipped colour table, set on an application hub for the test's length.

#include <memory>
#include <string>
#include <vector>

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Values.h"
#include "platform/render/Sprite.h"
#include "tests/data/AssetHub.h"

namespace gui_test {

inline std::shared_ptr<platform::SpriteAtlas> AtlasOf(const std::vector<std::string>& names) {
  auto atlas = std::make_shared<platform::SpriteAtlas>();
  for (const auto& name : names) atlas->Add(std::make_shared<platform::Sprite>(name, name + ".png", platform::Rect()));
  return atlas;
}

inline std::shared_ptr<SO_Database> FieldKindsDatabase() {
  auto database = std::make_shared<SO_Database>();
  database->_spriteAtlasCanvasSpace =
      AtlasOf({"crown", "resource-wood", "resource-gold", "requirement-met", "requirement-failed",
               "mercenaryRequirement_ogre"});
  database->_spriteAtlasHeroes = AtlasOf({"hero_unknown_small", "hero_knight"});
  database->_spriteFakeAllyIcons = {std::make_shared<platform::Sprite>("ally-1", "ally-1.png", platform::Rect())};
  database->_colors = AssetTables::Load<SO_Colors>("Tables/Colors");
  return database;
}

inline std::string SpriteName(const std::shared_ptr<const platform::Sprite>& sprite) {
  return sprite ? sprite->name() : "<none>";
}

}  // namespace gui_test
