// The city grid: cell lookups and their edges, footprints and rings, world points to cells, the placement
// search, fog and model changes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "city/combat/CombatUpdateModel.h"
#include "data/events/EventManager.h"
#include "tests/city/CityFixture.h"

namespace city_test {
namespace {

using Positions = std::vector<std::optional<MapPosition>>;

// A null cell becomes an empty optional instead of being dropped, so an expected list can also say
// at which place in the order a cell is missing.
Positions PositionsOf(const std::vector<CityCell*>& cells) {
  Positions out;
  for (CityCell* cell : cells) {
    out.push_back(cell != nullptr ? std::optional<MapPosition>(*cell->position()) : std::nullopt);
  }
  return out;
}

// One string for each grid row and one character for each cell: Rows(10, 8) gives 8 strings of 10
// characters, so x runs from 0 to 9 and y from 0 to 7.
std::vector<std::string> Rows(int width, int height, char fill = '.') {
  return std::vector<std::string>(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), fill));
}

class CityGridTest : public CityTest {};

TEST_F(CityGridTest, CellLookupsAnswerInsideTheGridOnlyAndLogBeforeTheFirstBuild) {
  // This grid never gets a city, so it has no cells to look in. The lookup has to answer null and
  // log a single error rather than fail.
  auto* empty = platform::GameObject::Create("Empty")->AddComponent<CityGrid>();
  EXPECT_EQ(empty->GetCell(0, 0), nullptr);
  EXPECT_EQ(log.Texts(platform::LogType::Error), (std::vector<std::string>{"CityGrid.GetCell: no _cellMatrix"}));

  CityGrid* grid = MakeGrid(MakeCity(Rows(10, 8)));
  struct Case {
    int x, y;
    bool found;
  };
  // With 10 columns and 8 rows, (9, 7) is the last valid cell, while x = 10 and y = 8 are the
  // first values past the edges. The unequal sides would expose swapped axes.
  for (const Case& c : {Case{-1, 0, false}, Case{10, 0, false}, Case{0, 8, false}, Case{0, -1, false},
                        Case{9, 7, true}, Case{0, 0, true}}) {
    CityCell* cell = grid->GetCell(c.x, c.y);
    ASSERT_EQ(cell != nullptr, c.found) << c.x << "," << c.y;
    if (cell != nullptr) {
      EXPECT_EQ(*cell->position(), MapPosition(c.x, c.y));
    }
  }
  EXPECT_EQ(grid->GetCell(9, 7)->gameObject()->name(), "9,7");
}

TEST_F(CityGridTest, FootprintsGrowTowardSmallerCoordinatesRowByRowAndRingsListTheBorderRowByRow) {
  CityGrid* grid = MakeGrid(MakeCity(Rows(10, 10)));
  // size.x along grid x, size.y along grid y, as the placer's tiles and the placement offset count them.
  MapPosition size(2, 3);
  // The given cell is the corner with the largest coordinates. Size (2, 3) from (5, 5) takes x 5
  // and 4 in row 5, then in rows 4 and 3, which makes six cells.
  EXPECT_EQ(PositionsOf(grid->GetCellMatrix(*grid->GetCell(5, 5), size)),
            (Positions{MapPosition(5, 5), MapPosition(4, 5), MapPosition(5, 4), MapPosition(4, 4), MapPosition(5, 3),
                       MapPosition(4, 3)}));
  MapPosition wide(3, 2);
  // The same six-cell area with its sides exchanged: x 5 to 3 in rows 5 and 4. An implementation
  // that mixed up the axes would pass for one of the two sizes at most.
  EXPECT_EQ(PositionsOf(grid->GetCellMatrix(*grid->GetCell(5, 5), wide)),
            (Positions{MapPosition(5, 5), MapPosition(4, 5), MapPosition(3, 5), MapPosition(5, 4), MapPosition(4, 4),
                       MapPosition(3, 4)}));
  MapPosition negative(-2, 1);
  // The size must be a named variable here, because the call changes it. With no columns left
  // there is nothing to list, although the other component is a valid 1.
  EXPECT_TRUE(grid->GetCellMatrix(*grid->GetCell(5, 5), negative).empty());
  EXPECT_EQ(negative, MapPosition(0, 1)) << "a negative size component is written back as 0";

  std::vector<CityCell*> ring;
  // Distance 1 means the 3 x 3 block around the cell without the cell itself. Unlike a footprint,
  // a ring is listed with x and y rising, from (4, 4) to (6, 6).
  EXPECT_TRUE(grid->GetCellMatrixOutline(*grid->GetCell(5, 5), 1, ring));
  EXPECT_EQ(PositionsOf(ring), (Positions{MapPosition(4, 4), MapPosition(5, 4), MapPosition(6, 4), MapPosition(4, 5),
                                          MapPosition(6, 5), MapPosition(4, 6), MapPosition(5, 6), MapPosition(6, 6)}));
  // A ring that leaves the grid answers false but still fills the list with all eight places.
  // Around (0, 0) five of them lie outside and stay null, so callers must check each entry.
  EXPECT_FALSE(grid->GetCellMatrixOutline(*grid->GetCell(0, 0), 1, ring));
  EXPECT_EQ(PositionsOf(ring), (Positions{std::nullopt, std::nullopt, std::nullopt, std::nullopt, MapPosition(1, 0),
                                          std::nullopt, MapPosition(0, 1), MapPosition(1, 1)}));
  // A zero component makes no ring at all. The list still holds eight entries from the call
  // before, so finding it empty shows that the call clears it.
  EXPECT_FALSE(grid->GetCellMatrixOutline(*grid->GetCell(5, 5), MapPosition(0, 2), ring));
  EXPECT_TRUE(ring.empty());
  // Distance 2 is the border of a 5 x 5 block: 25 cells less the inner 9 leaves 16.
  EXPECT_EQ(grid->GetCellMatrixOutline(*grid->GetCell(5, 5), 2).size(), 16u);
}

TEST_F(CityGridTest, WorldPointsMapToTheCellWhoseRightAndUpperEdgesTheyTouch) {
  // A 10 x 10 grid is centred on its parent: cell (x, y) stands at (x - 4.5, 0, y - 4.5).
  CityGrid* grid = MakeGrid(MakeCity(Rows(10, 10)));
  EXPECT_EQ(grid->GetCell(0, 0)->worldPosition(), platform::Vector3(-4.5f, 0.0f, -4.5f));
  struct Case {
    platform::Vector3 point;
    bool clamp;
    std::optional<MapPosition> cell;
  };
  // A column owns its right border but not its left: column 3 covers -2 < x <= -1, so x = -1
  // belongs to it and -0.99 to column 4. Rows work alike: z = 0 lies between rows 4 and 5 and goes
  // to row 4.
  const Case cases[] = {
      {{3.5f - 4.5f, 0, 0.0f}, false, MapPosition(3, 4)},  // on the border between columns 3 and 4
      {{3.51f - 4.5f, 0, 0.0f}, false, MapPosition(4, 4)},
      {{-5.0f, 0, 0.0f}, false, std::nullopt},  // the grid's own left edge is outside
      {{100.0f, 0, 0.0f}, false, std::nullopt},
      {{100.0f, 0, 0.0f}, true, MapPosition(9, 4)},
      {{-100.0f, 0, -100.0f}, true, MapPosition(0, 0)},
  };
  for (const Case& c : cases) {
    // Without clamping, a point outside gives null. With clamping, each axis is pulled to the
    // nearest edge cell by itself, so x = 100 gives column 9 while z = 0 keeps row 4.
    CityCell* cell = grid->GetCell(c.point, c.clamp);
    EXPECT_EQ(cell != nullptr ? std::optional<MapPosition>(*cell->position()) : std::nullopt, c.cell)
        << c.point.x << "," << c.point.z << " clamp " << c.clamp;
  }
  // These corners are the centres of cells (0, 0) and (9, 9), half a cell inside the outer edges
  // at -5 and 5.
  const auto bounds = grid->GetBoundsClamped();
  EXPECT_EQ(bounds[0], platform::Vector3(-4.5f, 0.0f, -4.5f));
  EXPECT_EQ(bounds[2], platform::Vector3(4.5f, 0.0f, 4.5f));
}

TEST_F(CityGridTest, ThePlacementSearchTriesTheCentreFirstThenTheNearestRingLowestRowFirst) {
  // The search begins at the cell under the middle of the screen, so the camera has to be in place
  // before the first query.
  TopCamera();
  // 9 x 9 around the origin: the screen centre is over cell (4, 4).
  CityGrid* grid = MakeGrid(MakeCity(Rows(9, 9)));
  std::vector<CityCell*> cells;
  ASSERT_TRUE(grid->GetAvailablePlacement(MapPosition(1, 1), "foodfarm", cells));
  EXPECT_EQ(PositionsOf(cells), (Positions{MapPosition(4, 4)}));

  // The same list is passed again, and its first entry is the cell the footprint is rooted on. The
  // centre is still free here, so it is the size that moves the root away from it.
  ASSERT_TRUE(grid->GetAvailablePlacement(MapPosition(2, 2), "foodfarm", cells));
  EXPECT_EQ(*cells.front()->position(), MapPosition(3, 3))
      << "a 2 x 2 footprint is never rooted on the centre: the first ring cell, lowest row, smallest x";

  // Water everywhere: no kind fits, every ring is tried, and no cells come back.
  CityGrid* wet = MakeGrid(MakeCity(Rows(5, 5, 'w'), AttitudeKind::Owner, 2));
  // The list starts with one null entry so that the check for an empty list proves the failed
  // search cleared it.
  cells = {nullptr};
  EXPECT_FALSE(wet->GetAvailablePlacement(MapPosition(1, 1), "foodfarm", cells));
  EXPECT_TRUE(cells.empty());
}

TEST_F(CityGridTest, AFreeRectangleMustLieInsideTheGridAndHoldNoObject) {
  CityGrid* grid = MakeGrid(MakeCity(Rows(6, 4)));
  // This rectangle grows toward larger coordinates, the opposite of a footprint. From (4, 2) it
  // covers columns 4 and 5 and rows 2 and 3, just reaching the last column and row of a 6 x 4
  // grid.
  EXPECT_TRUE(grid->IsRectFree(4, 2, MapPosition(2, 2)));
  EXPECT_FALSE(grid->IsRectFree(5, 2, MapPosition(2, 2))) << "reaches past the right edge";
  EXPECT_FALSE(grid->IsRectFree(-1, 0, MapPosition(1, 1)));
}

// The default state stands for the cells that are not listed, and each listed position overrides
// it for one cell.
std::shared_ptr<CityFogModel> Fog(CityFogState defaultState,
                                  std::initializer_list<std::pair<MapPosition, CityFogState>> cells) {
  auto fog = std::make_shared<CityFogModel>();
  fog->defaultState = defaultState;
  fog->cells = std::make_shared<Wire::OrderedDictionary<std::shared_ptr<MapPosition>, CityFogState>>();
  for (const auto& [at, state] : cells) fog->cells->Set(std::make_shared<MapPosition>(at), state);
  return fog;
}

TEST_F(CityGridTest, FogComesFromTheModelAndFromCombatDeltasAndAnEqualFogChangesNothing) {
  auto city = MakeCity(Rows(3, 2));
  city->fog = Fog(CityFogState::WasHere, {{MapPosition(1, 0), CityFogState::SeeNow}});
  CityGrid* grid = MakeGrid(city);
  EXPECT_EQ(grid->GetCell(0, 0)->fogState(), CityFogState::WasHere);
  EXPECT_EQ(grid->GetCell(1, 0)->fogState(), CityFogState::SeeNow);

  // The cell is set by hand to a state the stored fog does not give it. If the same fog were
  // applied again, the cell would return to WasHere and show it.
  grid->GetCell(0, 0)->SetFogState(CityFogState::None);
  grid->OnModelChanged(city->fog);
  EXPECT_EQ(grid->GetCell(0, 0)->fogState(), CityFogState::None) << "the stored fog again changes no cell";
  // This fog lists no cells, so its default alone must reach the whole grid, including the cell
  // changed by hand and the one listed before.
  grid->OnModelChanged(Fog(CityFogState::SeeNow, {}));
  grid->ForEach([](CityCell& cell) { EXPECT_EQ(cell.fogState(), CityFogState::SeeNow) << cell.ToString(); });

  auto update = std::make_shared<CombatUpdateModel>();
  // In a 3 x 2 grid (2, 1) is the last cell and (7, 7) lies outside. The default None must not be
  // applied, or the cells not listed would lose their SeeNow.
  update->updateFog = Fog(CityFogState::None, {{MapPosition(2, 1), CityFogState::WasHere},
                                                {MapPosition(7, 7), CityFogState::SeeNow}});
  log.Clear();
  // The update is raised as an event and not handed to the grid, so this also proves that the grid
  // has subscribed.
  EventManager::ServerModelEvent<CombatUpdateModel>::ModelChanged(update);
  EXPECT_EQ(grid->GetCell(2, 1)->fogState(), CityFogState::WasHere);
  EXPECT_EQ(grid->GetCell(0, 1)->fogState(), CityFogState::SeeNow) << "a delta sets only the cells it lists";
  EXPECT_EQ(log.Texts(platform::LogType::Error), (std::vector<std::string>{"[7,7] => SeeNow. No such position."}));

  // The grid must remove its handlers when it is destroyed, or a later combat update would call
  // into a dead object. Immediate destruction lets the counts be read at once.
  platform::Object::DestroyImmediate(grid->gameObject());
  EXPECT_EQ(EventManager::ServerModelEvent<CombatUpdateModel>::OnModelChanged().Count(), 0u);
  EXPECT_EQ(EventManager::ServerModelEvent<CombatUpdateModel>::OnModelAppeared().Count(), 0u);
}

TEST_F(CityGridTest, ACityChangeReinitialisesOnlyTheCellsThatChanged) {
  auto city = MakeCity(Rows(3, 2));
  CityGrid* grid = MakeGrid(city);
  CityCell* kept = grid->GetCell(0, 0);
  // The name serves as a marker: a cell is named after its position when it is set up, so doing
  // that again would turn it back into "0,0".
  kept->gameObject()->SetName("kept");
  // Only the cell at x = 1 in the second row, which is y = 1, differs from the first city.
  auto next = MakeCity({"...", ".s."});
  next->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  grid->OnModelChanged(next);
  EXPECT_EQ(kept->gameObject()->name(), "kept") << "an equal cell is left alone";
  EXPECT_EQ(grid->GetCell(1, 1)->model()->tileLow, CityTile::SAND);
  EXPECT_EQ(grid->cityModel(), next);
}

TEST_F(CityGridTest, CellModeReachesEveryCellAndTerraformIsNotToggled) {
  CityGrid* grid = MakeGrid(MakeCity(Rows(2, 2)));
  grid->SetCellMode(CellMode::Hex);
  grid->ForEach([](CityCell& cell) { EXPECT_EQ(cell.cellMode(), CellMode::Hex); });
  // Toggling takes Hex back to Quad but leaves Terraform alone, so that mode has to be left by
  // setting another one.
  grid->ToggleCellMode();
  EXPECT_EQ(grid->cellMode(), CellMode::Quad);
  grid->SetCellMode(CellMode::Terraform);
  grid->ToggleCellMode();
  EXPECT_EQ(grid->cellMode(), CellMode::Terraform);
}

}  // namespace
}  // namespace city_test
