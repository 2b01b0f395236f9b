// Placing a new building in an opened city: the order's guards and its notice, the ghost on the placer
// (tiles, offsets, box), dragging it (offset kept, same cell, off the grid, off the placer, YES following
// the footprint, both colourings), YES's purchase against the local server with its refusal notice, NO, and
// a popup between two initialisations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/BuildingPlacement.h"
#include "city/BuildingPlacer.h"
#include "city/GuiStateCityDefault.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Materials.h"
#include "data/events/EventManager.h"
#include "data/audio/Audio.h"
#include "data/core/AppService.h"
#include "platform/physics/Collider.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/states/GuiStatePopup.h"
#include "tests/city/CityServerFixture.h"

namespace {

using platform::Vector2;
using platform::Vector3;

// Ten by eight: a water column at x = 0 and a water cell at (7, 2).
std::vector<std::string> Rows() {
  std::vector<std::string> rows(8, "w.........");
  // The row index is y and the character index is x, so this is the cell (7, 2).
  rows[2][7] = 'w';
  return rows;
}

// Adds to the city server fixture a wall and a 3 by 2 barracks, a record of the placement state's
// signals, and an accepting reply to the purchase. A test opens the city, starts a placement, and
// then reads the ghost through the state and the tiles through the placer.
class BuildingPlacementStateTest : public city_test::CityServerTest {
 protected:
  BuildingPlacementStateTest() {
    AddConfig("wall", 1);
    // AddConfig is given a single number, so the oblong footprint gets a configuration of its own.
    // It has one level, which makes level 1 the highest that can be ordered.
    auto wide = std::make_shared<BuildingConfig>();
    wide->buildingKind = "barracks";
    auto level = std::make_shared<BuildingLevelConfig>();
    level->size = MapPosition::Create(3, 2);
    wide->levels = std::make_shared<std::vector<std::shared_ptr<BuildingLevelConfig>>>(1, level);
    The::buildingsSetup().AddBuildingConfig(wide);
    // Other signals are dropped here, so the length of the list is the number of times the
    // placement state was initialised.
    signal_ = EventManager::OnSignal().Subscribe(this, {this, [this](std::string s) {
                                                   if (s == "GuiStateCityBuildingPlacePre.init") signals.push_back(s);
                                                 }});
    // The reply for tests that do not care about it; a test that wants a refusal scripts the same
    // path again before it clicks YES.
    Script("rest/building/buy", R"({"_t":"TaskOk"})");
  }
  // The handler writes into a member of this object, so it has to be gone before the members are.
  ~BuildingPlacementStateTest() override { EventManager::OnSignal().UnSubscribe(this, signal_); }

  // May be called twice in one test; view then points at the newer city, and pointers taken from
  // the older one should not be used.
  CityView* Open(const std::vector<std::string>& rows = Rows()) {
    view = OpenCity(city_test::MakeCity(rows));
    return view;
  }
  // A null position is allowed and leaves the choice of the root to the grid's search. The default
  // city id 1 is the one of the city that Open shows.
  static std::shared_ptr<TaskCityPlaceNewBuilding> Order(const std::string& kind, std::shared_ptr<MapPosition> at,
                                                         std::int64_t cityId = 1, std::int32_t level = 1) {
    auto task = std::make_shared<TaskCityPlaceNewBuilding>();
    task->cityId = std::make_shared<CityModelId>();
    task->cityId->id = cityId;
    task->buildingType = kind;
    task->buildingLevel = level;
    task->prefferedPos = std::move(at);
    return task;
  }
  // Places a foodfarm (2 x 2) rooted at the cell and answers the state.
  std::shared_ptr<GuiStateCityBuildingPlacePre> Start(int x, int y, const std::string& kind = "foodfarm") {
    // Update answers Done for a refused order as well, so this check says nothing about success.
    // The cast below does: it gives null when the view is not in the placement state.
    EXPECT_EQ(Order(kind, MapPosition::Create(x, y))->Update(), TaskResult::Done);
    return std::dynamic_pointer_cast<GuiStateCityBuildingPlacePre>(view->guiState());
  }
  // The true includes inactive objects, so the placer is found while it is closed too.
  BuildingPlacer* placer() const { return platform::Object::FindObjectOfType<BuildingPlacer>(true); }
  CityCell* Cell(int x, int y) const { return view->cityGrid()->GetCell(x, y); }
  // Depends on where the camera stands at the moment of the call, so points have to be taken again
  // after a drag that pans.
  Vector2 Screen(int x, int y) const {
    Vector3 p = platform::Camera::main()->WorldToScreenPoint(Cell(x, y)->worldPosition());
    return {p.x, p.y};
  }
  // Answers (-1, -1) when there is no root, a pair that no grid cell has, so a comparison with a
  // real cell fails plainly instead of crashing.
  std::pair<int, int> Root() const {
    CityCell* root = placer()->ev ? placer()->ev->rootCell() : nullptr;
    return root != nullptr ? std::make_pair(root->position()->x, root->position()->y) : std::make_pair(-1, -1);
  }
  // Whether tile k shows the available material.
  bool TileGreen(int k) const {
    const auto& materials = AppService::Database()->Materials();
    platform::MeshRenderer* tile = placer()->GetGridRenderer(k);
    // A missing tile gives false here and in TileRed too, so neither is simply the opposite of the
    // other. Just the first material is compared.
    return tile != nullptr && tile->sharedMaterials().front() == materials->placementAvailable();
  }
  bool TileRed(int k) const {
    const auto& materials = AppService::Database()->Materials();
    platform::MeshRenderer* tile = placer()->GetGridRenderer(k);
    return tile != nullptr && tile->sharedMaterials().front() == materials->placementUnavailable();
  }
  // Counts what is playing now, so a test compares it with an earlier reading instead of a fixed
  // number.
  static int StepSounds() {
    const auto& audio = AppService::Database()->Audio();
    return Audio::GetPlayingCount(audio->buildingMoveStep().get());
  }
  // Follows the order of a real drag: CanDrag with the point pressed, then Drag with the pointer
  // and its movement. Calling Drag again on the state continues the same drag. A failed ASSERT
  // leaves this helper alone, so the calling test goes on after it.
  void DragFrom(const std::shared_ptr<GuiStateCityBuildingPlacePre>& state, Vector2 from, Vector2 to) {
    ASSERT_TRUE(state->CanDrag(from));
    state->Drag(to, to - from);
  }

  CityView* view = nullptr;
  std::vector<std::string> signals;
  Subscription signal_;
};

TEST_F(BuildingPlacementStateTest, AnOrderThatDoesNotFitTheCityOnScreenChangesNothing) {
  struct Case {
    const char* name;
    std::shared_ptr<TaskCityPlaceNewBuilding> task;
  };
  // Each order differs from a good one in a single point: city 2 while city 1 is shown, a kind no
  // asset has, and level 3 of the foodfarm.
  const Case cases[] = {
      {"another city", Order("foodfarm", MapPosition::Create(5, 5), 2)},
      {"a kind without an asset", Order("moonbase", MapPosition::Create(5, 5))},
      {"a level beyond the configuration", Order("foodfarm", MapPosition::Create(5, 5), 1, 3)},
  };
  // Runs before Open, so there is no view whose state could be checked; the order just has to end.
  EXPECT_EQ(Order("foodfarm", MapPosition::Create(5, 5))->Update(), TaskResult::Done) << "no city shown";
  ASSERT_NE(Open(), nullptr);
  for (const Case& c : cases) {
    EXPECT_EQ(c.task->Update(), TaskResult::Done) << c.name;
    EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr) << c.name;
    EXPECT_FALSE(placer()->IsActivated()) << c.name;
  }
  // These refusals are silent for the player, unlike the missing root cell in the next test.
  EXPECT_TRUE(Notices().empty());
}

TEST_F(BuildingPlacementStateTest, NoRootCellShowsTheNoticeAndKeepsTheState) {
  ASSERT_NE(Open(), nullptr);
  // x = 40 lies far past the last column, 9, so the preferred position names no cell that could be
  // the root.
  EXPECT_EQ(Order("foodfarm", MapPosition::Create(40, 3))->Update(), TaskResult::Done);
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"foodfarm cannot be placed, not enough space!"}))
      << "the kind's title, untranslated here";

  // A city of water has no free place for the search.
  ASSERT_NE(Open(std::vector<std::string>(6, "wwwwww")), nullptr);
  // With no preferred position the grid searches, and in a city of nothing but water it finds no
  // root, so the state stays as it was.
  EXPECT_EQ(Order("foodfarm", nullptr)->Update(), TaskResult::Done);
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr);
  EXPECT_FALSE(placer()->IsActivated());
}

TEST_F(BuildingPlacementStateTest, TheOrderStartsAGhostAtLevelZeroWithTheMenuAndTheSignal) {
  ASSERT_NE(Open(), nullptr);
  auto state = Start(5, 5);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->ToString(), "CityBuildingPlacePre[foodfarm]");
  CityObjectBuilding* ghost = state->building.get();
  ASSERT_NE(ghost, nullptr);
  // The order carried level 1, but the ghost's model stands at 0, as nothing has been built yet.
  EXPECT_EQ(ghost->model()->level, 0);
  EXPECT_EQ(ghost->model()->state, BuildingState::OK);
  EXPECT_EQ(*ghost->model()->position, MapPosition(5, 5));
  EXPECT_EQ(ghost->transform()->parent(), placer()->_renderContent.get());
  EXPECT_TRUE(placer()->IsActivated());
  EXPECT_TRUE(placer()->collider()->enabled());
  EXPECT_EQ(placer()->transform()->position(), Cell(5, 5)->worldPosition());
  // NO comes first and YES second; the other tests click them by these indices.
  ASSERT_EQ(state->buttons.size(), 2u);
  EXPECT_EQ(state->buttons[0]->data()->jobId.value_or(""), "BUILDING_BUILD_NO");
  EXPECT_EQ(state->buttons[1]->data()->jobId.value_or(""), "BUILDING_BUILD_YES");
  EXPECT_EQ(view->cityGrid()->cellMode(), CellMode::Quad);
  // Compared as a whole list, so a second initialisation would fail here as well.
  EXPECT_EQ(signals, (std::vector<std::string>{"GuiStateCityBuildingPlacePre.init"}));

  // Without a preferred cell the grid's search gives the root.
  state->OnSelectionButtonNo(nullptr);
  auto searched = Order("foodfarm", nullptr);
  EXPECT_EQ(searched->Update(), TaskResult::Done);
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityBuildingPlacePre>(view->guiState()), nullptr);
  // The search has to give a root whose whole footprint is free, not merely some cell of the grid.
  EXPECT_TRUE(placer()->canPlace());
}

TEST_F(BuildingPlacementStateTest, TilesAndOffsetsFollowTheFootprintSize) {
  ASSERT_NE(Open(), nullptr);
  struct Case {
    const char* kind;
    Vector3 offset;
    std::vector<Vector3> tiles;
  };
  // The tiles run back from the root, first along x and then along z. For the 3 by 2 barracks tile
  // k stands at (-(k % 3), 0, -(k / 3)), so tile 5 is at (-2, 0, -1). The offset is the middle of
  // the tiles: -(3 - 1) / 2 = -1 in x and -(2 - 1) / 2 = -0.5 in z.
  const Case cases[] = {
      {"wall", {0, 0, 0}, {{0, 0, 0}}},
      {"barracks", {-1, 0, -0.5f}, {{0, 0, 0}, {-1, 0, 0}, {-2, 0, 0}, {0, 0, -1}, {-1, 0, -1}, {-2, 0, -1}}},
  };
  for (const Case& c : cases) {
    auto state = Start(5, 5, c.kind);
    ASSERT_NE(state, nullptr) << c.kind;
    BuildingPlacer* p = placer();
    EXPECT_EQ(p->_renderContent->localPosition(), c.offset) << c.kind;
    platform::BoxCollider* box = p->collider();
    // The box moves with the drawn ghost, so that a press on the visible building hits it; its
    // height takes no part in this.
    EXPECT_EQ(box->center.x, c.offset.x) << c.kind;
    EXPECT_EQ(box->center.z, c.offset.z) << c.kind;
    EXPECT_EQ(box->center.y, 0.5f) << "the box's height is kept";
    ASSERT_EQ(p->tileCount(), static_cast<int>(c.tiles.size())) << c.kind;
    for (int k = 0; k < p->tileCount(); ++k) {
      platform::MeshRenderer* tile = p->GetGridRenderer(k);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->transform()->localPosition(), c.tiles[static_cast<std::size_t>(k)]) << c.kind << " tile " << k;
      EXPECT_EQ(tile->gameObject()->name(), std::to_string(k));
    }
    // The barracks follow the wall, so a tile left over from it would make seven children instead
    // of six.
    EXPECT_EQ(p->_renderGrid->childCount(), p->tileCount()) << "the previous placement's tiles are gone";
    // Ends this placement, so the next kind is ordered from the starting state.
    state->OnSelectionButtonNo(nullptr);
  }
  EXPECT_FALSE(placer()->collider()->enabled());
  EXPECT_EQ(placer()->transform()->position(), placer()->initialPosition()) << "closing sends it home";
}

// A long building's tiles stand on the cells its footprint checks, and the ghost is drawn over their middle;
// so a cell refused under one tile reddens that tile, whichever way the building is long.
TEST_F(BuildingPlacementStateTest, ALongGhostsTilesStandOnTheCellsItsFootprintChecks) {
  auto tall = std::make_shared<BuildingConfig>();
  tall->buildingKind = "townhall";
  auto level = std::make_shared<BuildingLevelConfig>();
  level->size = MapPosition::Create(2, 3);
  tall->levels = std::make_shared<std::vector<std::shared_ptr<BuildingLevelConfig>>>(1, level);
  The::buildingsSetup().AddBuildingConfig(tall);
  // The configurations made by hand name no terrains. With grass alone allowed, the water cell is
  // the one cell of each footprint that refuses.
  for (const char* kind : {"townhall", "barracks"}) {
    The::buildingsSetup().GetBuildingConfig(std::string(kind))->allowedTerrains =
        std::make_shared<std::vector<CityTile>>(std::vector<CityTile>{CityTile::GRASS});
  }
  ASSERT_NE(Open(), nullptr);
  struct Case {
    const char* kind;
    int w, h;
    int x, y;       // a root whose footprint holds the water cell (7, 2) only when size.x runs along grid x
    int waterTile;  // the tile standing on (7, 2)
  };
  // Barracks at (9, 2) cover x 7 to 9 and y 1 to 2, in the order (9, 2), (8, 2), (7, 2), so the
  // water is entry 2. The townhall at (8, 4) covers x 7 to 8 and y 2 to 4, with (7, 2) last, as
  // entry 5. With width and depth swapped they would cover x 8 to 9 and y 3 to 4 instead, and both
  // would miss the water.
  for (const Case& c : {Case{"barracks", 3, 2, 9, 2, 2}, Case{"townhall", 2, 3, 8, 4, 5}}) {
    auto state = Start(c.x, c.y, c.kind);
    ASSERT_NE(state, nullptr) << c.kind;
    BuildingPlacer* p = placer();
    // A reference and not a copy, so it is read before the root is moved further down.
    const std::vector<CityCell*>& cells = p->ev->cells;
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.w * c.h)) << c.kind;
    ASSERT_EQ(p->tileCount(), static_cast<int>(cells.size())) << c.kind;
    Vector3 middle;
    for (int k = 0; k < p->tileCount(); ++k) {
      ASSERT_NE(cells[static_cast<std::size_t>(k)], nullptr) << c.kind << " tile " << k;
      const Vector3 cell = cells[static_cast<std::size_t>(k)]->worldPosition();
      const Vector3 tile = p->GetGridRenderer(k)->transform()->position();
      EXPECT_NEAR(tile.x, cell.x, 1e-4f) << c.kind << " tile " << k;
      EXPECT_NEAR(tile.z, cell.z, 1e-4f) << c.kind << " tile " << k;
      middle = middle + cell;
    }
    middle = middle * (1.0f / static_cast<float>(cells.size()));
    EXPECT_NEAR(p->_renderContent->position().x, middle.x, 1e-4f) << c.kind << ": the ghost is drawn over its cells";
    EXPECT_NEAR(p->_renderContent->position().z, middle.z, 1e-4f) << c.kind;
    EXPECT_EQ(*cells[static_cast<std::size_t>(c.waterTile)]->position(), MapPosition(7, 2)) << c.kind;
    EXPECT_FALSE(p->canPlace()) << c.kind << ": the water cell is under the footprint";
    placer()->gridColoring = GridColoringType::SeparateColor;
    // The mode is a plain field, so the root is moved one cell to the left and back to have the
    // tiles coloured in the new mode.
    placer()->ev->SetRootCell(Cell(c.x - 1, c.y));
    placer()->ev->SetRootCell(Cell(c.x, c.y));
    for (int k = 0; k < p->tileCount(); ++k) EXPECT_EQ(TileRed(k), k == c.waterTile) << c.kind << " tile " << k;
    // Put back because the next kind uses the same placer and expects the usual colouring.
    placer()->gridColoring = GridColoringType::SameColor;
    state->OnSelectionButtonNo(nullptr);
  }
}

TEST_F(BuildingPlacementStateTest, DraggingOnThePlacerMovesTheGhostKeepingTheOffset) {
  ASSERT_NE(Open(), nullptr);
  auto state = Start(5, 5);  // covers (4..5, 4..5)
  ASSERT_NE(state, nullptr);
  const Vector3 camera = platform::Camera::main()->transform()->position();
  const int soundsBefore = StepSounds();

  // The press is on (4, 5) while the root is (5, 5), so the offset is (-1, 0). With the pointer on
  // (6, 6) the root becomes (6, 6) - (-1, 0) = (7, 6).
  DragFrom(state, Screen(4, 5), Screen(6, 6));
  EXPECT_TRUE(state->isDraggingBuilding);
  EXPECT_EQ(state->buildingDragOffset, MapPosition(-1, 0));
  EXPECT_EQ(Root(), std::make_pair(7, 6)) << "the pointer keeps its place in the footprint";
  EXPECT_EQ(platform::Camera::main()->transform()->position(), camera) << "the camera stays";
  EXPECT_EQ(StepSounds(), soundsBefore + 1);

  // No new CanDrag, so this is still the same drag with the same offset. The pointer has not left
  // (6, 6), so the root stays and no sound starts.
  state->Drag(Screen(6, 6), {1, 1});
  EXPECT_EQ(StepSounds(), soundsBefore + 1) << "within one cell: no step";
  // A root off the grid: the ghost stays where it was.
  state->Drag(Screen(9, 7), {1, 1});
  // The pointer on (9, 7) would put the root on (10, 7), one past the last column, so the last
  // good root is kept.
  EXPECT_EQ(Root(), std::make_pair(7, 6));
  // The state keeps the cell it was started with; the popup test below relies on that.
  EXPECT_EQ(state->rootCell.get(), Cell(5, 5)) << "drags do not change the state's root";
}

TEST_F(BuildingPlacementStateTest, ADragBesideThePlacerPansTheCamera) {
  ASSERT_NE(Open(), nullptr);
  auto state = Start(5, 5);
  ASSERT_NE(state, nullptr);
  const Vector3 camera = platform::Camera::main()->transform()->position();
  // (1, 1) lies outside the footprint of x 4 to 5 and y 4 to 5. The drag is still accepted, but it
  // moves the camera instead of the ghost. Both screen points are worked out before the camera
  // moves.
  DragFrom(state, Screen(1, 1), Screen(2, 2));
  EXPECT_FALSE(state->isDraggingBuilding);
  EXPECT_EQ(Root(), std::make_pair(5, 5));
  EXPECT_NE(platform::Camera::main()->transform()->position(), camera);
}

TEST_F(BuildingPlacementStateTest, YesFollowsTheFootprintAndTheTilesShowEitherColouring) {
  ASSERT_NE(Open(), nullptr);
  auto state = Start(5, 5);
  ASSERT_NE(state, nullptr);
  SelectionButton* yes = state->buttons[1].get();
  ASSERT_NE(yes, nullptr);
  EXPECT_TRUE(yes->interactable());
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(TileGreen(k)) << k;

  // Footprint (7..8, 2..3) holds the water cell (7, 2), entry 3 of the footprint.
  DragFrom(state, Screen(5, 5), Screen(8, 3));
  // The press was on the root itself, so the offset is (0, 0) and the root follows the pointer
  // exactly.
  EXPECT_EQ(Root(), std::make_pair(8, 3));
  EXPECT_FALSE(placer()->canPlace());
  EXPECT_FALSE(yes->interactable());
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(TileRed(k)) << "one refusing cell reddens all: tile " << k;

  placer()->gridColoring = GridColoringType::SeparateColor;
  // One step away and back, so that the tiles are coloured again in the new mode.
  placer()->ev->SetRootCell(Cell(8, 4));
  placer()->ev->SetRootCell(Cell(8, 3));
  std::vector<bool> green;
  for (int k = 0; k < 4; ++k) green.push_back(TileGreen(k));
  // The footprint runs (8, 3), (7, 3), (8, 2), (7, 2), so the water is the last of the four.
  EXPECT_EQ(green, (std::vector<bool>{true, true, true, false})) << "each tile by its own cell";

  // The drag goes on with its offset of (0, 0), so the root becomes (8, 6). Its cells, x 7 to 8
  // and y 5 to 6, hold no water, and YES can be pressed again.
  state->Drag(Screen(8, 6), {0, 1});
  EXPECT_TRUE(yes->interactable());
}

TEST_F(BuildingPlacementStateTest, YesBuysAtTheRootAndEndsInTheStartingState) {
  ASSERT_NE(Open(), nullptr);
  // Takes the place of the accepting reply from the constructor. The raw string passes the
  // backslashes on, so it is the JSON parser that turns them into a tab, a line feed and a
  // carriage return.
  Script("rest/building/buy", R"({"_t":"TaskError","msg":"No room\tfor a\nfarm\r."})");
  auto state = Start(5, 5);
  ASSERT_NE(state, nullptr);
  // Moves the root to (6, 5), so the position in the request shows that the purchase uses the
  // dragged root and not the cell the state was started with.
  DragFrom(state, Screen(5, 5), Screen(6, 5));
  state->buttons[1]->ClickButton();
  // The city is back in its starting state before the reply has been waited for.
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr);
  EXPECT_FALSE(placer()->IsActivated());
  ASSERT_TRUE(AwaitRequests(1));
  auto bought = SentTo("rest/building/buy");
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(Body(bought[0]), R"({"cityId":{"_t":"CityModelId","id":1},"buildingKind":"foodfarm","pos":{"x":6,"y":5}})");
  // The control characters are taken out of the server's text with no space put in their place,
  // hence "roomfor" and "afarm". The line break before REASON belongs to the notice itself.
  EXPECT_EQ(Notices(), (std::vector<std::string>{"Building 'foodfarm' construction FAILED!\nREASON - No roomfor afarm."}));
}

TEST_F(BuildingPlacementStateTest, YesOnARefusedFootprintStillBuysAndTheServerDecides) {
  ASSERT_NE(Open(), nullptr);
  // The footprint x 7 to 8 by y 2 to 3 holds the water cell (7, 2).
  auto state = Start(8, 3);  // over the water cell, before any drag
  ASSERT_NE(state, nullptr);
  EXPECT_FALSE(placer()->canPlace());
  // The click goes through although canPlace is false, so the state sends the order without
  // checking the footprint again.
  state->buttons[1]->ClickButton();
  ASSERT_TRUE(AwaitRequests(1));
  EXPECT_EQ(SentTo("rest/building/buy").size(), 1u);
  EXPECT_FALSE(Cell(8, 3)->IsBuildingMaster()) << "the ghost was not put on the cells";
  // The constructor's accepting reply is in force here, and success shows no notice.
  EXPECT_TRUE(Notices().empty());
}

TEST_F(BuildingPlacementStateTest, NoSendsNothingAndRestoresTheStartingState) {
  ASSERT_NE(Open(), nullptr);
  auto state = Start(5, 5);
  ASSERT_NE(state, nullptr);
  // A Ref reads as null once its object is destroyed, so it can still be asked after the ghost is
  // gone, which a plain pointer could not.
  platform::Ref<CityObjectBuilding> ghost(state->building.get());
  state->buttons[0]->ClickButton();
  // The frames let the destruction of the ghost take effect, and give a request sent by mistake
  // the time to show up in started.
  for (int i = 0; i < 10; ++i) pump.Step();
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr);
  EXPECT_EQ(ghost.get(), nullptr);
  EXPECT_FALSE(placer()->IsActivated());
  EXPECT_TRUE(started.empty());
}

TEST_F(BuildingPlacementStateTest, APopupBetweenTwoInitsMakesAFreshGhostAtTheFirstRoot) {
  ASSERT_NE(Open(), nullptr);
  auto state = Start(5, 5);
  ASSERT_NE(state, nullptr);
  DragFrom(state, Screen(5, 5), Screen(7, 6));
  ASSERT_EQ(Root(), std::make_pair(7, 6));
  // Watches the first ghost, to tell it from the one made after the popup.
  platform::Ref<CityObjectBuilding> first(state->building.get());

  state->OnPopup("POPUP_TEST");
  ASSERT_NE(std::dynamic_pointer_cast<GuiStatePopup>(view->guiState()), nullptr);
  EXPECT_FALSE(placer()->IsActivated()) << "the release closed the placer";
  // Closing with the same id that opened the popup hands control back to the placement state.
  view->guiState()->OnPopupClosed("POPUP_TEST");
  pump.Step();

  // The very same state object returns and is initialised a second time; no new one is made.
  ASSERT_EQ(view->guiState(), state);
  EXPECT_EQ(first.get(), nullptr);
  ASSERT_NE(state->building.get(), nullptr);
  // The fresh ghost starts from the state's root cell, which the drag to (7, 6) left at (5, 5).
  EXPECT_EQ(Root(), std::make_pair(5, 5)) << "the dragged position is lost";
  EXPECT_EQ(signals.size(), 2u) << "the signal again";
  // The buttons are made anew and not added to the old pair, which would give four.
  EXPECT_EQ(state->buttons.size(), 2u);
}

}  // namespace
