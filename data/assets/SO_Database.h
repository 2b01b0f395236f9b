#pragma once
// The asset database: the root table, set on the application hub and reached as AppService::Database().
// It holds the templates of the shared scene objects, eight sprite atlases, the army banners, the
// placeholder icons, the sub-tables and the tuning values, and turns game keys into sprites and template
// copies by fixed naming rules.
//
// Sprite names built from server keys are looked up in the atlases' in-memory name indexes; no key ever
// becomes part of a file path. A sprite an atlas lacks gives the rule's fallback or none, and nothing is
// logged (callers chain fallbacks); only the ground sprites and the selection-button icons warn.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/assets/SO_Base.h"
#include "data/assets/SO_Materials.h"
#include "data/assets/SO_Singleton_Audio.h"
#include "data/assets/SO_UI_Stylesheets.h"
#include "data/assets/SO_Valley.h"
#include "data/assets/SO_Values.h"
#include "foundation/wire/Wire.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/ResourceKind.h"
#include "data/models/SharedEnums.h"
#include "platform/core/Template.h"
#include "platform/math/Vector3.h"

namespace platform {
class Sprite;
class SpriteAtlas;
class Transform;
}  // namespace platform

class ArmyRenderer;
class ArrowRenderer;
class CityCell;
class CityCellModel;
class CombatEntity;
class LevelUpRenderer;
class SO_Environments;

class SO_Database : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Database)

  using SpritePtr = std::shared_ptr<const platform::Sprite>;
  using AtlasPtr = std::shared_ptr<platform::SpriteAtlas>;

  // The small hero icon of the heroes atlas that stands in for a missing hero portrait.
  static constexpr std::string_view kFallbackHeroIcon = "hero_unknown_small";

  // ---- Set-up ----

  // Run once by the application hub when it registers itself: the ground sprites, then the building and
  // obstacle tables.
  void Initialize();
  // Every sprite of the index under resourcesTexturesCellsPath, by name (none there: no ground sprites).
  void Initialize_LoadCellTextures();

  // ---- Sub-tables and tuning values ----

  const std::shared_ptr<SO_Materials>& Materials() const { return _materials; }
  const std::shared_ptr<SO_City>& City() const { return _city; }
  const std::shared_ptr<SO_Valley>& Durira() const { return _valley; }
  const std::shared_ptr<SO_Environments>& Environment() const { return _environment; }
  const std::shared_ptr<SO_Colors>& Colors() const { return _colors; }
  const std::shared_ptr<SO_Singleton_Audio>& Audio() const { return _audio; }
  const std::shared_ptr<SO_UI_Stylesheets>& UiStyleSheetSheet() const { return _uiStyleSheet; }
  const std::shared_ptr<SO_Float>& heroMovementSpeed() const { return _heroMovementSpeed; }
  const std::shared_ptr<SO_Gradient>& selectionColorPulse() const { return _selectionColorPulse; }
  const std::shared_ptr<SO_Float>& selectionColorPulseSpeed() const { return _selectionColorPulseSpeed; }
  const std::shared_ptr<SO_Float>& cityCellTerraformLinesOffsetSpeed() const {
    return _cityCellTerraformLinesOffsetSpeed;
  }
  const std::shared_ptr<SO_Float>& cityCellTerraformFadeInOutSpeed() const {
    return _cityCellTerraformFadeInOutSpeed;
  }
  const std::shared_ptr<SO_Float>& hexMainFadeSpeed() const { return _hexMainFadeSpeed; }
  const std::shared_ptr<SO_Float>& hexFogFadeSpeed() const { return _hexFogFadeSpeed; }

  // ---- City cell ground ----

  // (lowerTile - 1) + "_" + the mask: SAND with mask 17 gives "3_17".
  static std::string GetTileSpriteName(CityTile lowerTile, std::int32_t borderMark);
  static std::string GetTileSpriteName(const CityCellModel& cell);
  // None for GRASS with mask 255; the ground sprite of that name; otherwise a warning and notFound.
  SpritePtr GetCellSprite(CityTile lowerTile, std::int32_t borderMark) const;
  SpritePtr GetCellSprite(const CityCellModel& cell) const;

  // ---- Templates: each makes a new copy and gives the named component of its root ----
  // (Those giving a city component are defined in the city layer, which has their classes.)

  CityCell* GetCityCellInstance() const;
  LevelUpRenderer* GetLevelUpRenderer() const;
  platform::Transform* GetBuildingConstructionHammerRenderer() const;
  platform::Transform* GetCollectResourcesRenderer() const;
  ArrowRenderer* GetArrowInstance() const;
  platform::GameObject* GetSelectionButtonInstance() const;
  // The template of the entity's presentation icon, else the demo hero (also for no entity).
  ArmyRenderer* GetArmyInstance(const CombatEntity* model);
  // The templates themselves, not copies.
  const platform::Template& GetProgressTemplate() const { return _templateProgress; }
  const platform::Template& GetUnitsKilledTemplate() const { return _templateUnitsKilled; }
  // A copy of the collected-resource counter at the world position, showing the amount.
  void CreateCollectResourceRenderer(const platform::Vector3& position, ResourceKind resource,
                                     std::int32_t amount) const;

  // ---- Sprites by name ----

  SpritePtr GetSpriteCanvasSpace(const Wire::Text& iconName) const;  // none outside play mode
  SpritePtr GetSpriteWorldMap(const Wire::Text& iconName) const;     // none outside play mode
  SpritePtr GetBannerImage(const Wire::Text& spriteId) const;
  SpritePtr GetResourceIcon(const Wire::Text& resource) const;  // "resource-" + lower key
  SpritePtr GetResourceIcon(ResourceKind resource) const;       // by the kind's name
  SpritePtr GetArmyAggressionIcon(const Wire::Text& aggression) const;
  SpritePtr GetArmyRangeIcon(const Wire::Text& range) const;
  SpritePtr GetArmyIcon(const Wire::Text& key) const;
  SpritePtr GetRelationsIcon(const Wire::Text& key) const;
  SpritePtr GetDiplomacyIcon(const Wire::Text& key) const;
  SpritePtr GetActionIcon(const Wire::Text& iconName) const;
  SpritePtr GetAdvanceGameAspectIcon(const Wire::Text& iconName) const;
  SpritePtr GetAdvanceNodeIcon(const Wire::Text& iconName) const;
  SpritePtr GetAdvanceStepIcon(const Wire::Text& iconName) const;
  SpritePtr GetAdvanceRewardIcon(const Wire::Text& iconName) const;
  SpritePtr GetPlayerStatusIcon(const Wire::Text& iconName) const;
  SpritePtr GetHeroStatIcon(const Wire::Text& statKey) const;      // fallback "question"
  SpritePtr GetArtifactIcon(const Wire::Text& artifactKey) const;  // fallback "icon_item_apple"
  SpritePtr GetSelectionButtonTerraformIcon(const Wire::Text& terraformType) const;
  SpritePtr GetTroopRecipeIcon(const Wire::Text& recipe) const;
  SpritePtr GetTroopIcon(const Wire::Text& troopKey) const;          // fallback "unknown"
  SpritePtr GetTroopIconSmall(const Wire::Text& troopKey) const;     // fallback "unknown_small"
  SpritePtr GetTroopIconLog(const Wire::Text& troopKey) const;       // fallback GetTroopIconSmall
  SpritePtr GetTroopTypeIcon(const Wire::Text& type) const;          // fallback "unknown"
  SpritePtr GetHeroIcon(const Wire::Text& heroKey) const;            // fallback kFallbackHeroIcon
  SpritePtr GetHeroSkillIcon(const Wire::Text& skillKey) const;      // fallback "unknown"
  SpritePtr GetBuildingSprite(const Wire::Text& buildingKey) const;  // fallback "foodfarm"
  SpritePtr GetCitySkillSprite(const Wire::Text& skillKey) const;    // fallback "CONTROL_icon"
  SpritePtr GetCityIcon(const Wire::Text& presentation) const;       // fallback "DefaultCity"

  // ---- Other lookups ----

  // The world-map sprite name of a city image key; "MissingCity" for a key outside the fixed table.
  static std::string GetSpriteNameForCity(const Wire::Text& cityImage);
  // The icon of a command of the radial selection menu: its action icon, else its selection-button icon
  // (with the fixed names of eleven commands), else two warnings and the "missing" icon.
  SpritePtr GetSpriteSelectionButton(const Wire::Text& command) const;
  static std::string ResolveSelectionButtonIconHelper(std::string_view name);
  // Owner: the own banner (selected or not); Ally: the ally banner; every other attitude: the enemy banner.
  SpritePtr GetArmyAttitudeBanner(AttitudeKind att, bool isSelected) const;
  // A placeholder coalition icon drawn uniformly; none when there are none.
  SpritePtr GetRandomFakeCoalitionIcon() const;

  void ReadFields(AssetReader& reader) override;

  // ---- The stored values ----

  std::shared_ptr<SO_Materials> _materials;
  platform::Template _templateCityCell;
  platform::Template _templateProgress;
  platform::Template _templateLevelUp;
  platform::Template _templateBuildingConstructionHammer;
  platform::Template _templateCollectResources;
  platform::Template _templateUnitsKilled;  // root: KillFeedRenderer
  platform::Template _templateDemoHero;
  std::vector<UnitTemplateInfo> _unitTemplates;
  platform::Template _templateArrow;
  platform::Template _templateCollectResourceRenderer;
  platform::Template _templateSelectionButton;
  AtlasPtr _spriteAtlasCanvasSpace;
  AtlasPtr _spriteAtlasUnits;
  AtlasPtr _spriteAtlasHeroes;
  AtlasPtr _spriteAtlasBuildings;
  AtlasPtr _spriteAtlasSkills;
  AtlasPtr _spriteAtlasBanners;
  AtlasPtr _spriteAtlasCitySkill;
  AtlasPtr _spriteAtlasWorldMap;
  std::vector<SpritePtr> _spriteFakeBanners;
  std::vector<SpritePtr> _spriteFakeClanIcons;
  std::vector<SpritePtr> _spriteFakeAllyIcons;
  std::vector<SpritePtr> _spriteFakeCityIcons;
  std::vector<SpritePtr> _spriteFakePlayerIcons;
  std::shared_ptr<SO_City> _city;
  std::shared_ptr<SO_Valley> _valley;
  std::shared_ptr<SO_Environments> _environment;
  std::shared_ptr<SO_Colors> _colors;
  std::shared_ptr<SO_Singleton_Audio> _audio;
  std::shared_ptr<SO_Float> _heroMovementSpeed;
  std::shared_ptr<SO_Gradient> _selectionColorPulse;
  std::shared_ptr<SO_Float> _selectionColorPulseSpeed;
  std::shared_ptr<SO_Float> _cityCellTerraformLinesOffsetSpeed;
  std::shared_ptr<SO_Float> _cityCellTerraformFadeInOutSpeed;
  std::shared_ptr<SO_Float> _hexMainFadeSpeed;
  std::shared_ptr<SO_Float> _hexFogFadeSpeed;
  std::string resourcesTexturesCellsPath = "Textures/Cells/004";
  std::shared_ptr<SO_UI_Stylesheets> _uiStyleSheet;
  SpritePtr _myArmyBanner;
  SpritePtr _myArmyBannerSelected;
  SpritePtr _allyArmyBanner;
  SpritePtr _enemyArmyBanner;
  std::unique_ptr<std::unordered_map<std::string, SpritePtr>> _tiles;  // filled by Initialize
  SpritePtr notFound;

  int initializeCount = 0;  // how often Initialize ran (it must run once)

 private:
  // The unit templates by army icon, made on the first army asked for with an entity.
  std::unique_ptr<std::unordered_map<std::string, platform::Template>> _unitTemplatesMap;
};
