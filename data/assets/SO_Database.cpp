/*
 * Turns game keys into sprites and template copies, and fills the table's fields from an asset
 * reader. ReadFields has to come before Initialize, because Initialize uses the cell path and the
 * environment table read there. A typical sprite getter normalises its key with Lower or Key, adds
 * a fixed prefix or suffix and searches one atlas through Find, or through FindOr where a fallback
 * picture is named. Ground sprites take another path: they are gathered into the _tiles map at
 * set-up and looked up there by tile and border mask. The template getters here go through Copy,
 * which gives null for a template without a name.
 */
#include "data/assets/SO_Database.h"

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Environments.h"
#include "data/assets/SpriteStandIns.h"
#include "data/models/CityCellModel.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"
#include "platform/Random.h"
#include "platform/core/Application.h"
#include "platform/render/Sprite.h"

namespace {

using SpritePtr = SO_Database::SpritePtr;
using AtlasPtr = SO_Database::AtlasPtr;

// Keys are ASCII identifiers; the locale plays no part.
std::string Lower(const Wire::Text& key) {
  // An absent key becomes an empty string, so a caller that adds a prefix then searches for the
  // bare prefix, for example "icon_army_".
  std::string text = key.value_or(std::string());
  // Only the letters A to Z are shifted; digits, underscores and non-ASCII bytes pass through, so
  // "Town_2" becomes "town_2".
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The counterpart of Lower for sprite names that keep the key's own case: "Archer" stays "Archer".
// An absent key becomes empty, which FindOr then treats as a request for the plain fallback.
std::string Key(const Wire::Text& key) {
  return key.value_or(std::string());
}

// The atlas's sprite of that name; none without an atlas or such a sprite.
SpritePtr Find(const AtlasPtr& atlas, std::string_view name) {
  // The null check lets every getter run before the atlases are read, or with one left out, and
  // still give none.
  return atlas != nullptr ? atlas->GetSprite(name) : nullptr;
}

// The sprite of that name, or the rule's fallback. A fallback for a key that names something (a troop, a
// hero, a stat) is a stand-in, so a drawn gap can be found; an empty key asks for the fallback's look.
SpritePtr FindOr(const AtlasPtr& atlas, std::string_view name, std::string_view fallback, std::string_view key) {
  // The fallback is searched in the same atlas as the name, so both pictures have to be packed
  // together. Without an atlas both searches give null.
  SpritePtr sprite = Find(atlas, name);
  if (sprite != nullptr) return sprite;
  SpritePtr stand = Find(atlas, fallback);
  // The bare key is tested rather than the name, because a prefixed name such as "stat_" is not
  // empty even when the key is. A missing "stat_luck" for the key "luck" thus passes through
  // SpriteStandIns with that full name, while an empty key returns the fallback sprite itself.
  return key.empty() ? stand : SpriteStandIns::For(stand, name);
}

// An empty name marks a template that was not set; checking it here keeps Instantiate from being
// called for it, and callers test the result for null before they use it.
platform::GameObject* Copy(const platform::Template& tmpl) {
  return tmpl.name().empty() ? nullptr : platform::Object::Instantiate(tmpl);
}

}  // namespace

// ---- Set-up ----

void SO_Database::Initialize() {
  // Counted before any work, so a run counts even when no cell atlas is found.
  ++initializeCount;
  Initialize_LoadCellTextures();
  if (_environment) _environment->Initialize();
}

// Builds the map afresh on each call, so sprites from an earlier load do not linger. The empty map
// is put in place before the atlas is loaded: if loading fails, lookups find an empty map and fall
// to the warning in GetCellSprite. When two sprites share a name, the later one wins.
void SO_Database::Initialize_LoadCellTextures() {
  _tiles = std::make_unique<std::unordered_map<std::string, SpritePtr>>();
  auto atlas = AssetTables::LoadAtlas(resourcesTexturesCellsPath);
  if (atlas == nullptr) return;
  for (const auto& sprite : atlas->GetSprites()) (*_tiles)[sprite->name()] = sprite;
}

// ---- City cell ground ----

std::string SO_Database::GetTileSpriteName(CityTile lowerTile, std::int32_t borderMark) {
  // The number in the name is one less than the enum's value, so reordering CityTile would point
  // cells at different pictures. An enumerator of value 2 with mask 0 gives "1_0".
  return std::to_string(static_cast<int>(lowerTile) - 1) + "_" + std::to_string(borderMark);
}

std::string SO_Database::GetTileSpriteName(const CityCellModel& cell) {
  return GetTileSpriteName(cell.tileLow, cell.borderMask);
}

SpritePtr SO_Database::GetCellSprite(CityTile lowerTile, std::int32_t borderMark) const {
  // This pair has no ground sprite by design, so it leaves before the lookup and logs nothing. A
  // null result therefore does not by itself mean a missing sprite.
  if (lowerTile == CityTile::GRASS && borderMark == 255) return nullptr;
  const std::string name = GetTileSpriteName(lowerTile, borderMark);
  // The map is null until the cell textures have been loaded; a lookup before that takes the
  // warning path below instead of dereferencing it.
  if (_tiles) {
    if (auto it = _tiles->find(name); it != _tiles->end()) return it->second;
  }
  Engine::Logger::w(Engine::Format("missing cell sprite '{0}' type<{1}> mask<{2}>", name,
                                   Engine::EnumToString(lowerTile), borderMark));
  // May itself be null if the table supplied no such sprite, so callers still have to allow for
  // none.
  return notFound;
}

SpritePtr SO_Database::GetCellSprite(const CityCellModel& cell) const {
  return GetCellSprite(cell.tileLow, cell.borderMask);
}

// ---- Templates ----

platform::Transform* SO_Database::GetBuildingConstructionHammerRenderer() const {
  // The copy already exists in the scene when this returns; the transform is only a handle to it,
  // and a caller that drops it leaves the copy in place.
  platform::GameObject* copy = Copy(_templateBuildingConstructionHammer);
  return copy != nullptr ? copy->transform() : nullptr;
}

platform::Transform* SO_Database::GetCollectResourcesRenderer() const {
  platform::GameObject* copy = Copy(_templateCollectResources);
  return copy != nullptr ? copy->transform() : nullptr;
}

platform::GameObject* SO_Database::GetSelectionButtonInstance() const {
  return Copy(_templateSelectionButton);
}

// ---- Sprites by name ----

SpritePtr SO_Database::GetSpriteCanvasSpace(const Wire::Text& iconName) const {
  // The play-mode test applies just to getters that come through here, such as the terraform and
  // selection-button icons. Those calling Find directly, such as GetResourceIcon, also answer
  // outside play mode.
  if (!platform::Application::isPlaying() || !iconName) return nullptr;
  return Find(_spriteAtlasCanvasSpace, *iconName);
}

SpritePtr SO_Database::GetSpriteWorldMap(const Wire::Text& iconName) const {
  if (!platform::Application::isPlaying() || !iconName) return nullptr;
  return Find(_spriteAtlasWorldMap, *iconName);
}

// The id is used exactly as given, with no prefix or change of case; an absent id skips the
// search.
SpritePtr SO_Database::GetBannerImage(const Wire::Text& spriteId) const {
  return spriteId ? Find(_spriteAtlasBanners, *spriteId) : nullptr;
}

SpritePtr SO_Database::GetResourceIcon(const Wire::Text& resource) const {
  return Find(_spriteAtlasCanvasSpace, "resource-" + Lower(resource));
}

SpritePtr SO_Database::GetResourceIcon(ResourceKind resource) const {
  // Goes through the text overload so that both share one naming rule: an enumerator whose name
  // reads "Wood" would look for "resource-wood".
  return GetResourceIcon(Wire::Text(std::string(Engine::EnumToString(resource))));
}

SpritePtr SO_Database::GetArmyAggressionIcon(const Wire::Text& aggression) const {
  return Find(_spriteAtlasCanvasSpace, "icon_army_aggression_" + Lower(aggression));
}

SpritePtr SO_Database::GetArmyRangeIcon(const Wire::Text& range) const {
  return Find(_spriteAtlasCanvasSpace, "icon_army_range_" + Lower(range));
}

SpritePtr SO_Database::GetArmyIcon(const Wire::Text& key) const {
  return Find(_spriteAtlasCanvasSpace, "icon_army_" + Lower(key));
}

SpritePtr SO_Database::GetRelationsIcon(const Wire::Text& key) const {
  return Find(_spriteAtlasCanvasSpace, "icon_relation_" + Lower(key));
}

SpritePtr SO_Database::GetDiplomacyIcon(const Wire::Text& key) const {
  return Find(_spriteAtlasCanvasSpace, "icon_diplomacy_" + Lower(key));
}

SpritePtr SO_Database::GetActionIcon(const Wire::Text& iconName) const {
  return Find(_spriteAtlasCanvasSpace, "icon_action_" + Lower(iconName));
}

SpritePtr SO_Database::GetAdvanceGameAspectIcon(const Wire::Text& iconName) const {
  return Find(_spriteAtlasCanvasSpace, "advance_game_aspect_" + Lower(iconName));
}

SpritePtr SO_Database::GetAdvanceNodeIcon(const Wire::Text& iconName) const {
  return Find(_spriteAtlasCanvasSpace, "advance_node_" + Lower(iconName));
}

SpritePtr SO_Database::GetAdvanceStepIcon(const Wire::Text& iconName) const {
  // Differs from its neighbours in two ways: the separators are dots, and the key keeps its case,
  // so "Step_A" looks for "advance.step.Step_A".
  return Find(_spriteAtlasCanvasSpace, "advance.step." + Key(iconName));
}

SpritePtr SO_Database::GetAdvanceRewardIcon(const Wire::Text& iconName) const {
  return Find(_spriteAtlasCanvasSpace, "advance_reward_" + Lower(iconName));
}

SpritePtr SO_Database::GetPlayerStatusIcon(const Wire::Text& iconName) const {
  return Find(_spriteAtlasCanvasSpace, "player_status_" + Lower(iconName));
}

SpritePtr SO_Database::GetHeroStatIcon(const Wire::Text& statKey) const {
  // The key is passed twice: once inside the sprite name and once bare, so that FindOr can tell an
  // empty key from a missing sprite.
  return FindOr(_spriteAtlasCanvasSpace, "stat_" + Key(statKey), "question", Key(statKey));
}

SpritePtr SO_Database::GetArtifactIcon(const Wire::Text& artifactKey) const {
  return FindOr(_spriteAtlasCanvasSpace, "icon_item_" + Key(artifactKey), "icon_item_apple", Key(artifactKey));
}

SpritePtr SO_Database::GetSelectionButtonTerraformIcon(const Wire::Text& terraformType) const {
  return GetSpriteCanvasSpace("selection_button_icon_terraform_" + Lower(terraformType));
}

SpritePtr SO_Database::GetTroopRecipeIcon(const Wire::Text& recipe) const {
  // An exact name without a fallback, unlike the other troop icons, so an unknown recipe gives
  // none.
  return Find(_spriteAtlasUnits, Key(recipe));
}

SpritePtr SO_Database::GetTroopIcon(const Wire::Text& troopKey) const {
  return FindOr(_spriteAtlasUnits, Key(troopKey), "unknown", Key(troopKey));
}

SpritePtr SO_Database::GetTroopIconSmall(const Wire::Text& troopKey) const {
  return FindOr(_spriteAtlasUnits, Key(troopKey) + "_small", "unknown_small", Key(troopKey));
}

SpritePtr SO_Database::GetTroopIconLog(const Wire::Text& troopKey) const {
  // Uses Find rather than FindOr, since a fallback here would hide the small icon. For "archer"
  // the order is "archer_log", then "archer_small", then the fallback of the small icon.
  SpritePtr sprite = Find(_spriteAtlasUnits, Key(troopKey) + "_log");
  return sprite != nullptr ? sprite : GetTroopIconSmall(troopKey);
}

SpritePtr SO_Database::GetTroopTypeIcon(const Wire::Text& type) const {
  return FindOr(_spriteAtlasUnits, "unit_type_" + Lower(type), "unknown", Key(type));
}

SpritePtr SO_Database::GetHeroIcon(const Wire::Text& heroKey) const {
  return FindOr(_spriteAtlasHeroes, "hero_" + Key(heroKey), kFallbackHeroIcon, Key(heroKey));
}

SpritePtr SO_Database::GetHeroSkillIcon(const Wire::Text& skillKey) const {
  return FindOr(_spriteAtlasSkills, "skill_" + Lower(skillKey), "unknown", Key(skillKey));
}

SpritePtr SO_Database::GetBuildingSprite(const Wire::Text& buildingKey) const {
  return FindOr(_spriteAtlasBuildings, Lower(buildingKey), "foodfarm", Key(buildingKey));
}

SpritePtr SO_Database::GetCitySkillSprite(const Wire::Text& skillKey) const {
  // Only the key is lowered; the fallback's name is used as written, so its capitals have to match
  // the atlas.
  return FindOr(_spriteAtlasCitySkill, Lower(skillKey), "CONTROL_icon", Key(skillKey));
}

SpritePtr SO_Database::GetCityIcon(const Wire::Text& presentation) const {
  return FindOr(_spriteAtlasWorldMap, Key(presentation), "DefaultCity", Key(presentation));
}

// ---- Other lookups ----

std::string SO_Database::GetSpriteNameForCity(const Wire::Text& cityImage) {
  // Keys are compared exactly, case included: "town3" gives "DefaultCity_3", while "Town3" gives
  // "MissingCity". The result is a name to look up, not a sprite.
  static constexpr std::pair<std::string_view, std::string_view> kCities[] = {
      {"adventure1", "RoadCrossing"},
      {"adventure2", "BanditCamp"},
      {"adventure3", "HuntersHut"},
      {"adventure4", "RoyalForest"},
      {"unusedtown1", "DefaultCity"},
      {"mercenary_camp1", "GallCamp"},
      {"mercenary_camp2", "LandsknechtFort"},
      {"mercenary_camp3", "HighlandCamp"},
      {"mercenary_camp4", "GenoeseFortress"},
      {"mercenary_camp5", "SwissCastle"},
      {"town1", "DefaultCity_1"},
      {"town2", "DefaultCity_2"},
      {"town3", "DefaultCity_3"},
      {"town4", "DefaultCity_4"},
      {"town5", "DefaultCity_5"},
  };
  if (cityImage) {
    for (const auto& [key, sprite] : kCities)
      if (*cityImage == key) return std::string(sprite);
  }
  return "MissingCity";
}

SpritePtr SO_Database::GetSpriteSelectionButton(const Wire::Text& command) const {
  // The action icon comes first, so adding an "icon_action_" sprite for a command overrides its
  // entry in the table below.
  if (SpritePtr action = GetActionIcon(command)) return action;
  static constexpr std::pair<std::string_view, std::string_view> kCommands[] = {
      {"BUILDING_BUILD_NO", "no"},
      {"BUILDING_BUILD_YES", "yes"},
      {"ARTIFACT_STORAGE", "building_artifact_storage"},
      {"SELECT_ALL_ARMIES", "select_all_armies"},
      {"BUILDING_UPGRADE", "building_upgrade"},
      {"BUILDING_INFO", "building_info"},
      {"HEROES", "building_heroes"},
      {"RESOURCES", "resources"},
      {"TRAINING", "training"},
      {"MERCENARIES", "building_mercanaries"},  // the stored sprite's spelling
      {"BUILDING_SELECT", "building_select"},
  };
  // Commands outside the table use their lowered text, so "MARCH" would become "march". Table keys
  // are matched in capitals: "HEROES" gives "building_heroes", but "heroes" stays "heroes".
  std::string iconName = Lower(command);
  for (const auto& [key, name] : kCommands) {
    if (command && *command == key) {
      iconName = name;
      break;
    }
  }
  const std::string spriteName = ResolveSelectionButtonIconHelper(iconName);
  // Outside play mode this gives none for any name, so a command without an action icon then
  // reaches the warnings.
  if (SpritePtr sprite = GetSpriteCanvasSpace(spriteName)) return sprite;
  Engine::Logger::w(Engine::Format("Selection button command '{0}' resolved sprite_name '{1}' does not exist",
                                   Key(command), spriteName));
  Engine::Logger::w("ROOT! WOA! Missing icon for " + spriteName + "!");
  return SpriteStandIns::For(GetSpriteCanvasSpace(ResolveSelectionButtonIconHelper("missing")), spriteName);
}

std::string SO_Database::ResolveSelectionButtonIconHelper(std::string_view name) {
  return "selection_button_icon_" + std::string(name);
}

// Selection matters just for the owner's banner; for the other attitudes isSelected is ignored.
SpritePtr SO_Database::GetArmyAttitudeBanner(AttitudeKind att, bool isSelected) const {
  if (att == AttitudeKind::Owner) return isSelected ? _myArmyBannerSelected : _myArmyBanner;
  if (att == AttitudeKind::Ally) return _allyArmyBanner;
  return _enemyArmyBanner;
}

SpritePtr SO_Database::GetRandomFakeCoalitionIcon() const {
  // Leaves before the draw, because an empty list has no valid index.
  if (_spriteFakeAllyIcons.empty()) return nullptr;
  // The size is passed as an exclusive upper bound: with three icons the index is 0, 1 or 2.
  const int index = platform::Random::Range(0, static_cast<int>(_spriteFakeAllyIcons.size()));
  return _spriteFakeAllyIcons[static_cast<std::size_t>(index)];
}

// ---- Reading ----

void SO_Database::ReadFields(AssetReader& reader) {
  // Fields are fetched by name, without the member's leading underscore, so renaming a string here
  // breaks the link to the stored data even though the code still compiles.
  _materials = reader.Table<SO_Materials>("materials");
  _templateCityCell = reader.Template("templateCityCell");
  _templateProgress = reader.Template("templateProgress");
  _templateLevelUp = reader.Template("templateLevelUp");
  _templateBuildingConstructionHammer = reader.Template("templateBuildingConstructionHammer");
  _templateCollectResources = reader.Template("templateCollectResources");
  _templateUnitsKilled = reader.Template("templateUnitsKilled");
  _templateDemoHero = reader.Template("templateDemoHero");
  _unitTemplates = reader.UnitTemplates("unitTemplates");
  // The map is derived from _unitTemplates and built on demand, so it is dropped whenever the list
  // is replaced; otherwise armies would go on using the former templates.
  _unitTemplatesMap.reset();
  _templateArrow = reader.Template("templateArrow");
  _templateCollectResourceRenderer = reader.Template("templateCollectResourceRenderer");
  _templateSelectionButton = reader.Template("templateSelectionButton");
  _spriteAtlasCanvasSpace = reader.Atlas("spriteAtlasCanvasSpace");
  _spriteAtlasUnits = reader.Atlas("spriteAtlasUnits");
  _spriteAtlasHeroes = reader.Atlas("spriteAtlasHeroes");
  _spriteAtlasBuildings = reader.Atlas("spriteAtlasBuildings");
  _spriteAtlasSkills = reader.Atlas("spriteAtlasSkills");
  _spriteAtlasBanners = reader.Atlas("spriteAtlasBanners");
  _spriteAtlasCitySkill = reader.Atlas("spriteAtlasCitySkill");
  _spriteAtlasWorldMap = reader.Atlas("spriteAtlasWorldMap");
  _spriteFakeBanners = reader.Sprites("spriteFakeBanners");
  _spriteFakeClanIcons = reader.Sprites("spriteFakeClanIcons");
  _spriteFakeAllyIcons = reader.Sprites("spriteFakeAllyIcons");
  _spriteFakeCityIcons = reader.Sprites("spriteFakeCityIcons");
  _spriteFakePlayerIcons = reader.Sprites("spriteFakePlayerIcons");
  _city = reader.Table<SO_City>("city");
  _valley = reader.Table<SO_Valley>("valley");
  _environment = reader.Table<SO_Environments>("environment");
  _colors = reader.Table<SO_Colors>("colors");
  _audio = reader.Table<SO_Singleton_Audio>("audio");
  _heroMovementSpeed = reader.Table<SO_Float>("heroMovementSpeed");
  _selectionColorPulse = reader.Table<SO_Gradient>("selectionColorPulse");
  _selectionColorPulseSpeed = reader.Table<SO_Float>("selectionColorPulseSpeed");
  _cityCellTerraformLinesOffsetSpeed = reader.Table<SO_Float>("cityCellTerraformLinesOffsetSpeed");
  _cityCellTerraformFadeInOutSpeed = reader.Table<SO_Float>("cityCellTerraformFadeInOutSpeed");
  _hexMainFadeSpeed = reader.Table<SO_Float>("hexMainFadeSpeed");
  _hexFogFadeSpeed = reader.Table<SO_Float>("hexFogFadeSpeed");
  // The current value serves as the default, so data without this entry keeps the path set in the
  // class. Initialize_LoadCellTextures reads the path when it runs; a change after that has no
  // effect on _tiles until it runs again.
  resourcesTexturesCellsPath = reader.Text("resourcesTexturesCellsPath").value_or(resourcesTexturesCellsPath);
  _uiStyleSheet = reader.Table<SO_UI_Stylesheets>("uiStyleSheet");
  _myArmyBanner = reader.Sprite("myArmyBanner");
  _myArmyBannerSelected = reader.Sprite("myArmyBannerSelected");
  _allyArmyBanner = reader.Sprite("allyArmyBanner");
  _enemyArmyBanner = reader.Sprite("enemyArmyBanner");
  notFound = reader.Sprite("notFound");
}
