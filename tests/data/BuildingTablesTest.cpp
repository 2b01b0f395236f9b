// The building and obstacle tables: building looks by kind, level and style with their level fallback,
// building assets by kind, construction scaffolds, craft-order displays, and obstacles with their random
// style and rotation and the connection pieces.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "city/CityComponents.h"
#include "content/Templates.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Environments.h"
#include "data/assets/SO_Obstacles.h"
#include "data/models/MapPosition.h"
#include "platform/Random.h"
#include "platform/resources/Resources.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTree.h"

using testing_support::LogCapture;

namespace {

// Loads the fixture database afresh for each test and works on its two tables directly. The raw
// table pointers own nothing; they are taken from shared pointers reached through the database
// member, which keeps the tables in use during the test.
class BuildingTablesTest : public ::testing::Test {
 protected:
  // The order matters: the old tables are dropped, then the templates and the resource root are
  // set, and only then is the database loaded and initialised. The log is cleared last of these,
  // so message counts in the tests start from zero. The fixed seed makes the random draws
  // repeatable.
  BuildingTablesTest() {
    AssetTables::Clear();
    RegisterContentTemplates();
    platform::Resources::SetRoot(testing_support::SourceRoot() / "tests" / "data" / "fixtures" /
                                 "asset_database");
    database = AssetTables::Load<SO_Database>("Tables/Database");
    database->Initialize();
    buildings = database->Environment()->Buildings().get();
    obstacles = database->Environment()->Obstacles().get();
    log.Clear();
    platform::Random::InitState(7);
  }
  // Puts the shared state back for later tests in the same process: no cached tables and an empty
  // resource root.
  ~BuildingTablesTest() override {
    AssetTables::Clear();
    platform::Resources::SetRoot({});
  }

  // The copy's template name ("<name>(Clone)" without the suffix), or "<none>".
  static std::string TemplateOf(const platform::GameObject* copy) {
    if (copy == nullptr) return "<none>";
    std::string name = copy->name();
    // "Looks/Wall1(Clone)" is cut at index 11 and gives "Looks/Wall1". Without the suffix rfind
    // returns npos, and substr then keeps the whole name.
    return name.substr(0, name.rfind("(Clone)"));
  }

  testing_support::FramePump pump;
  LogCapture log;
  std::shared_ptr<SO_Database> database;
  SO_Buildings* buildings = nullptr;
  SO_Obstacles* obstacles = nullptr;
};

}  // namespace

TEST_F(BuildingTablesTest, LooksFallBackToTheNearestLowerLevelAndWarn) {
  // The barracks have looks at levels 1 and 3. Level 2 therefore falls to 1 and level 5 to 3, each
  // with a warning, while an exact hit is silent. Levels 0 and -1 have nothing at or below them
  // and give no instance, also silently. An empty style selects the same looks as no style.
  struct {
    const char* type;
    std::int32_t level;
    Wire::Text style;
    const char* looks;
    bool warns;
  } cases[] = {
      {"barracks", 1, std::nullopt, "Looks/Barracks1", false},
      {"barracks", 1, "gold", "Looks/Wall1", false},
      {"barracks", 2, std::nullopt, "Looks/Barracks1", true},
      {"barracks", 3, "stone", "Looks/Barracks3Stone", false},
      {"barracks", 5, std::nullopt, "Looks/Barracks3", true},
      {"barracks", 2147483647, "stone", "Looks/Barracks3Stone", true},
      {"Barracks", 3, "", "Looks/Barracks3", false},  // the kind is compared in lower case
      {"barracks", 0, std::nullopt, "<none>", false},
      {"barracks", -1, std::nullopt, "<none>", false},
      {"tower", 1, std::nullopt, "<none>", false},
      {"farm", 4, std::nullopt, "Looks/Foodfarm1", true},  // stored at level 0: its level was no number
  };
  for (const auto& c : cases) {
    // Cleared for each case, because the count below is for this one call.
    log.Clear();
    platform::GameObject* instance = nullptr;
    const bool made = buildings->GetBuildingRendererInstance(std::string(c.type), c.level, c.style, instance);
    EXPECT_EQ(TemplateOf(instance), c.looks) << c.type << " " << c.level;
    // The returned flag and the out parameter have to agree, for hits and misses alike.
    EXPECT_EQ(made, instance != nullptr);
    EXPECT_EQ(log.Count(), c.warns ? 1u : 0u) << c.type << " " << c.level;
    if (c.warns) {
      EXPECT_EQ(log.Lines()[0].type, platform::LogType::Warning);
    }
  }
}

// The level is settled first and the style is looked up only within it. Since level 3 exists, the
// search stays there and fails, even though level 1 could supply the style.
TEST_F(BuildingTablesTest, ALevelWithoutTheStyleIsAnErrorAndLowerLevelsAreNotTried) {
  // Level 1 has "gold", level 3 does not.
  EXPECT_EQ(buildings->GetBuildingRendererInstance(std::string("barracks"), 3, std::string("gold")), nullptr);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_EQ(log.Lines()[0].type, platform::LogType::Error);
  EXPECT_TRUE(log.Contains("type<barracks> level<3> has no style<gold>"));
}

TEST_F(BuildingTablesTest, BuildingAssetsAreFoundByTheirExactKindAndTheLaterEntryWins) {
  EXPECT_NE(buildings->GetBuildingSO(std::string("barracks")), nullptr);
  EXPECT_EQ(buildings->GetBuildingSO(std::string("Barracks")), nullptr) << "assets match case-sensitively";
  EXPECT_EQ(buildings->GetBuildingSO(std::string("")), nullptr) << "an entry without a kind is skipped";
  EXPECT_EQ(buildings->GetBuildingSO(std::nullopt), nullptr);
  auto farm = buildings->GetBuildingSO(std::string("farm"));
  ASSERT_NE(farm, nullptr);
  EXPECT_FALSE(farm->grass()) << "the later entry of a kind replaces the earlier";
  // The two keys are "barracks" and "farm": the entry without a kind is left out and the repeated
  // farm shares one key.
  EXPECT_EQ(buildings->Map().size(), 2u);
  std::shared_ptr<SO_Environment_Building> found;
  EXPECT_TRUE(buildings->GetBuildingSO(std::string("barracks"), found));
  EXPECT_NE(found->audioPickup(), nullptr);
  EXPECT_TRUE(found->grass());
  // Loading the tables attaches no configuration; nothing in this test registers one.
  EXPECT_FALSE(found->configInitialized());
  EXPECT_FALSE(buildings->GetBuildingSO(std::string("tower"), found));
  // A miss also clears the out parameter, which still held the barracks from the call before.
  EXPECT_EQ(found, nullptr);

  // The map is made once: later changes of the list are not seen.
  buildings->_buildings.clear();
  EXPECT_NE(buildings->GetBuildingSO(std::string("barracks")), nullptr);
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(BuildingTablesTest, ScaffoldsGoByTheFootprintsWidthAndCarryANewConstructionRenderer) {
  struct {
    int width;
    const char* scaffold;
  } cases[] = {{1, "Construction1x1"}, {2, "Construction2x2"}, {3, "Construction3x3"},
               {0, "<none>"},          {4, "<none>"},          {-1, "<none>"}};
  for (const auto& c : cases) {
    // The height stays 1 in every case, yet width 3 gives the 3x3 scaffold: only the width
    // decides. Widths outside 1 to 3 give null.
    auto* renderer = buildings->GetBuildingConstructionInstance(MapPosition::Create(c.width, 1));
    EXPECT_EQ(TemplateOf(renderer ? renderer->gameObject() : nullptr), c.scaffold) << c.width;
    if (renderer) {
      // Exactly one, so the renderer is not added on top of another one on the same copy.
      EXPECT_EQ(renderer->gameObject()->GetComponents<CityBuildingConstructionRenderer>().size(), 1u);
    }
  }
  EXPECT_EQ(buildings->GetBuildingConstructionInstance(nullptr), nullptr);

  EXPECT_EQ(TemplateOf(buildings->GetCraftOrderRenderer(std::string("barracks"))), "CraftOrderBarracks")
      << "the last entry of the type";
  // Craft-order types match case-sensitively, unlike the looks. A type that is not found, or no
  // type, falls back to the troops display.
  EXPECT_EQ(TemplateOf(buildings->GetCraftOrderRenderer(std::string("Barracks"))), "CraftOrderTroops");
  EXPECT_EQ(TemplateOf(buildings->GetCraftOrderRenderer(std::nullopt)), "CraftOrderTroops");
  // With the fallback template emptied, a type that has no entry of its own gives null.
  buildings->_templateCraftOrderTroops = platform::Template();
  EXPECT_EQ(buildings->GetCraftOrderRenderer(std::string("farm")), nullptr);

  CityObjectBuilding* building = buildings->GetBuildingInstance();
  ASSERT_NE(building, nullptr);
  // None of the misses above, nor the null footprint, writes a message.
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(BuildingTablesTest, ObstaclesDrawTheirStylesEquallyAndTurnByQuarterTurns) {
  std::map<std::string, int> looks;
  std::map<int, int> angles;
  const int draws = 3000;
  for (int i = 0; i < draws; ++i) {
    CityObjectObstacle* obstacle = nullptr;
    ASSERT_TRUE(obstacles->GetObstacleInstance(CityTile::ROCK, obstacle));
    ASSERT_NE(obstacle, nullptr);
    // One style is drawn per obstacle and hung under the dynamic renderers; the name and the angle
    // are then read from that child.
    ASSERT_EQ(obstacle->renderersDynamic()->childCount(), 1);
    platform::Transform* drawn = obstacle->renderersDynamic()->GetChild(0);
    EXPECT_EQ(drawn->localPosition(), platform::Vector3());
    ++looks[TemplateOf(drawn->gameObject())];
    const float y = drawn->localEulerAngles().y;
    // Rounding absorbs float error, and the remainder joins a full turn with zero: 359.99998
    // rounds to 360 and counts as 0. Otherwise a fifth angle could appear in the map.
    ++angles[static_cast<int>(std::lround(y)) % 360];
    // Destroyed at once, as no frame passes inside the loop and 3000 obstacles would otherwise
    // pile up.
    platform::Object::DestroyImmediate(obstacle->gameObject());
  }
  // The loop below visits only names that were drawn, so a style that never came up has to be
  // caught by this count.
  EXPECT_EQ(looks.size(), 3u);
  // With 3000 draws and three styles, 1000 are expected for each, give or take 250. The standard
  // deviation is about 26, so an even draw stays well inside the band.
  for (const auto& [name, count] : looks) EXPECT_NEAR(count, draws / 3, draws / 12) << name;
  EXPECT_EQ(angles.size(), 4u);
  for (const auto& [angle, count] : angles) {
    EXPECT_EQ(angle % 90, 0) << angle;
    // Four angles share the draws: 750 expected for each, with the same margin of 250.
    EXPECT_NEAR(count, draws / 4, draws / 12) << angle;
  }

  // Repeated because the style is drawn at random: a pick that ran past a list of one would show
  // up over 20 tries. This also uses the lookup by name instead of by tile.
  for (int i = 0; i < 20; ++i) {
    CityObjectObstacle* tree = nullptr;
    ASSERT_TRUE(obstacles->GetObstacleInstance(std::string("tree"), tree));
    EXPECT_EQ(TemplateOf(tree->renderersDynamic()->GetChild(0)->gameObject()), "Looks/Tree0")
        << "its one style";
  }
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(BuildingTablesTest, UnknownObstacleKindsAndAMissingGenericTemplateGiveNothing) {
  CityObjectObstacle* obstacle = nullptr;
  EXPECT_FALSE(obstacles->GetObstacleInstance(CityTile::WATER, obstacle));
  EXPECT_EQ(obstacle, nullptr);
  EXPECT_FALSE(obstacles->GetObstacleInstance(std::nullopt, obstacle));
  EXPECT_FALSE(obstacles->GetObstacleInstance(std::string("ROCK"), obstacle))
      << "kinds are stored in lower case";
  obstacles->_template = platform::Template();
  // ROCK is a known kind, so the failure here comes from the emptied generic template alone.
  EXPECT_FALSE(obstacles->GetObstacleInstance(CityTile::ROCK, obstacle));
  EXPECT_EQ(log.Count(), 0u);

  // Connection pieces do not depend on the generic template: this one is still made after it was
  // emptied above.
  EXPECT_EQ(TemplateOf(obstacles->GetTileConnectionInstance(CityTile::ROCK)), "ConnectionRock1");
  EXPECT_EQ(obstacles->GetTileConnectionInstance(CityTile::TREE), nullptr) << "no tree pieces in the fixture";
  // Tiles without connection pieces give null, whether or not they are an obstacle kind.
  EXPECT_EQ(obstacles->GetTileConnectionInstance(CityTile::WATER), nullptr);
  EXPECT_EQ(obstacles->GetTileConnectionInstance(CityTile::GRASS), nullptr);
}
