// A building on the grid of an opened city: the cells its footprint covers toward smaller x and y, its
// visuals centred over them, the nearest of its cells to others, the cells of its level's positions, and
// the construction update that reaches it (or finds no building).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "city/BuildingTasks.h"
#include "tests/city/CityFixture.h"

namespace {

using city_test::CityTest;
using city_test::MakeBuilding;
using city_test::MakeCity;

std::vector<std::string> TwelveByTwelve() { return std::vector<std::string>(12, std::string(12, '.')); }

class BuildingPlacementTest : public CityTest {
 protected:
  CityObjectBuilding* OpenWithCastleAt(int x, int y) {
    auto city = MakeCity(TwelveByTwelve());
    city->buildings = std::make_shared<std::vector<std::shared_ptr<CityBuildingModel>>>();
    city->buildings->push_back(MakeBuilding(1, "CASTLE", x, y));
    view = OpenCity(city);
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
  EXPECT_EQ(covered.front(), std::make_pair(10, 10)) << "the anchor first";
  for (const auto& [x, y] : covered) {
    EXPECT_GE(x, 8);
    EXPECT_LE(x, 10);
    EXPECT_GE(y, 8);
    EXPECT_LE(y, 10);
  }
  EXPECT_EQ(castle->renderers()->localPosition(), platform::Vector3(-1, 0, -1));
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
  const auto at = [&](int x, int y) {
    return std::find(cells.begin(), cells.end(), grid->GetCell(x, y)) - cells.begin();
  };
  CityCell* later = at(8, 9) > at(10, 9) ? grid->GetCell(8, 9) : grid->GetCell(10, 9);
  EXPECT_EQ(nearest, later);
  EXPECT_EQ(castle->GetNearestCityCell(std::vector<CityCell*>{}), nullptr);
}

TEST_F(BuildingPlacementTest, TheCellsOfTheLevelsPositionsCountBackFromThePositionAndStopAtTheGrid) {
  auto config = The::buildingsSetup().GetBuildingConfig(std::string("CASTLE"));
  ASSERT_NE(config, nullptr);
  auto& positions = config->levels->at(0)->positions;
  positions = std::make_shared<std::vector<std::shared_ptr<MapPosition>>>();
  for (auto offset : {MapPosition(0, 0), MapPosition(1, 0), MapPosition(0, 1), MapPosition(-2, 0)})
    positions->push_back(MapPosition::Create(offset.x, offset.y));
  CityObjectBuilding* castle = OpenWithCastleAt(10, 10);
  ASSERT_NE(castle, nullptr);
  std::vector<std::pair<int, int>> cells;
  for (CityCell* cell : castle->GetCells()) cells.emplace_back(cell->position()->x, cell->position()->y);
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{10, 10}, {9, 10}, {10, 9}})) << "(12, 10) is off the grid";
  EXPECT_TRUE(castle->IsCellsEmpty());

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
  EXPECT_FLOAT_EQ(castle->GetProgressRenderer()->_progress->percentage(), 0.75f);
  EXPECT_EQ(castle->GetProgressRenderer()->transform()->parent(), view->uiBuildingCanvas.get())
      << "the bar lives under the building canvas";

  TaskBuildingConstruct unknown;
  unknown.buildingModelId = std::make_shared<BuildingModelId>(99, 1);
  EXPECT_EQ(unknown.Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains("TaskBuildingConstruct received for building which does not exist"));

  // The bar goes with its building.
  platform::Ref<ProgressRenderer> bar(castle->GetProgressRenderer());
  platform::Object::Destroy(castle->gameObject());
  pump.Step();
  EXPECT_FALSE(bar);
}

}  // namespace
