// The asset database: loaded from a fixture folder, the sprite naming rules and fallbacks, the ground
// sprites, the selection-button icons, the fixed city names, the banners, the template copies, the
// loader's errors, and the shipped asset files.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "city/combat/ArmyComponents.h"
#include "data/models/CombatEntity.h"
#include "city/CityComponents.h"
#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Environments.h"
#include "data/assets/SO_Obstacles.h"
#include "data/assets/SpriteStandIns.h"
#include "data/models/CityCellModel.h"
#include "platform/core/Application.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/SourceTree.h"

using platform::ScriptableObject;
using platform::Sprite;
using platform::SpriteAtlas;
using testing_support::LogCapture;

namespace {

// Resolves sprites, templates and tables from an asset folder and checks which sprite or copy a
// key leads to. The resource root, the loaded tables and the play-mode flag are process-wide, so
// the fixture clears or restores them around a test. Loading and initializing are two steps: Load
// reads the database and its references, and Initialize then fills the ground sprites and the
// building and obstacle tables. Tests of naming rules skip both and put small atlases into an
// empty database, while the last test runs both steps on the shipped assets.
std::filesystem::path FixtureFolder() {
  return testing_support::SourceRoot() / "tests" / "data" / "fixtures" / "asset_database";
}

std::shared_ptr<SpriteAtlas> Atlas(const std::vector<std::string>& names) {
  auto atlas = std::make_shared<SpriteAtlas>();
  for (const auto& name : names) atlas->Add(std::make_shared<Sprite>(name, name + ".png", platform::Rect()));
  return atlas;
}

std::string NameOf(const SO_Database::SpritePtr& sprite) {
  return sprite ? sprite->name() : "<none>";
}

// The log starts with the fixture, so a count of 0 covers loading too, and a test that wants to
// count later lines alone has to clear it first.
class AssetDatabaseTest : public ::testing::Test {
 protected:
  // Tables are cleared before as well as after, so that a database loaded by an earlier test
  // cannot answer for this one's folder.
  AssetDatabaseTest() {
    AssetTables::Clear();
    RegisterContentTemplates();
  }
  // Restores play mode as well, because one test switches it off and would leave the canvas and
  // world-map lookups empty for those after it.
  ~AssetDatabaseTest() override {
    AssetTables::Clear();
    platform::Resources::SetRoot({});
    platform::Application::SetPlaying(true);
  }

  // The root comes first, because the table name is resolved below it. The database is returned
  // uninitialized; a test that needs ground sprites or building tables calls Initialize itself.
  std::shared_ptr<SO_Database> LoadFixture() {
    platform::Resources::SetRoot(FixtureFolder());
    return AssetTables::Load<SO_Database>("Tables/Database");
  }

  testing_support::FramePump pump;
  LogCapture log;
};

}  // namespace

TEST_F(AssetDatabaseTest, TheFixtureDatabaseResolvesItsReferencesAndInitializesItsTables) {
  auto database = LoadFixture();
  ASSERT_NE(database, nullptr);
  // Nothing is logged up to here: the malformed names in the folder surface at Initialize, not at
  // Load.
  EXPECT_EQ(log.Count(), 0u) << (log.Count() ? log.Texts()[0] : "");
  EXPECT_EQ(database->_templateCityCell.name(), "CityCell");
  ASSERT_EQ(database->_unitTemplates.size(), 1u);
  EXPECT_EQ(database->_unitTemplates[0].armyIcon, "army_knights");
  EXPECT_EQ(database->_spriteFakeAllyIcons.size(), 2u);
  EXPECT_EQ(NameOf(database->GetArmyAttitudeBanner(AttitudeKind::Owner, false)), "own");
  EXPECT_FLOAT_EQ(database->hexFogFadeSpeed()->value(), 1.5f);
  ASSERT_NE(database->Environment(), nullptr);
  ASSERT_NE(database->Environment()->Buildings(), nullptr);
  ASSERT_NE(database->Environment()->Obstacles(), nullptr);
  // The atlas element with its own texture, rectangle and pivot.
  auto question = database->GetHeroStatIcon("none");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->texturePath(), "Icons/question.png");
  EXPECT_EQ(question->size(), platform::Vector2(32, 32));

  // The table lookups below depend on this call, and so do the seven warnings.
  database->Initialize();
  EXPECT_EQ(NameOf(database->GetCellSprite(CityTile::SAND, 17)), "3_17");
  // A key stands for kind and level together, so two levels of barracks and one farm make three.
  EXPECT_EQ(database->Environment()->Buildings()->templates.size(), 3u)
      << "barracks 1 and 3, and farm 0 (its level is no number); nothing of the malformed names";
  EXPECT_EQ(database->Environment()->Obstacles()->renderers.at("rock").size(), 3u);
  // Malformed names, a level and a style that are no numbers, and duplicates warn; the tables go on.
  const auto warnings = log.Texts(platform::LogType::Warning);
  const std::vector<std::string> expected = {"'b_a_b_c_d'",
                                             "'b_bad'",
                                             "'b_barracks_1' is a duplicate",
                                             "kind 'farm' has the level 'x'",
                                             "'o_bad_1_2'",
                                             "kind 'rock' has the style 'x'",
                                             "'o_rock_x' is a duplicate"};
  // The count is asserted before the loop, because the loop indexes both lists together. Order
  // matters too: the building warnings come before the obstacle warnings.
  ASSERT_EQ(warnings.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(warnings[i].find(expected[i]), std::string::npos) << warnings[i];
  // Of the 8 names, the two malformed ones and the duplicate are dropped, which leaves 5; the farm
  // with level 'x' is kept with a warning. Likewise the 6 obstacles lose one malformed name and
  // one duplicate.
  EXPECT_TRUE(log.Contains("5 of 8 building templates taken"));
  EXPECT_TRUE(log.Contains("4 of 6 obstacle templates taken"));
  EXPECT_TRUE(log.Texts(platform::LogType::Error).empty());
}

TEST_F(AssetDatabaseTest, SpriteNamesFollowTheirRulesAndFallBackSilently) {
  // No files are read here: the atlases are set directly and Initialize is not called, since these
  // lookups need nothing but the atlases.
  auto db = ScriptableObject::CreateInstance<SO_Database>();
  // Names with capitals, such as "advance.step.Done", "stat_Attack" and "icon_item_Sword", belong
  // to rules that keep the key's case; the rules that lower the key are given lower-case names to
  // find.
  db->_spriteAtlasCanvasSpace =
      Atlas({"resource-gold", "icon_army_aggression_defensive", "icon_army_range_far", "icon_army_attack",
             "icon_relation_ally", "icon_diplomacy_war", "icon_action_move", "advance_game_aspect_trade",
             "advance_node_roads", "advance.step.Done", "advance_reward_gold", "player_status_online",
             "stat_Attack", "question", "icon_item_Sword", "icon_item_apple",
             "selection_button_icon_terraform_rock"});
  // The gaps are needed. Knight has a log icon but no small one, Archer the reverse, and Pikeman
  // neither, so the log lookup is led through its three answers: own log icon, own small icon,
  // then "unknown_small".
  db->_spriteAtlasUnits = Atlas({"Swordsman", "unknown", "unknown_small", "Archer_small", "Knight_log",
                                 "unit_type_cavalry", "recipe_Bows"});
  db->_spriteAtlasHeroes = Atlas({"hero_Arthur", std::string(SO_Database::kFallbackHeroIcon)});
  db->_spriteAtlasSkills = Atlas({"skill_archery", "unknown"});
  db->_spriteAtlasBuildings = Atlas({"barracks", "foodfarm"});
  db->_spriteAtlasCitySkill = Atlas({"economy", "CONTROL_icon"});
  db->_spriteAtlasWorldMap = Atlas({"DefaultCity", "GallCamp"});
  db->_spriteAtlasBanners = Atlas({"clan_red"});

  using Lookup = std::function<SO_Database::SpritePtr(const Wire::Text&)>;
  struct Case {
    const char* operation;
    Lookup lookup;
    Wire::Text key;
    std::string expected;
  } cases[] = {
      {"ResourceIcon", [&](const Wire::Text& k) { return db->GetResourceIcon(k); }, "GOLD", "resource-gold"},
      {"ResourceIcon", [&](const Wire::Text& k) { return db->GetResourceIcon(k); }, "wood", "<none>"},
      {"ArmyAggressionIcon", [&](const Wire::Text& k) { return db->GetArmyAggressionIcon(k); }, "DEFENSIVE",
       "icon_army_aggression_defensive"},
      {"ArmyRangeIcon", [&](const Wire::Text& k) { return db->GetArmyRangeIcon(k); }, "Far",
       "icon_army_range_far"},
      {"ArmyIcon", [&](const Wire::Text& k) { return db->GetArmyIcon(k); }, "ATTACK", "icon_army_attack"},
      {"RelationsIcon", [&](const Wire::Text& k) { return db->GetRelationsIcon(k); }, "ALLY",
       "icon_relation_ally"},
      {"DiplomacyIcon", [&](const Wire::Text& k) { return db->GetDiplomacyIcon(k); }, "War",
       "icon_diplomacy_war"},
      {"ActionIcon", [&](const Wire::Text& k) { return db->GetActionIcon(k); }, "MOVE", "icon_action_move"},
      {"AdvanceGameAspectIcon", [&](const Wire::Text& k) { return db->GetAdvanceGameAspectIcon(k); }, "TRADE",
       "advance_game_aspect_trade"},
      {"AdvanceNodeIcon", [&](const Wire::Text& k) { return db->GetAdvanceNodeIcon(k); }, "Roads",
       "advance_node_roads"},
      // The step icon keeps its key's case.
      {"AdvanceStepIcon", [&](const Wire::Text& k) { return db->GetAdvanceStepIcon(k); }, "Done",
       "advance.step.Done"},
      {"AdvanceStepIcon", [&](const Wire::Text& k) { return db->GetAdvanceStepIcon(k); }, "done", "<none>"},
      {"AdvanceRewardIcon", [&](const Wire::Text& k) { return db->GetAdvanceRewardIcon(k); }, "GOLD",
       "advance_reward_gold"},
      {"PlayerStatusIcon", [&](const Wire::Text& k) { return db->GetPlayerStatusIcon(k); }, "ONLINE",
       "player_status_online"},
      {"HeroStatIcon", [&](const Wire::Text& k) { return db->GetHeroStatIcon(k); }, "Attack", "stat_Attack"},
      {"HeroStatIcon", [&](const Wire::Text& k) { return db->GetHeroStatIcon(k); }, "attack", "question"},
      {"ArtifactIcon", [&](const Wire::Text& k) { return db->GetArtifactIcon(k); }, "Sword",
       "icon_item_Sword"},
      {"ArtifactIcon", [&](const Wire::Text& k) { return db->GetArtifactIcon(k); }, "Shield",
       "icon_item_apple"},
      {"SelectionButtonTerraformIcon",
       [&](const Wire::Text& k) { return db->GetSelectionButtonTerraformIcon(k); }, "ROCK",
       "selection_button_icon_terraform_rock"},
      {"TroopRecipeIcon", [&](const Wire::Text& k) { return db->GetTroopRecipeIcon(k); }, "recipe_Bows",
       "recipe_Bows"},
      {"TroopRecipeIcon", [&](const Wire::Text& k) { return db->GetTroopRecipeIcon(k); }, "recipe_bows",
       "<none>"},
      {"TroopIcon", [&](const Wire::Text& k) { return db->GetTroopIcon(k); }, "Swordsman", "Swordsman"},
      {"TroopIcon", [&](const Wire::Text& k) { return db->GetTroopIcon(k); }, "swordsman", "unknown"},
      {"TroopIconSmall", [&](const Wire::Text& k) { return db->GetTroopIconSmall(k); }, "Archer",
       "Archer_small"},
      {"TroopIconSmall", [&](const Wire::Text& k) { return db->GetTroopIconSmall(k); }, "Knight",
       "unknown_small"},
      {"TroopIconLog", [&](const Wire::Text& k) { return db->GetTroopIconLog(k); }, "Knight", "Knight_log"},
      {"TroopIconLog", [&](const Wire::Text& k) { return db->GetTroopIconLog(k); }, "Archer", "Archer_small"},
      {"TroopIconLog", [&](const Wire::Text& k) { return db->GetTroopIconLog(k); }, "Pikeman",
       "unknown_small"},
      {"TroopTypeIcon", [&](const Wire::Text& k) { return db->GetTroopTypeIcon(k); }, "CAVALRY",
       "unit_type_cavalry"},
      {"TroopTypeIcon", [&](const Wire::Text& k) { return db->GetTroopTypeIcon(k); }, "NAVY", "unknown"},
      {"HeroIcon", [&](const Wire::Text& k) { return db->GetHeroIcon(k); }, "Arthur", "hero_Arthur"},
      {"HeroIcon", [&](const Wire::Text& k) { return db->GetHeroIcon(k); }, "arthur",
       std::string(SO_Database::kFallbackHeroIcon)},
      {"HeroSkillIcon", [&](const Wire::Text& k) { return db->GetHeroSkillIcon(k); }, "ARCHERY",
       "skill_archery"},
      {"HeroSkillIcon", [&](const Wire::Text& k) { return db->GetHeroSkillIcon(k); }, "MAGIC", "unknown"},
      {"BuildingSprite", [&](const Wire::Text& k) { return db->GetBuildingSprite(k); }, "Barracks",
       "barracks"},
      {"BuildingSprite", [&](const Wire::Text& k) { return db->GetBuildingSprite(k); }, "tower", "foodfarm"},
      {"CitySkillSprite", [&](const Wire::Text& k) { return db->GetCitySkillSprite(k); }, "ECONOMY",
       "economy"},
      {"CitySkillSprite", [&](const Wire::Text& k) { return db->GetCitySkillSprite(k); }, "WAR",
       "CONTROL_icon"},
      {"CityIcon", [&](const Wire::Text& k) { return db->GetCityIcon(k); }, "GallCamp", "GallCamp"},
      {"CityIcon", [&](const Wire::Text& k) { return db->GetCityIcon(k); }, "Atlantis", "DefaultCity"},
      {"BannerImage", [&](const Wire::Text& k) { return db->GetBannerImage(k); }, "clan_red", "clan_red"},
      {"BannerImage", [&](const Wire::Text& k) { return db->GetBannerImage(k); }, "clan_blue", "<none>"},
      {"SpriteCanvasSpace", [&](const Wire::Text& k) { return db->GetSpriteCanvasSpace(k); }, "question",
       "question"},
      {"SpriteWorldMap", [&](const Wire::Text& k) { return db->GetSpriteWorldMap(k); }, "GallCamp",
       "GallCamp"},
      // A key that would climb out of a folder is just a name the atlas does not have.
      {"SpriteCanvasSpace", [&](const Wire::Text& k) { return db->GetSpriteCanvasSpace(k); },
       "../../etc/passwd", "<none>"},
      {"ResourceIcon", [&](const Wire::Text& k) { return db->GetResourceIcon(k); }, std::nullopt, "<none>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameOf(c.lookup(c.key)), c.expected) << c.operation << "(" << c.key.value_or("<none>") << ")";
  // The overload for the enumeration must lead to the same sprite as the text "GOLD".
  EXPECT_EQ(NameOf(db->GetResourceIcon(ResourceKind::GOLD)), "resource-gold");
  // Checked before play mode goes off, and covers the misses and fallbacks of the whole table.
  EXPECT_EQ(log.Count(), 0u) << "missing sprites are not logged";

  // Outside play mode the canvas and world-map atlases answer none.
  platform::Application::SetPlaying(false);
  // The table above found both of these keys, so null here comes from the flag alone. The unit
  // atlas is not tied to it and still answers.
  EXPECT_EQ(db->GetSpriteCanvasSpace("question"), nullptr);
  EXPECT_EQ(db->GetSpriteWorldMap("GallCamp"), nullptr);
  EXPECT_NE(db->GetTroopIcon("Swordsman"), nullptr);
}

// A fallback answered for a key the atlas lacks is a stand-in that says which sprite was asked for, so a
// screen that draws it can be found; a direct hit, or a fallback asked for by an empty key, is the atlas's own.
TEST_F(AssetDatabaseTest, AFallbackForAKeyTheAtlasLacksIsAStandInNamingTheSpriteAskedFor) {
  auto db = ScriptableObject::CreateInstance<SO_Database>();
  db->_spriteAtlasCanvasSpace = Atlas({"question", "stat_attack", "selection_button_icon_missing"});
  db->_spriteAtlasUnits = Atlas({"knight", "unknown", "unknown_small"});
  db->_spriteAtlasHeroes = Atlas({std::string(SO_Database::kFallbackHeroIcon)});
  using Lookup = std::function<SO_Database::SpritePtr(const Wire::Text&)>;
  // Named so that several rows can share one. The rows hold references, so these objects must
  // outlive the table.
  const Lookup troop = [&](const Wire::Text& k) { return db->GetTroopIcon(k); };
  const Lookup small = [&](const Wire::Text& k) { return db->GetTroopIconSmall(k); };
  const Lookup troopLog = [&](const Wire::Text& k) { return db->GetTroopIconLog(k); };
  const Lookup hero = [&](const Wire::Text& k) { return db->GetHeroIcon(k); };
  const Lookup stat = [&](const Wire::Text& k) { return db->GetHeroStatIcon(k); };
  const Lookup job = [&](const Wire::Text& k) { return db->GetSpriteSelectionButton(k); };
  struct Case {
    const char* operation;
    const Lookup& lookup;
    Wire::Text key;
    std::string drawn;   // the sprite's name
    // The name is the one tried last: for a pikeman in the log that is "pikeman_small", since the
    // small icon is tried after the log icon.
    std::string wanted;  // what the stand-in was answered for; empty: no stand-in
  } cases[] = {
      {"TroopIcon", troop, "knight", "knight", ""},
      {"TroopIcon", troop, "Knights", "unknown", "Knights"},
      {"TroopIconSmall", small, "unknown", "unknown_small", ""},  // asked for by name: a mixed row's icon
      {"TroopIconSmall", small, "knight", "unknown_small", "knight_small"},
      {"TroopIconLog", troopLog, "pikeman", "unknown_small", "pikeman_small"},
      {"HeroIcon", hero, Wire::Text(), std::string(SO_Database::kFallbackHeroIcon), ""},  // no leader yet
      {"HeroIcon", hero, "", std::string(SO_Database::kFallbackHeroIcon), ""},
      {"HeroIcon", hero, "arthur", std::string(SO_Database::kFallbackHeroIcon), "hero_arthur"},
      {"HeroStatIcon", stat, "attack", "stat_attack", ""},
      {"HeroStatIcon", stat, "luck", "question", "stat_luck"},
      {"SpriteSelectionButton", job, "JUGGLE", "selection_button_icon_missing", "selection_button_icon_juggle"},
  };
  for (const auto& c : cases) {
    const auto sprite = c.lookup(c.key);
    const std::string where = std::string(c.operation) + "(" + c.key.value_or("<none>") + ")";
    ASSERT_NE(sprite, nullptr) << where;
    EXPECT_EQ(sprite->name(), c.drawn) << where;
    EXPECT_EQ(SpriteStandIns::WantedBy(sprite.get()), c.wanted) << where;
    // Direct hits and fallbacks asked for on purpose end here; the rest are compared with the
    // picture they borrow.
    if (c.wanted.empty()) continue;
    // The stand-in draws the fallback's picture, and the same missing name gets the same stand-in.
    EXPECT_EQ(sprite->texturePath(), c.drawn + ".png") << where;
    // Asking twice must give the same object, otherwise a screen that looks its icons up again
    // would get new ones each time.
    EXPECT_EQ(c.lookup(c.key), sprite) << where;
  }
  EXPECT_EQ(SpriteStandIns::WantedBy(db->_spriteAtlasUnits->GetSprite("unknown").get()), "")
      << "the atlas's own fallback sprite is no stand-in";
  EXPECT_EQ(SpriteStandIns::WantedBy(nullptr), "");
}

TEST_F(AssetDatabaseTest, GroundSpritesAreNamedByTileAndMaskAndAMissingOneWarns) {
  struct {
    // The name is the tile's number, an underscore and the mask. The number can be negative: NONE
    // is -1, so mask 3 gives "-1_3".
    CityTile tile;
    int mask;
    const char* name;
  } names[] = {{CityTile::SAND, 17, "3_17"},
               {CityTile::GRASS, 254, "0_254"},
               {CityTile::WATER, 0, "4_0"},
               {CityTile::NONE, 3, "-1_3"}};
  for (const auto& n : names) EXPECT_EQ(SO_Database::GetTileSpriteName(n.tile, n.mask), n.name);

  auto database = LoadFixture();
  database->Initialize();
  // Initializing this folder leaves warnings about its malformed names; without the clearing, the
  // counts below would include them.
  log.Clear();
  // This pair is answered with null and no warning; with mask 254 the same tile has an ordinary
  // sprite.
  EXPECT_EQ(database->GetCellSprite(CityTile::GRASS, 255), nullptr);
  EXPECT_EQ(log.Count(), 0u) << "plain grass has no ground sprite and is no fault";
  EXPECT_EQ(NameOf(database->GetCellSprite(CityTile::GRASS, 254)), "0_254");
  CityCellModel cell;
  // The overload for a cell takes the tile from tileLow and the mask from borderMask, so it must
  // match the lookup of SAND with 17.
  cell.tileLow = CityTile::SAND;
  cell.borderMask = 17;
  EXPECT_EQ(NameOf(database->GetCellSprite(cell)), "3_17");
  EXPECT_EQ(log.Count(), 0u);

  // ROCK has the number 2, so the name asked for is "2_68". A missing sprite yields "not_found"
  // instead of null, and a single warning names the tile and the mask.
  EXPECT_EQ(NameOf(database->GetCellSprite(CityTile::ROCK, 68)), "not_found");
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_EQ(log.Lines()[0].type, platform::LogType::Warning);
  EXPECT_EQ(log.Texts()[0], "missing cell sprite '2_68' type<ROCK> mask<68>");
}

TEST_F(AssetDatabaseTest, SelectionButtonsTryTheActionIconThenTheirOwnIconThenTheMissingOne) {
  auto db = ScriptableObject::CreateInstance<SO_Database>();
  // Both the "building_heroes" and the plain "heroes" icon are present, so the result tells which
  // rule was used. The attack icon is the one action icon here, so the other commands go on to
  // their own icon.
  db->_spriteAtlasCanvasSpace =
      Atlas({"icon_action_attack", "selection_button_icon_building_heroes", "selection_button_icon_heroes",
             "selection_button_icon_building_mercanaries", "selection_button_icon_trade",
             "selection_button_icon_missing"});
  struct {
    // For HEROES and MERCENARIES the sprite name is fixed, and its spelling, as in "mercanaries",
    // must match the atlas letter for letter. TRADE gives the prefix followed by its lower-cased
    // name.
    const char* command;
    const char* sprite;
  } cases[] = {
      {"ATTACK", "icon_action_attack"},
      {"HEROES", "selection_button_icon_building_heroes"},  // the fixed table compares exactly
      {"heroes", "selection_button_icon_heroes"},
      {"MERCENARIES", "selection_button_icon_building_mercanaries"},
      {"TRADE", "selection_button_icon_trade"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameOf(db->GetSpriteSelectionButton(c.command)), c.sprite) << c.command;
  // A miss on the action icon is part of the normal path and stays silent.
  EXPECT_EQ(log.Count(), 0u);

  // No icon exists under either name here, so the fallback is drawn and two lines are logged,
  // first for the command and then for the sprite name.
  EXPECT_EQ(NameOf(db->GetSpriteSelectionButton("BUILDING_INFO")), "selection_button_icon_missing");
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{"Selection button command 'BUILDING_INFO' resolved sprite_name "
                                      "'selection_button_icon_building_info' does not exist",
                                      "ROOT! WOA! Missing icon for selection_button_icon_building_info!"}));
  EXPECT_EQ(SO_Database::ResolveSelectionButtonIconHelper("yes"), "selection_button_icon_yes");
}

TEST_F(AssetDatabaseTest, CityImagesBannersAndPlaceholderIconsComeFromFixedRules) {
  // City keys are compared whole and with their case: "town5" has its own image, while "town6",
  // "Town1" and a missing key end at "MissingCity".
  struct {
    Wire::Text key;
    const char* sprite;
  } cities[] = {
      {"adventure2", "BanditCamp"}, {"unusedtown1", "DefaultCity"}, {"mercenary_camp2", "LandsknechtFort"},
      {"town5", "DefaultCity_5"},   {"town6", "MissingCity"},       {"Town1", "MissingCity"},
      {std::nullopt, "MissingCity"}};
  for (const auto& c : cities) EXPECT_EQ(SO_Database::GetSpriteNameForCity(c.key), c.sprite);

  auto db = ScriptableObject::CreateInstance<SO_Database>();
  auto banners = Atlas({"own", "own_selected", "ally", "enemy"});
  db->_myArmyBanner = banners->GetSprite("own");
  db->_myArmyBannerSelected = banners->GetSprite("own_selected");
  db->_allyArmyBanner = banners->GetSprite("ally");
  db->_enemyArmyBanner = banners->GetSprite("enemy");
  // Selection changes the banner for the owner alone. Ally is tried selected and keeps its one
  // banner, and the remaining attitudes, None and Mixed included, take the enemy's.
  struct {
    AttitudeKind attitude;
    bool selected;
    const char* banner;
  } attitudes[] = {{AttitudeKind::Owner, false, "own"},  {AttitudeKind::Owner, true, "own_selected"},
                   {AttitudeKind::Ally, true, "ally"},   {AttitudeKind::Neutral, true, "enemy"},
                   {AttitudeKind::None, false, "enemy"}, {AttitudeKind::Enemy, false, "enemy"},
                   {AttitudeKind::Mixed, false, "enemy"}};
  for (const auto& a : attitudes)
    EXPECT_EQ(NameOf(db->GetArmyAttitudeBanner(a.attitude, a.selected)), a.banner);

  EXPECT_EQ(db->GetRandomFakeCoalitionIcon(), nullptr) << "no placeholder icons: none, not a crash";
  db->_spriteFakeAllyIcons = {banners->GetSprite("own"), banners->GetSprite("ally")};
  std::set<std::string> drawn;
  // The draw is random, so the test repeats it: if both icons are equally likely, the chance that
  // 100 draws miss one of them is 2 in 2 to the power of 100.
  for (int i = 0; i < 100; ++i) drawn.insert(NameOf(db->GetRandomFakeCoalitionIcon()));
  EXPECT_EQ(drawn, (std::set<std::string>{"own", "ally"}));
}

TEST_F(AssetDatabaseTest, TemplateOperationsHandOutFreshCopiesWithTheirRootComponents) {
  auto database = LoadFixture();
  CityCell* cell = database->GetCityCellInstance();
  ASSERT_NE(cell, nullptr);
  EXPECT_NE(database->GetCityCellInstance(), cell) << "a new copy each time";
  EXPECT_NE(database->GetLevelUpRenderer(), nullptr);
  EXPECT_NE(database->GetArrowInstance(), nullptr);
  EXPECT_NE(database->GetCollectResourcesRenderer(), nullptr);
  EXPECT_NE(database->GetBuildingConstructionHammerRenderer(), nullptr);
  ASSERT_NE(database->GetSelectionButtonInstance(), nullptr);
  // These two hand out the template itself and not a copy, so the name has no "(Clone)" suffix.
  EXPECT_EQ(database->GetUnitsKilledTemplate().name(), "UnitsKilled");
  EXPECT_EQ(database->GetProgressTemplate().name(), "Progress");

  ArmyRenderer* army = database->GetArmyInstance(nullptr);
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->gameObject()->name(), "DemoHero(Clone)") << "no entity: the demo hero";
  // The entity's icon picks its unit template; an icon without one, or no presentation, the demo hero.
  CombatEntityArmy knights;
  // The entity has no presentation yet, so its icon must not be read through the null pointer.
  EXPECT_EQ(database->GetArmyInstance(&knights)->gameObject()->name(), "DemoHero(Clone)");
  knights.presentation = std::make_shared<CombatEntityPresentation>();
  knights.presentation->icon = "army_knights";
  // The fixture's one unit template is listed under "army_knights", so "army_pikes" next finds
  // none.
  EXPECT_EQ(database->GetArmyInstance(&knights)->gameObject()->name(), "ArmyKnights(Clone)");
  knights.presentation->icon = "army_pikes";
  EXPECT_EQ(database->GetArmyInstance(&knights)->gameObject()->name(), "DemoHero(Clone)");

  database->CreateCollectResourceRenderer(platform::Vector3(1, 2, 3), ResourceKind::WOOD, 40);
  // The counter is searched for in the scene, which shows that the call has left a live object
  // behind.
  auto* counter = platform::Object::FindObjectOfType<CollectResourceRenderer>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->transform()->position(), platform::Vector3(1, 2, 3));
  ASSERT_NE(counter->_textAmount.get(), nullptr);
  EXPECT_EQ(counter->_textAmount->text, "40");
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(AssetDatabaseTest, MalformedEntriesAreReportedWithTheirDocumentAndKey) {
  testing_support::TempDir folder;
  platform::Resources::SetRoot(folder.path());
  // One sprite, "a", is enough: the banner below asks for "b", so the atlas is found and the
  // sprite is not.
  folder.Write("Atlases/Canvas.json", R"({"sprites": ["a"]})");
  // The entries are wrong in different ways: a number for a text, an atlas that is not there, a
  // list entry without its key, another that is no object, and a nested table given as 7.
  folder.Write("Tables/Database.json", R"({
    "spriteAtlasUnits": 5,
    "spriteAtlasHeroes": "Atlases/Nowhere",
    "unitTemplates": [{"template": "DemoHero"}, 3],
    "myArmyBanner": {"atlas": "Atlases/Canvas", "sprite": "b"},
    "environment": {"buildings": {"resourcesPath": "Looks", "buildings": [7]}},
    "resourcesTexturesCellsPath": false})");
  // Valid JSON but an array, which yields two of the lines: the parser's and the one naming the
  // document. The empty object in the next file gets past that point and fails for want of a
  // template path.
  folder.Write("Looks/b_farm_1.json", "[1, 2]");
  folder.Write("Looks/b_farm_2.json", "{}");
  auto database = AssetTables::Load<SO_Database>("Tables/Database");
  // Wrong entries do not spoil the load; the database is still returned.
  ASSERT_NE(database, nullptr);
  database->Initialize();
  // A message is built from the document, the path of keys to the entry and the reason; list
  // positions stand in brackets, as in "buildings[0]".
  const std::vector<std::string> expected = {
      "Tables/Database: spriteAtlasUnits: expected a text",
      "Tables/Database: spriteAtlasHeroes: no sprite atlas 'Atlases/Nowhere'",
      "Tables/Database: unitTemplates[0]: armyIcon: an entry needs a key",
      "Tables/Database: unitTemplates[1]: expected an object",
      "Tables/Database: myArmyBanner: no sprite 'b' in atlas 'Atlases/Canvas'",
      "Tables/Database: environment: buildings: buildings[0]: expected a table name or an inline table "
      "object",
      "Tables/Database: resourcesTexturesCellsPath: expected a text",
      "Invalid json string",  // the parser's own line
      "Looks/b_farm_1: not a JSON object",
      "Looks/b_farm_2: templatePath: an index needs a template path",
  };
  const auto errors = log.Texts(platform::LogType::Error);
  // Looked for by substring and in any order; the equal counts afterwards rule out errors that are
  // not listed.
  for (const auto& text : expected) {
    bool found = false;
    for (const auto& error : errors) found = found || error.find(text) != std::string::npos;
    EXPECT_TRUE(found) << "missing: " << text;
  }
  EXPECT_EQ(errors.size(), expected.size()) << ::testing::PrintToString(errors);
  EXPECT_EQ(database->resourcesTexturesCellsPath, "Textures/Cells/004") << "a bad value keeps the default";
}

// Stands outside the fixture, so it sets up the tables, the root and the templates itself and
// resets the first two at the end. It reads the asset folder of the source tree and fails on a
// warning as well as on an error, so a badly named asset shows up here.
TEST(ShippedAssetDatabaseTest, TheShippedAssetsLoadAndInitializeWithoutAnError) {
  testing_support::FramePump pump;
  AssetTables::Clear();
  platform::Resources::SetRoot(testing_support::SourceRoot() /
                               "assets");
  // Registered before the load, because the tables refer to templates by name.
  RegisterContentTemplates();
  LogCapture log;
  auto database = AssetTables::Load<SO_Database>("Tables/Database");
  ASSERT_NE(database, nullptr);
  database->Initialize();
  // The streamed text is evaluated only when the expectation fails, so the first element exists by
  // then.
  EXPECT_TRUE(log.Texts(platform::LogType::Error).empty()) << log.Texts(platform::LogType::Error)[0];
  EXPECT_TRUE(log.Texts(platform::LogType::Warning).empty()) << log.Texts(platform::LogType::Warning)[0];

  // Every template the tables name is registered.
  const platform::Template named[] = {database->_templateCityCell,
                                      database->_templateProgress,
                                      database->_templateLevelUp,
                                      database->_templateBuildingConstructionHammer,
                                      database->_templateCollectResources,
                                      database->_templateUnitsKilled,
                                      database->_templateDemoHero,
                                      database->_templateArrow,
                                      database->_templateCollectResourceRenderer,
                                      database->_templateSelectionButton,
                                      database->Environment()->Buildings()->_templateBuilding,
                                      database->Environment()->Obstacles()->_template,
                                      database->Durira()->_templateCell,
                                      database->Durira()->_templateCityInfo};
  for (const auto& t : named) EXPECT_TRUE(t.IsValid()) << t.name();
  for (const auto& [key, styles] : database->Environment()->Buildings()->templates)
    for (const auto& [style, record] : styles) EXPECT_TRUE(record.Template().IsValid()) << record.name;
  // The fallbacks the rules name exist, and so do the names the tables use.
  EXPECT_NE(database->GetTroopIcon("no such troop"), nullptr);
  // The log icon falls back through the small one, so this needs "unknown_small" in the shipped
  // units atlas.
  EXPECT_NE(database->GetTroopIconLog("no such troop"), nullptr);
  EXPECT_NE(database->GetHeroIcon("no such hero"), nullptr);
  EXPECT_NE(database->GetHeroStatIcon("no such stat"), nullptr);
  EXPECT_NE(database->GetArtifactIcon("no such item"), nullptr);
  EXPECT_NE(database->GetBuildingSprite("no such building"), nullptr);
  EXPECT_NE(database->GetCitySkillSprite("no such skill"), nullptr);
  EXPECT_NE(database->GetCityIcon("no such city"), nullptr);
  EXPECT_NE(database->GetHeroSkillIcon("no such skill"), nullptr);
  EXPECT_NE(database->GetTroopTypeIcon("no such type"), nullptr);
  // Joins the two city rules: the key fixes a sprite name, and that name must exist in the
  // world-map atlas, "MissingCity" for the last key included.
  for (const char* city : {"adventure1", "town3", "mercenary_camp5", "no such city"})
    EXPECT_NE(database->GetSpriteWorldMap(SO_Database::GetSpriteNameForCity(city)), nullptr) << city;
  // Runs over the enumeration itself, so a resource kind added later fails here until it has an
  // icon.
  for (const auto& entry : Engine::EnumEntries<ResourceKind>())
    EXPECT_NE(database->GetResourceIcon(entry.value), nullptr) << entry.name;
  for (const char* command : {"BUILDING_BUILD_NO", "BUILDING_BUILD_YES", "ARTIFACT_STORAGE",
                              "SELECT_ALL_ARMIES", "BUILDING_UPGRADE", "BUILDING_INFO", "HEROES", "RESOURCES",
                              "TRAINING", "MERCENARIES", "BUILDING_SELECT"})
    EXPECT_NE(database->GetSpriteSelectionButton(command), nullptr) << command;
  // Null would mean that the shipped list of placeholder icons is empty.
  EXPECT_NE(database->GetRandomFakeCoalitionIcon(), nullptr);
  // Asked again, because the lookups since the first check could have warned.
  EXPECT_TRUE(log.Texts(platform::LogType::Warning).empty());
  AssetTables::Clear();
  platform::Resources::SetRoot({});
}
