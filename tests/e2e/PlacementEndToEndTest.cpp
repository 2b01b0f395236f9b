// Placing, terraforming and switching cities in the running client against the demo world, drawn by the
// offscreen SDL backend: the castle's farm job shows a green ghost that turns red over water, YES buys it
// and the new farm is built; the terraform toggle fades the overlay in and a grass service starts a
// process; the city list opens Brackenmoor, whose far cells the fog toggle covers, and goes back to
// Alderbrook, naming the shown city each time.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "city/BuildingPlacement.h"
#include "city/BuildingPlacer.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "worldmap/CityList.h"
#include "city/CityTerraform.h"
#include "city/CityView.h"
#include "city/GuiStateCityDefault.h"
#include "data/models/CityModel.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/backend/Backend.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Selectable.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/selection/SelectionButtons.h"
#include "tests/e2e/CityInput.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/ClientReset.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/Picture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDir.h"
#include "tools/localserver/demo/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::InputEvents;
using platform::Vector2;
using platform::Vector3;
using testing_support::LocalServerFixture;
using testing_support::Picture;

const fs::path kSource = testing_support::SourceRoot();

class PlacementEndToEnd : public ::testing::Test {
 protected:
  PlacementEndToEnd() {
    e2e_test::ServeDemoWorld(fixture, world, kSource);
    std::string error;
    backend = e2e_test::OffscreenBackend(error);
    backendError = error;
  }
  ~PlacementEndToEnd() override {
    backend.reset();
    testing_support::ResetClientState();
  }

  // Logs in with the shipped script and closes every popup until the city takes input.
  void OpenCity() {
    e2e_test::PlayLoginScript(pump, kSource);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(e2e_test::CloseThePopupsUntilTheCityTakesInput<GuiStateCityDefault>(pump, fixture));
    pump.Step(5);
  }
  void Click(const Vector2& at) { e2e_test::Click(pump, at); }
  // A press, a move in steps and a release, as a player's drag.
  void DragMouse(const Vector2& from, const Vector2& to) {
    InputEvents::MoveMouse(from);
    pump.Step();
    InputEvents::PressMouseButton(0);
    pump.Step();
    for (int i = 1; i <= 12; ++i) {
      InputEvents::MoveMouse(from + (to - from) * (static_cast<float>(i) / 12.0f));
      pump.Step();
    }
    InputEvents::ReleaseMouseButton(0);
    pump.Step(2);
  }
  static Vector2 OnScreen(const Vector3& world) {
    Vector3 p = platform::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  static void ClickUi(const std::string& name) {
    platform::GameObject* object = platform::InputScript::FindActive(name);
    ASSERT_NE(object, nullptr) << name;
    object->GetComponent<platform::Button>()->onClick.Invoke();
  }
  static SelectionButton* Button(SelectionButtonsPacker* ring, const std::string& jobId) {
    for (const auto& button : ring->buttons) {
      if (button.get() != nullptr && button->GetButtonId() == jobId) return button.get();
    }
    return nullptr;
  }
  Picture Shoot(const std::string& name) {
    backend->RequestScreenshot((dir / name).string());
    pump.Step();
    EXPECT_EQ(backend->screenshotState(), platform::Backend::ScreenshotState::Saved);
    Picture picture;
    EXPECT_TRUE(picture.Load(dir / name));
    return picture;
  }
  // The placement colours over any ground: green well above red, or red well above green (red over water
  // keeps some blue).
  static bool Greenish(const platform::Color& c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }
  static bool Reddish(const platform::Color& c) { return c.r > c.g + 0.2f; }
  // A point on screen where a world click reaches the world.
  static bool Free(const Vector2& p) {
    return p.x > 0 && p.y > 0 && p.x < 1280 && p.y < 720 && !AppService::IsOverUI(p);
  }
  // Some point of the tile under no interface shows the colour.
  template <class Test>
  static bool TileShows(const Picture& picture, BuildingPlacer* placer, int k, Test test) {
    platform::MeshRenderer* tile = placer->GetGridRenderer(k);
    if (tile == nullptr) return false;
    for (float dx : {-0.3f, 0.0f, 0.3f}) {
      for (float dz : {-0.3f, 0.0f, 0.3f}) {
        const Vector2 p = OnScreen(tile->transform()->position() + Vector3(dx, 0.0f, dz));
        if (Free(p) && test(picture.At(static_cast<int>(p.x), static_cast<int>(p.y)))) return true;
      }
    }
    return false;
  }
  GuiStateCityBuildingPlacePre* Placement() const {
    return CityView::IsCurrent()
               ? dynamic_cast<GuiStateCityBuildingPlacePre*>(CityView::View()->guiState().get())
               : nullptr;
  }

  testing_support::FramePump pump;
  std::unique_ptr<platform::Backend> backend;
  std::string backendError;
  LocalServerFixture fixture;
  localserver::DemoWorld world;
  testing_support::TempDir dir;
};

TEST_F(PlacementEndToEnd, TheFarmsGhostIsGreenThenRedOverWaterAndYesBuildsTheFarm) {
  if (backend == nullptr) GTEST_SKIP() << "no offscreen display: " << backendError;
  OpenCity();
  CityView* view = CityView::View();
  CityObjectBuilding* castle = view->GetBuilding("CASTLE", INT_MAX);
  ASSERT_NE(castle, nullptr);
  SelectionButtons* menu = SelectionButtons::Singleton();
  Click(OnScreen(castle->rendererPosition()));
  ASSERT_TRUE(menu->IsOpen());
  pump.Step(60);
  SelectionButton* farm = Button(menu->_buttonsLower.get(), "BUILD_FOODFARM");
  ASSERT_NE(farm, nullptr);
  farm->ClickButton();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return Placement() != nullptr; }));
  pump.Step(60);

  BuildingPlacer* placer = BuildingPlacer::Singleton();
  ASSERT_TRUE(placer->IsActivated());
  ASSERT_EQ(placer->tileCount(), 4);
  EXPECT_TRUE(placer->canPlace());
  Picture green = Shoot("green.png");
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(TileShows(green, placer, k, Greenish)) << "tile " << k;

  // Dragged from a free part of the footprint so that the root lands on water: the footprint turns red
  // and YES greys out.
  CityGrid* grid = view->cityGrid();
  CityCell* root = placer->ev->rootCell();
  const MapPosition rootAt = *root->position();
  CityCell* grip = nullptr;
  for (CityCell* cell : placer->ev->cells) {
    if (grip == nullptr && cell != nullptr && Free(OnScreen(cell->worldPosition()))) grip = cell;
  }
  ASSERT_NE(grip, nullptr) << "a footprint cell under no interface";
  const MapPosition offset(grip->position()->x - rootAt.x, grip->position()->y - rootAt.y);
  // A root beside water (water under the footprint's far corner) whose grip cell can be pointed at; water
  // itself takes no picks.
  CityCell* beside = nullptr;
  CityCell* target = nullptr;
  grid->ForEach([&](CityCell& cell) {
    if (beside != nullptr || !cell.isAccessable()) return;
    CityCell* corner = grid->GetCell(cell.position()->x - 1, cell.position()->y - 1);
    CityCell* under = grid->GetCell(cell.position()->x + offset.x, cell.position()->y + offset.y);
    if (corner != nullptr && !corner->isAccessable() && under != nullptr && under->isAccessable() &&
        Free(OnScreen(under->worldPosition()))) {
      beside = &cell;
      target = under;
    }
  });
  ASSERT_NE(beside, nullptr) << "water in view";
  DragMouse(OnScreen(grip->worldPosition()), OnScreen(target->worldPosition()));
  ASSERT_EQ(placer->ev->rootCell(), beside);
  EXPECT_FALSE(placer->canPlace());
  EXPECT_FALSE(Placement()->buttons[1]->interactable());
  pump.Step(30);
  Picture red = Shoot("red.png");
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(TileShows(red, placer, k, Reddish)) << "tile " << k;

  // Back where it started, YES buys it there and the server's farm appears.
  DragMouse(OnScreen(target->worldPosition()), OnScreen(grip->worldPosition()));
  ASSERT_EQ(placer->ev->rootCell(), root);
  const MapPosition at = *root->position();
  Placement()->buttons[1]->ClickButton();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return view->GetBuilding(std::make_shared<BuildingModelId>(40, 1)) != nullptr; }));
  const auto bought = fixture.server().RequestsTo("/rest/building/buy");
  ASSERT_EQ(bought.size(), 1u);
  auto body = Engine::JsonObject::Parse(bought[0].BodyText());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetString("buildingKind"), "foodfarm");
  EXPECT_EQ(body->GetObject("pos")->GetLong("x"), at.x);
  EXPECT_EQ(body->GetObject("pos")->GetLong("y"), at.y);
  CityObjectBuilding* built = view->GetBuilding(std::make_shared<BuildingModelId>(40, 1));
  EXPECT_EQ(*built->position(), at);
  EXPECT_EQ(built->state(), BuildingState::BUILDING);
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr);
}

TEST_F(PlacementEndToEnd, TheTerraformToggleFadesTheOverlayInAndAGrassServiceStartsAProcess) {
  if (backend == nullptr) GTEST_SKIP() << "no offscreen display: " << backendError;
  OpenCity();
  CityView* view = CityView::View();
  CityGrid* grid = view->cityGrid();
  ClickUi("ToggleTerraformMode");
  ASSERT_TRUE(GuiStateCityTerraform::IsTerraforming());
  EXPECT_EQ(grid->cellMode(), CellMode::Terraform);
  pump.StepSeconds(2.0);

  // A free grass cell in view.
  CityCell* grass = nullptr;
  grid->ForEach([&](CityCell& cell) {
    if (grass != nullptr || !cell.CanTerraform() || cell.ContainsObstacle() || !cell.model() ||
        cell.model()->tileLow != CityTile::GRASS)
      return;
    const Vector2 p = OnScreen(cell.worldPosition());
    if (p.x > 300 && p.x < 1000 && p.y > 150 && p.y < 500 && !AppService::IsOverUI(p)) grass = &cell;
  });
  ASSERT_NE(grass, nullptr);
  EXPECT_NE(grass->_terraformContent.get(), nullptr);
  EXPECT_TRUE(grass->_terraformContent->gameObject()->activeSelf()) << "the overlay shows in terraform mode";

  Click(OnScreen(grass->worldPosition()));
  SelectionButtons* menu = SelectionButtons::Singleton();
  ASSERT_TRUE(menu->IsOpen());
  pump.Step(30);
  SelectionButton* sand = Button(menu->_buttonsLower.get(), "TERRAFORM_GRASS_TO_SAND");
  ASSERT_NE(sand, nullptr);
  sand->ClickButton();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return grass->isTerraforming(); }));
  EXPECT_FALSE(menu->IsOpen());

  // Toggled off, the city is back in its starting state with the grid.
  ClickUi("ToggleTerraformMode");
  EXPECT_FALSE(GuiStateCityTerraform::IsTerraforming());
  EXPECT_EQ(grid->cellMode(), CellMode::Quad);
}

TEST_F(PlacementEndToEnd, TheCityListOpensBrackenmoorWhoseFarCellsTheFogCovers) {
  if (backend == nullptr) GTEST_SKIP() << "no offscreen display: " << backendError;
  OpenCity();
  platform::GameObject* listObject = platform::InputScript::FindActive("CityList");
  ASSERT_NE(listObject, nullptr);
  auto* dropdown = listObject->GetComponent<platform::Dropdown>();
  ASSERT_EQ(dropdown->options().size(), 2u);
  EXPECT_EQ(dropdown->value(), 0) << "Alderbrook, the last city";
  dropdown->Choose(1);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] {
    return CityView::IsCurrent() && CityView::View()->model() && CityView::View()->model()->name == "Brackenmoor";
  }));
  pump.Step(5);
  EXPECT_EQ(fixture.server().RequestsTo("/rest/city/setCurrent").size(), 1u);
  CityGrid* grid = CityView::View()->cityGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->Width(), 14);
  EXPECT_FALSE(grid->FogOfWar()) << "an own city starts without fog";
  ClickUi("ToggleFogOfWar");
  EXPECT_TRUE(grid->FogOfWar());
  CityCell* far = grid->GetCell(1, 1);
  CityCell* near = grid->GetCell(6, 4);
  ASSERT_NE(far, nullptr);
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(far->fogState(), CityFogState::None);
  EXPECT_EQ(near->fogState(), CityFogState::SeeNow);
  ASSERT_NE(far->_hexFogRenderer.get(), nullptr);
  EXPECT_TRUE(far->_hexFogRenderer->enabled()) << "the far cell is fogged";
  EXPECT_FALSE(near->_hexFogRenderer->enabled()) << "the castle's surroundings are seen";
  Shoot("brackenmoor.png");

  // The list follows the shown city both ways: the server's answers name the last selected city, and the
  // player keeps the name of the login through them.
  auto shownInList = [] {
    platform::GameObject* object = platform::InputScript::FindActive("CityList");
    return object != nullptr ? object->GetComponent<platform::Dropdown>() : nullptr;
  };
  ASSERT_NE(shownInList(), nullptr);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return shownInList()->value() == 1; }))
      << "Brackenmoor shown, the list says " << shownInList()->value();
  shownInList()->Choose(0);
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [] {
    return CityView::IsCurrent() && CityView::View()->model() && CityView::View()->model()->name == "Alderbrook";
  }));
  pump.Step(5);
  ASSERT_NE(shownInList(), nullptr);
  EXPECT_EQ(shownInList()->value(), 0) << "back in Alderbrook";
  const auto& player = The::modelManager().currentPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name.value_or(""), "develop");
}

}  // namespace
