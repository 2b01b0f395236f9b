// A building on the grid of an opened city: the cells its footprint covers toward smaller x and y, its
// visuals centred over them, the nearest of its cells to others, the cells of its level's positions, and
// the construction update that reaches it (or finds no building).

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "city/BuildingTasks.h"
#include "data/models/ids/ModelIds.h"
#include "tests/city/CityFixture.h"

namespace {

using city_test::CityTest;
using city_test::MakeBuilding;
using city_test::MakeCity;

// Plain free ground with x and y from 0 to 11; the tests count what falls off the grid against
// that last index.
std::vector<std::string> TwelveByTwelve() { return std::vector<std::string>(12, std::string(12, '.')); }

// Opens a city that already holds its buildings, so they are placed by the view and not by the
// test. The view is kept as a member for tests that need its grid.
class BuildingPlacementTest : public CityTest {
 protected:
  CityObjectBuilding* OpenWithCastleAt(int x, int y) {
    auto city = MakeCity(TwelveByTwelve());
    city->buildings = std::make_shared<std::vector<std::shared_ptr<CityBuildingModel>>>();
    city->buildings->push_back(MakeBuilding(1, "CASTLE", x, y));
    view = OpenCity(city);
    // Null when the city did not open or the view has no building for the model, so callers assert
    // the result before using it.
    return view != nullptr ? view->GetBuilding(city->buildings->at(0)->modelId) : nullptr;
  }
  CityView* view = nullptr;
};

TEST_F(BuildingPlacementTest, AThreeByThreeAtTenTenCoversEightToTenAndCentresItsVisuals) {
  CityObjectBuilding* castle = OpenWithCastleAt(10, 10);
  ASSERT_NE(castle, nullptr);
  std::vector<std::pair<int, int>> covered;
  for (CityCell* cell : castle->cells()) covered.emplace_back(cell->position()->x, cell->position()->y);
  ASSERT_EQ(covered.size(), 9u);
  // The order matters to others: the cell at the building's own position leads the list.
  EXPECT_EQ(covered.front(), std::make_pair(10, 10)) << "the anchor first";
  for (const auto& [x, y] : covered) {
    EXPECT_GE(x, 8);
    EXPECT_LE(x, 10);
    EXPECT_GE(y, 8);
    EXPECT_LE(y, 10);
  }
  // Three cells back from the anchor have their middle one cell back, -(3 - 1) / 2 = -1 on both
  // axes; grid y runs along world z.
  EXPECT_EQ(castle->renderers()->localPosition(), platform::Vector3(-1, 0, -1));
  // Just the visuals are shifted; the building object itself stays on its master cell.
  EXPECT_EQ(castle->transform()->position(), castle->MasterCell()->transform()->position());
}

TEST_F(BuildingPlacementTest, OfTwoEquallyNearPairsTheLaterCoveredCellIsTheNearest) {
  CityObjectBuilding* castle = OpenWithCastleAt(10, 10);
  ASSERT_NE(castle, nullptr);
  CityGrid* grid = view->cityGrid();
  // (7, 9) is one step from (8, 9), (11, 9) one step from (10, 9).
  CityCell* nearest = castle->GetNearestCityCell(std::vector<CityCell*>{grid->GetCell(7, 9), grid->GetCell(11, 9)});
  ASSERT_NE(nearest, nullptr);
  const std::vector<CityCell*> cells = castle->cells();
  // Gives the place of a cell in the covered order, which decides between two equally near pairs.
  const auto at = [&](int x, int y) {
    return std::find(cells.begin(), cells.end(), grid->GetCell(x, y)) - cells.begin();
  };
  // The expected cell is worked out from the building's own order, so the test holds whichever way
  // the footprint is listed, as long as the later cell wins a tie.
  CityCell* later = at(8, 9) > at(10, 9) ? grid->GetCell(8, 9) : grid->GetCell(10, 9);
  EXPECT_EQ(nearest, later);
  // With nothing to be near to, the answer is null and not some covered cell.
  EXPECT_EQ(castle->GetNearestCityCell(std::vector<CityCell*>{}), nullptr);
}

TEST_F(BuildingPlacementTest, TheCellsOfTheLevelsPositionsCountBackFromThePositionAndStopAtTheGrid) {
  auto config = The::buildingsSetup().GetBuildingConfig(std::string("CASTLE"));
  ASSERT_NE(config, nullptr);
  // A reference to the pointer inside the shared configuration, so both assignments in this test
  // change what the building reads.
  auto& positions = config->levels->at(0)->positions;
  positions = std::make_shared<std::vector<std::shared_ptr<MapPosition>>>();
  for (auto offset : {MapPosition(0, 0), MapPosition(1, 0), MapPosition(0, 1), MapPosition(-2, 0)})
    positions->push_back(MapPosition::Create(offset.x, offset.y));
  CityObjectBuilding* castle = OpenWithCastleAt(10, 10);
  ASSERT_NE(castle, nullptr);
  std::vector<std::pair<int, int>> cells;
  for (CityCell* cell : castle->GetCells()) cells.emplace_back(cell->position()->x, cell->position()->y);
  // The offsets are subtracted from the position: (1, 0) gives (9, 10), and (-2, 0) gives (12,
  // 10), past the last index 11, which is left out without ending the list. The order of the
  // offsets is kept.
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{10, 10}, {9, 10}, {10, 9}})) << "(12, 10) is off the grid";
  // True although the castle itself stands on these cells.
  EXPECT_TRUE(castle->IsCellsEmpty());

  // Set after the city was opened and still seen by the next call, so GetCells reads the
  // configuration anew. Missing positions give an empty list and a log line, not a crash.
  positions = nullptr;
  EXPECT_TRUE(castle->GetCells().empty());
  EXPECT_TRUE(log.Contains("CityBuildingObject.GetCells: no positions for CASTLE"));
}

TEST_F(BuildingPlacementTest, AConstructionUpdateReachesItsBuildingOrIsLoggedForAnUnknownOne) {
  CityObjectBuilding* castle = OpenWithCastleAt(10, 10);
  ASSERT_NE(castle, nullptr);
  TaskBuildingConstruct update;
  update.buildingModelId = castle->modelId();
  update.state = BuildingState::BUILDING;
  update.secondsCurrent = 30;
  update.secondsMax = 120;
  EXPECT_EQ(update.Update(), TaskResult::Done);
  EXPECT_EQ(castle->state(), BuildingState::BUILDING);
  EXPECT_EQ(castle->model()->seconds, 30);
  ASSERT_NE(castle->GetProgressRenderer(), nullptr);
  // The seconds count what is left: (120 - 30) / 120 = 0.75 is done.
  EXPECT_FLOAT_EQ(castle->GetProgressRenderer()->_progress->percentage(), 0.75f);
  EXPECT_EQ(castle->GetProgressRenderer()->transform()->parent(), view->uiBuildingCanvas.get())
      << "the bar lives under the building canvas";

  TaskBuildingConstruct unknown;
  // No model has the id 99. The update still ends as Done, so it is not tried again, and just the
  // log tells of it.
  unknown.buildingModelId = std::make_shared<BuildingModelId>(99, 1);
  EXPECT_EQ(unknown.Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains("TaskBuildingConstruct received for building which does not exist"));

  // The bar goes with its building.
  platform::Ref<ProgressRenderer> bar(castle->GetProgressRenderer());
  // The bar hangs under the canvas and not under the building, so destroying the building's object
  // does not take it along by itself. The frame after it lets the destruction take effect before
  // the Ref is asked.
  platform::Object::Destroy(castle->gameObject());
  pump.Step();
  EXPECT_FALSE(bar);
}

// A kind whose footprint is w x h.
void AddSizedConfig(const std::string& kind, int w, int h) {
  // Makes a kind with a single level. Naming grass as its terrain keeps the ground from being a
  // reason for refusal in these cities.
  auto config = std::make_shared<BuildingConfig>();
  config->buildingKind = kind;
  auto level = std::make_shared<BuildingLevelConfig>();
  level->size = MapPosition::Create(w, h);
  config->levels = std::make_shared<std::vector<std::shared_ptr<BuildingLevelConfig>>>(1, level);
  config->allowedTerrains = std::make_shared<std::vector<CityTile>>(std::vector<CityTile>{CityTile::GRASS});
  The::buildingsSetup().AddBuildingConfig(config);
}

using XY = std::pair<int, int>;

// Sorted, because the cells come with the anchor first, while Rect counts upward; the two can then
// be compared directly.
std::vector<XY> Covered(const CityObject& object) {
  std::vector<XY> out;
  for (CityCell* cell : object.cells()) out.emplace_back(cell->position()->x, cell->position()->y);
  std::sort(out.begin(), out.end());
  return out;
}

// The cells x - w + 1 .. x by y - h + 1 .. y, sorted.
std::vector<XY> Rect(int x, int y, int w, int h) {
  // Rect(3, 6, 2, 3) gives x 2 to 3 and y 4 to 6. With x in the outer loop the pairs come out
  // already sorted.
  std::vector<XY> out;
  for (int cx = x - w + 1; cx <= x; ++cx)
    for (int cy = y - h + 1; cy <= y; ++cy) out.emplace_back(cx, cy);
  return out;
}

// One footprint is longer along y and the other along x, so code that swaps the two sizes fails
// for both, which a square building would not show.
class LongBuildingTest : public BuildingPlacementTest {
 protected:
  LongBuildingTest() {
    // Kinds the shipped asset table has, given long footprints.
    AddSizedConfig("townhall", 2, 3);
    AddSizedConfig("barracks", 3, 2);
  }
};

TEST_F(LongBuildingTest, ALongBuildingCoversChecksAndDrawsTheCellsOfItsSizeAlongXThenY) {
  struct Case {
    const char* kind;
    int w, h;
    int x, y;
  };
  // The townhall covers x 2 to 3 and y 4 to 6, the barracks x 7 to 9 and y 2 to 3, so the two do
  // not touch and each can be checked alone.
  const Case cases[] = {{"townhall", 2, 3, 3, 6}, {"barracks", 3, 2, 9, 3}};
  auto city = MakeCity(TwelveByTwelve());
  city->buildings = std::make_shared<std::vector<std::shared_ptr<CityBuildingModel>>>();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    city->buildings->push_back(MakeBuilding(static_cast<std::int64_t>(i) + 1, cases[i].kind, cases[i].x, cases[i].y));
  view = OpenCity(city);
  ASSERT_NE(view, nullptr);
  CityGrid* grid = view->cityGrid();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    CityObjectBuilding* building = view->GetBuilding(city->buildings->at(i)->modelId);
    ASSERT_NE(building, nullptr) << c.kind;
    EXPECT_EQ(Covered(*building), Rect(c.x, c.y, c.w, c.h)) << c.kind << ": size.x along grid x";
    for (const auto& [x, y] : Rect(c.x, c.y, c.w, c.h)) {
      EXPECT_EQ(grid->GetCell(x, y)->Environment(), building) << c.kind << " " << x << "," << y;
      EXPECT_FALSE(grid->GetCell(x, y)->CanPlace("foodfarm")) << c.kind << " " << x << "," << y;
    }
    // Just past the footprint on either axis the cells are free.
    EXPECT_TRUE(grid->GetCell(c.x - c.w, c.y)->CanPlace("foodfarm")) << c.kind;
    // For the townhall these are (1, 6) and (3, 3), the first cells outside its width and its
    // depth.
    EXPECT_TRUE(grid->GetCell(c.x, c.y - c.h)->CanPlace("foodfarm")) << c.kind;

    // Drawn over the middle of the cells it covers.
    platform::Vector3 middle;
    for (CityCell* cell : building->cells()) middle = middle + cell->worldPosition();
    // The mean of the covered cells is compared with the place of the visuals, so the test needs
    // no offset formula of its own.
    middle = middle * (1.0f / static_cast<float>(building->cells().size()));
    EXPECT_EQ(building->rendererPosition(), middle) << c.kind;

    // The same kind's footprint checked one row further up reaches into the building by its own shape.
    MapPosition size(c.w, c.h);
    std::vector<CityCell*> checked;
    // For the townhall the root (3, 8) covers y 6 to 8 and shares row 6 with the standing
    // building; one row further, (3, 9) covers y 7 to 9 and is free.
    EXPECT_FALSE(grid->GetCellMatrix(*grid->GetCell(c.x, c.y + c.h - 1), size, c.kind, checked, true)) << c.kind;
    EXPECT_TRUE(grid->GetCellMatrix(*grid->GetCell(c.x, c.y + c.h), size, c.kind, checked, true)) << c.kind;
    // The same vector went into both calls, so its size shows that the second call replaced the
    // first result and did not add to it.
    ASSERT_EQ(checked.size(), static_cast<std::size_t>(c.w * c.h));
    std::vector<XY> at;
    for (CityCell* cell : checked) at.emplace_back(cell->position()->x, cell->position()->y);
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at, Rect(c.x, c.y + c.h, c.w, c.h)) << c.kind;
  }
}

// A castle (3 x 3 at (4, 4)) and a farm (2 x 2 at (3, 3)) inside it, arriving in either order, side by side
// in one city: the one that arrives second is logged as overlapping, and taking either away leaves the other
// on all of its cells, at once and after the frame, and frees only the cells no building covers.
TEST_F(BuildingPlacementTest, RemovingOneOfTwoOverlappingBuildingsNeverFreesTheCellsOfTheOther) {
  struct Case {
    bool castleFirst;
    bool removeCastle;
  };
  // Both orders of arrival with both removals, since the building that came second may hold the
  // shared cells differently from the first.
  const Case cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  // Six rows of 24 cells make four plots of 6 by 6, one for each case.
  view = OpenCity(MakeCity(std::vector<std::string>(6, std::string(24, '.'))));
  ASSERT_NE(view, nullptr);
  struct Placed {
    std::string what;
    CityObjectBuilding* kept;
    std::vector<XY> keptCells;
  };
  std::vector<Placed> placed;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    // Moves the case into its own plot: case 2 starts at x = 12, with its castle at (16, 4) and
    // its farm at (15, 3).
    const int dx = 6 * static_cast<int>(k);
    // Two ids for each case, 1 and 2, then 3 and 4, so no model replaces one from an earlier case.
    const auto id = static_cast<std::int64_t>(2 * k);
    auto castle = MakeBuilding(id + 1, "CASTLE", 4 + dx, 4);
    auto farm = MakeBuilding(id + 2, "foodfarm", 3 + dx, 3);
    const std::string what = std::string(c.castleFirst ? "castle first" : "farm first") +
                             (c.removeCastle ? ", castle removed" : ", farm removed");
    // Leaves the warnings of this case alone in the log, as the whole list is compared below.
    log.Clear();
    for (const auto& model : c.castleFirst ? std::vector{castle, farm} : std::vector{farm, castle})
      model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    const std::string castleText = "Building 'CASTLE' at [" + std::to_string(4 + dx) + ", 4]";
    const std::string farmText = "Building 'foodfarm' at [" + std::to_string(3 + dx) + ", 3]";
    // The one that arrives second is named first, as the one doing the overlapping, and there is
    // one warning, not one for each shared cell.
    EXPECT_EQ(log.Texts(platform::LogType::Warning),
              std::vector<std::string>{"CityObject.Place: " + (c.castleFirst ? farmText + " overlaps " + castleText
                                                                              : castleText + " overlaps " + farmText)})
        << what;
    const auto& removed = c.removeCastle ? castle : farm;
    const auto& kept = c.removeCastle ? farm : castle;
    // The remaining building is looked up before the other is removed, so the later check is
    // against the same object.
    placed.push_back({what, view->GetBuilding(kept->modelId),
                      c.removeCastle ? Rect(3 + dx, 3, 2, 2) : Rect(4 + dx, 4, 3, 3)});
    ASSERT_NE(placed.back().kept, nullptr) << what;
    removed->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  }
  // The first round looks right after the removals, the second after one frame, when the removed
  // objects' own clean-up could still free cells.
  for (int frame = 0; frame < 2; ++frame) {
    for (std::size_t k = 0; k < placed.size(); ++k) {
      const Placed& p = placed[k];
      for (int x = 6 * static_cast<int>(k); x < 6 * static_cast<int>(k) + 6; ++x) {
        for (int y = 0; y < 6; ++y) {
          CityCell* cell = view->cityGrid()->GetCell(x, y);
          // With the castle removed, 9 - 4 = 5 cells become free and the farm keeps its four. With
          // the farm removed none do, since the castle covers them all.
          const bool ofKept = std::find(p.keptCells.begin(), p.keptCells.end(), XY{x, y}) != p.keptCells.end();
          EXPECT_EQ(cell->Environment(), ofKept ? p.kept : nullptr) << p.what << ", frame " << frame << ": " << x << "," << y;
          EXPECT_EQ(cell->CanPlace("foodfarm"), !ofKept) << p.what << ", frame " << frame << ": " << x << "," << y;
        }
      }
    }
    pump.Step();
  }
}

TEST_F(BuildingPlacementTest, ABuildingOrObstacleOffTheGridIsLoggedWithTheCellsItCovers) {
  auto city = MakeCity(TwelveByTwelve());
  city->buildings = std::make_shared<std::vector<std::shared_ptr<CityBuildingModel>>>();
  // A castle at (20, 5) would cover x 18 to 20, wholly past the last column 11. The one at (1, 1)
  // reaches from -1 to 1 on both axes and keeps 2 x 2 = 4 cells. The farm at (6, 6) fits and must
  // not be reported.
  city->buildings->push_back(MakeBuilding(1, "CASTLE", 20, 5));
  city->buildings->push_back(MakeBuilding(2, "CASTLE", 1, 1));
  city->buildings->push_back(MakeBuilding(3, "foodfarm", 6, 6));
  auto tree = std::make_shared<CityObstacleModel>();
  tree->type = CityTile::TREE;
  tree->position = MapPosition::Create(-1, 4);
  auto treeId = std::make_shared<ObstacleModelId>();
  // The obstacle's id is made of its position and its city, so it carries the same position off
  // the grid.
  treeId->position = tree->position;
  treeId->cityId = 1;
  tree->modelId = treeId;
  city->obstacles = std::make_shared<std::vector<std::shared_ptr<CityObstacleModel>>>(1, tree);
  view = OpenCity(city);
  ASSERT_NE(view, nullptr);
  // Other warnings may come with opening the city, so just the lines about the grid are compared.
  std::vector<std::string> offGrid;
  for (const std::string& line : log.Texts(platform::LogType::Warning))
    if (line.find("lies off the grid") != std::string::npos) offGrid.push_back(line);
  EXPECT_EQ(offGrid, (std::vector<std::string>{
                         "CityObject.Place: Building 'CASTLE' at [20, 5] of size [3, 3] lies off the grid: it covers 0 of its 9 cells",
                         "CityObject.Place: Building 'CASTLE' at [1, 1] of size [3, 3] lies off the grid: it covers 4 of its 9 cells",
                         "CityObject.Place: Obstacle 'TREE' at [-1, 4] of size [1, 1] lies off the grid: it covers 0 of its 1 cells",
                     }));
  // Lying partly outside does not refuse the building: it still stands on the four cells that
  // exist, x 0 to 1 by y 0 to 1.
  EXPECT_EQ(Covered(*view->GetBuilding(city->buildings->at(1)->modelId)), Rect(1, 1, 2, 2));
}

}  // namespace
