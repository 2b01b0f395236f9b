// The city cell: its hex colour over the entity views on it, the placement and terraform rules, fog by state
// and flag, links to objects that went away, and the batching of the player's armies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Environments.h"
#include "data/assets/SO_Materials.h"
#include "data/assets/SO_Obstacles.h"
#include "data/core/AppService.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "tests/city/CityFixture.h"

namespace city_test {
namespace {

// Lays out small grids from text pictures, puts buildings, trees and army views on their cells,
// and checks what a cell then shows or allows. PlaceBuilding() links a building to every cell of
// its footprint, while PlaceTree() sets a tree on one cell. Armies go in through
// AddCombatEntity(), which both recolours the hex and regroups the player's armies. No test here
// steps a frame: the effects must be there as soon as the call returns. Expected materials are
// taken from the same application database that the fixture's hub provides.
class CityCellTest : public CityTest {
 protected:
  SO_Materials& materials() { return *AppService::Database()->Materials(); }

  // A building of the kind on the grid, anchored at (x, y), covering its footprint.
  CityObjectBuilding* PlaceBuilding(CityGrid* grid, const std::string& kind, int x, int y) {
    CityObjectBuilding* building = AppService::Database()->Environment()->Buildings()->GetBuildingInstance();
    // The model has to be set before size() is read, as the footprint is dereferenced on the next
    // line. For the kinds configured in the fixture it is 3 by 3 for CASTLE and 2 by 2 for
    // foodfarm.
    building->SetOrUpdateModel(MakeBuilding(next++, kind, x, y));
    MapPosition size = *building->size();
    // The anchor is the corner with the highest x and y, so the matrix reaches towards zero: a
    // foodfarm at (3, 3) takes (2, 2), (3, 2), (2, 3) and (3, 3).
    building->Place(grid->GetCellMatrix(*grid->GetCell(x, y), size));
    return building;
  }
  CityObjectObstacle* PlaceTree(CityGrid* grid, int x, int y) {
    CityObjectObstacle* tree = nullptr;
    EXPECT_TRUE(AppService::Database()->Environment()->Obstacles()->GetObstacleInstance(CityTile::TREE, tree));
    auto model = std::make_shared<CityObstacleModel>();
    model->type = CityTile::TREE;
    model->position = MapPosition::Create(x, y);
    tree->SetOrUpdateModel(model);
    grid->GetCell(x, y)->SetEnvironment(tree);
    return tree;
  }
  // Source of building ids. Each test gets its own fixture object, so the count starts at 1 again
  // and ids stay distinct within a test.
  std::int64_t next = 1;
};

TEST_F(CityCellTest, TheHexColourFollowsWhoStandsOnTheCellAndWhetherOneOfThemIsSelected) {
  CityGrid* grid = MakeGrid(MakeCity({"..x"}));
  CityCell* cell = grid->GetCell(0, 0);
  platform::MeshRenderer* hex = cell->_hexRenderer.get();
  ASSERT_NE(hex, nullptr);
  EXPECT_EQ(hex->material, materials().cellHexEmpty());

  struct Case {
    const char* what;
    std::vector<std::pair<AttitudeKind, bool>> entities;  // attitude, selected
    // An ally alone expects the same material as an empty cell: allies do not count towards the
    // hex colour.
    std::shared_ptr<platform::Material> expected;
  };
  const Case cases[] = {
      {"nobody", {}, materials().cellHexEmpty()},
      {"an owned army", {{AttitudeKind::Owner, false}}, materials().cellHexAllyUnselected()},
      {"an owned, selected army", {{AttitudeKind::Owner, true}}, materials().cellHexAllySelected()},
      {"an enemy", {{AttitudeKind::Enemy, false}}, materials().cellHexEnemy()},
      {"owned and enemy", {{AttitudeKind::Owner, true}, {AttitudeKind::Enemy, false}}, materials().cellHexMixed()},
      {"an ally only", {{AttitudeKind::Ally, false}}, materials().cellHexEmpty()},
  };
  // The cases use up ids 1 to 6; the armies added further down take 50 and 60, clear of that
  // range.
  std::int64_t id = 1;
  for (const Case& c : cases) {
    std::vector<AbstractCombatEntity*> added;
    for (const auto& [attitude, selected] : c.entities) {
      // The selection is made before the army joins, so the cell must pick up an existing
      // selection when it adds the army. Selecting after joining is checked separately below.
      added.push_back(MakeEntity(id++, attitude, selected));
      EXPECT_TRUE(cell->AddCombatEntity(added.back()));
    }
    EXPECT_EQ(hex->material, c.expected) << c.what;
    // A database slot without a material is allowed for: the renderer then has to be off instead
    // of drawing with nothing.
    EXPECT_EQ(hex->enabled(), c.expected != nullptr) << c.what;
    for (AbstractCombatEntity* entity : added) EXPECT_TRUE(cell->RemoveCombatEntity(entity));
    // Each case must leave the cell as it found it, otherwise the next one would start with a
    // wrong colour.
    EXPECT_EQ(hex->material, materials().cellHexEmpty()) << "after " << c.what << " left";
  }

  // Selecting a registered army recolours the cell; a second registration of its id is refused.
  AbstractCombatEntity* army = MakeEntity(50, AttitudeKind::Owner);
  ASSERT_TRUE(cell->AddCombatEntity(army));
  // The refused second call must not disturb the first registration; the colour changes that
  // follow show that the army is still known to the cell.
  EXPECT_FALSE(cell->AddCombatEntity(army));
  army->INTERNAL_OnSelected();
  EXPECT_EQ(hex->material, materials().cellHexAllySelected());
  army->INTERNAL_OnDeselected();
  EXPECT_EQ(hex->material, materials().cellHexAllyUnselected());

  // An inaccessible cell shows its locked colour after its own initialisation until it is recoloured, then no
  // hex at all (the grid's build recolours every cell on the desktop).
  CityCell* locked = grid->GetCell(2, 0);
  EXPECT_FALSE(locked->_hexRenderer->enabled());
  locked->Initialize(grid, locked->model());
  EXPECT_EQ(locked->_hexRenderer->material, materials().cellHexLocked());
  EXPECT_TRUE(locked->_hexRenderer->enabled());
  // Adding an enemy triggers the recolouring. On an accessible cell this would give the enemy
  // colour, but lack of access takes precedence and switches the hex off.
  locked->AddCombatEntity(MakeEntity(60, AttitudeKind::Enemy));
  EXPECT_FALSE(locked->_hexRenderer->enabled());
}

TEST_F(CityCellTest, PlacementAndTerraformingDependOnAccessWhatStandsThereAndTheKindsTerrains) {
  // The castle anchored at (4, 4) covers x and y 2 to 4.
  CityGrid* grid = MakeGrid(MakeCity({".....x", "......", "......", "......", "......", ".....s"}));
  PlaceBuilding(grid, "CASTLE", 4, 4);
  PlaceTree(grid, 0, 0);
  struct Case {
    const char* what;
    int x, y;
    const char* kind;
    // The two answers differ on purpose: a tree, a forbidden terrain or an unknown kind blocks
    // placing but not terraforming, while a building or lack of access blocks both.
    bool canPlace, canTerraform;
  };
  const Case cases[] = {
      {"free grass", 1, 1, "CASTLE", true, true},
      {"not accessible", 5, 0, "CASTLE", false, false},
      {"the building's anchor", 4, 4, "CASTLE", false, false},
      {"covered by the building", 3, 3, "CASTLE", false, false},
      {"the tree's cell", 0, 0, "CASTLE", false, true},
      {"sand, for a grass-only kind", 5, 5, "CASTLE", false, true},
      {"a kind without configuration", 1, 1, "tower", false, true},
  };
  for (const Case& c : cases) {
    CityCell* cell = grid->GetCell(c.x, c.y);
    // CanPlace() judges this one cell, not the footprint. A CASTLE at (1, 1) would reach down to
    // -1 on both axes, and the answer is still true.
    EXPECT_EQ(cell->CanPlace(c.kind), c.canPlace) << c.what;
    EXPECT_EQ(cell->CanTerraform(), c.canTerraform) << c.what;
  }
  EXPECT_EQ(grid->GetCell(4, 4)->_terraformContent->material, materials().cellTerraformUnavailableContent());
  EXPECT_EQ(grid->GetCell(0, 0)->_terraformContent->material, materials().cellTerraformAvailableContent());
}

TEST_F(CityCellTest, FogShowsForTheFogStatesWhileTheFlagIsOn) {
  CityGrid* grid = MakeGrid(MakeCity({"."}));
  CityCell* cell = grid->GetCell(0, 0);
  struct Case {
    CityFogState state;
    bool fogOfWar;
    bool shown;
    std::shared_ptr<platform::Material> material;
  };
  const Case cases[] = {
      {CityFogState::WasHere, true, true, materials().cellHexFogSemi()},
      {CityFogState::WasHere, false, false, materials().cellHexFogSemi()},
      {CityFogState::None, true, true, materials().cellHexFogFull()},
      {CityFogState::SeeNow, true, false, nullptr},
      {CityFogState::SeeNow, false, false, nullptr},
  };
  for (const Case& c : cases) {
    // The flag is first set to the opposite value, so the last call is a real change and the state
    // arrives under the other setting. For WasHere with fog on, the sequence is off, WasHere, on.
    cell->SetFogOfWar(!c.fogOfWar);
    cell->SetFogState(c.state);
    cell->SetFogOfWar(c.fogOfWar);
    EXPECT_EQ(cell->_hexFogRenderer->enabled(), c.shown) << Engine::EnumToString(c.state) << " " << c.fogOfWar;
    // The material follows the state alone and the renderer's switch follows state and flag:
    // WasHere with fog off keeps the half-fog material on a disabled renderer.
    EXPECT_EQ(cell->_hexFogRenderer->material, c.material) << Engine::EnumToString(c.state);
  }
}

TEST_F(CityCellTest, LinksToABuildingThatMovedOrWentAwayAreDroppedWhenRead) {
  CityGrid* grid = MakeGrid(MakeCity(std::vector<std::string>(6, "......")));
  CityObjectBuilding* farm = PlaceBuilding(grid, "foodfarm", 3, 3);
  EXPECT_TRUE(grid->GetCell(2, 2)->ContainsBuilding());
  EXPECT_EQ(grid->GetCell(2, 2)->Environment(), farm);
  platform::Object::DestroyImmediate(farm->gameObject());
  for (auto [x, y] : {std::pair{3, 3}, {2, 3}, {3, 2}, {2, 2}}) {
    // ContainsEnvironment() is the read that finds the building gone, and RootCell() then shows
    // that the link was cleared as well. The list has the anchor first and then the three cells
    // that pointed to it.
    EXPECT_FALSE(grid->GetCell(x, y)->ContainsEnvironment()) << x << "," << y;
    EXPECT_EQ(grid->GetCell(x, y)->RootCell(), nullptr) << "the stale link is gone";
  }

  CityObjectBuilding* moved = PlaceBuilding(grid, "foodfarm", 1, 1);
  // Only the model's position changes; the grid is not told. The cells must notice by themselves
  // that the building's position no longer matches their link, for the anchor (1, 1) and for the
  // covered cell (0, 0).
  moved->model()->position = MapPosition::Create(5, 5);
  EXPECT_FALSE(grid->GetCell(1, 1)->IsBuildingMaster()) << "the object now stands elsewhere";
  EXPECT_FALSE(grid->GetCell(0, 0)->IsBuildingSlave());
  EXPECT_TRUE(grid->GetCell(0, 0)->CanPlace("foodfarm"));
}

TEST_F(CityCellTest, ThePlayersStillArmiesOnACellShowAsOneFigureCountingThemAll) {
  CityGrid* grid = MakeGrid(MakeCity({"."}));
  CityCell* cell = grid->GetCell(0, 0);
  // The order of joining decides who is drawn: the first still army stands for the group and the
  // later ones are hidden.
  std::vector<TestArmyView*> armies{MakeEntity(1, AttitudeKind::Owner), MakeEntity(2, AttitudeKind::Owner),
                                    MakeEntity(3, AttitudeKind::Owner)};
  AbstractCombatEntity* enemy = MakeEntity(9, AttitudeKind::Enemy);
  for (TestArmyView* army : armies) cell->AddCombatEntity(army);
  cell->AddCombatEntity(enemy);
  EXPECT_TRUE(armies[0]->IsRendered());
  EXPECT_FALSE(armies[1]->IsRendered());
  EXPECT_FALSE(armies[2]->IsRendered());
  // Hidden armies carry the full count on their banners too, so whichever takes over as the drawn
  // one already has the right number.
  for (TestArmyView* army : armies) EXPECT_EQ(army->bannerArmyCount(), 3);
  EXPECT_TRUE(enemy->IsRendered()) << "other attitudes are not batched";
  EXPECT_EQ(cell->GetRenderingEntity(AttitudeKind::Owner), armies[0]);
  EXPECT_TRUE(cell->ContainsCombatEntitiesWithDifferentAttitudes());

  // The first one walks off: it stays drawn on its own, the other two become one figure of 2.
  const int refreshes = armies[1]->rendererStateRefreshes;
  // An offset of the renderer node from its cell position marks an army as walking, which takes it
  // out of the group.
  armies[0]->_rendererTransform->SetLocalPosition(platform::Vector3(0.3f, 0.0f, 0.0f));
  // The test asks for the regrouping itself, as nobody joins or leaves the cell here.
  cell->BatchOwnedArmies();
  EXPECT_TRUE(armies[0]->IsRendered());
  EXPECT_EQ(armies[0]->bannerArmyCount(), 1);
  EXPECT_TRUE(armies[1]->IsRendered());
  EXPECT_FALSE(armies[2]->IsRendered());
  EXPECT_EQ(armies[1]->bannerArmyCount(), 2);
  EXPECT_EQ(armies[2]->bannerArmyCount(), 2);
  EXPECT_EQ(armies[1]->rendererStateRefreshes, refreshes + 1) << "the new leader of a stack is refreshed";
}

// Counts how often the figure under a view's renderer node is switched on and off.
class SwitchProbe : public platform::Component {
 public:
  void OnEnable() override { ++enabled; }
  void OnDisable() override { ++disabled; }
  // The sum also reveals a figure hidden and shown again within one call, which IsRendered() could
  // not tell from no change.
  int switches() const { return enabled + disabled; }
  int enabled = 0;
  int disabled = 0;
};

TEST_F(CityCellTest, BatchingSwitchesOnlyTheFiguresAndBannersWhoseVisibilityChanges) {
  CityGrid* grid = MakeGrid(MakeCity({"."}));
  CityCell* cell = grid->GetCell(0, 0);
  std::vector<TestArmyView*> armies;
  std::vector<SwitchProbe*> figures;
  std::vector<SwitchProbe*> banners;
  auto add = [&](std::int64_t id) {
    TestArmyView* army = MakeEntity(id, AttitudeKind::Owner);
    // The probe goes on before the army joins the cell, so that the switching done by the first
    // batching is counted as well.
    figures.push_back(army->_rendererTransform->gameObject()->AddComponent<SwitchProbe>());
    platform::GameObject* flag = platform::GameObject::Create("Flag");
    flag->transform()->SetParent(army->_banner->transform(), false);
    // The flag replaces the banner's renderer object, so its probe records the banner's own
    // switching apart from that of the figure.
    army->_banner->_renderer = flag;
    banners.push_back(flag->AddComponent<SwitchProbe>());
    armies.push_back(army);
    cell->AddCombatEntity(army);
  };
  auto switches = [](const std::vector<SwitchProbe*>& probes) {
    std::vector<int> counts;
    for (const SwitchProbe* probe : probes) counts.push_back(probe->switches());
    return counts;
  };
  for (std::int64_t id = 1; id <= 4; ++id) add(id);
  ASSERT_TRUE(armies[0]->IsRendered());
  for (std::size_t i = 1; i < armies.size(); ++i) ASSERT_FALSE(armies[i]->IsRendered());

  // A fifth still army joins: only its own figure goes; the others, hidden or shown, are left alone.
  std::vector<int> figuresBefore = switches(figures);
  std::vector<int> bannersBefore = switches(banners);
  add(5);
  EXPECT_FALSE(armies[4]->IsRendered());
  // The snapshots were taken before the fifth army joined and hold four entries, hence the fixed
  // bound.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(figures[i]->switches(), figuresBefore[i]) << "army " << i + 1;
    EXPECT_EQ(banners[i]->switches(), bannersBefore[i]) << "army " << i + 1 << ": its banner showed a count already";
  }
  // The number on the banners goes from 4 to 5 by changing the text, without switching a banner
  // off and on.
  for (TestArmyView* army : armies) EXPECT_EQ(army->bannerArmyCount(), 5);

  // The leader leaves: the next one shows, and nobody else is switched.
  figuresBefore = switches(figures);
  bannersBefore = switches(banners);
  const int enabledBefore = figures[1]->enabled;
  // Removal regroups the remaining armies by itself, in contrast to the walking army above, where
  // the test had to call for it.
  cell->RemoveCombatEntity(armies[0]);
  EXPECT_TRUE(armies[1]->IsRendered());
  EXPECT_EQ(figures[1]->enabled, enabledBefore + 1) << "shown once";
  EXPECT_EQ(figures[1]->switches(), figuresBefore[1] + 1) << "and not hidden on the way";
  for (std::size_t i = 2; i < armies.size(); ++i) {
    EXPECT_FALSE(armies[i]->IsRendered());
    EXPECT_EQ(figures[i]->switches(), figuresBefore[i]) << "army " << i + 1;
  }
  // Army 1 is left out because it is no longer on the cell; the four that remain show 4 instead of
  // 5.
  for (std::size_t i = 1; i < armies.size(); ++i) {
    EXPECT_EQ(banners[i]->switches(), bannersBefore[i]) << "army " << i + 1;
    EXPECT_EQ(armies[i]->bannerArmyCount(), 4);
  }
}

}  // namespace
}  // namespace city_test
