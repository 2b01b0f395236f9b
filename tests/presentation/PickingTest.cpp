// Picking in the city on a 6 x 6 grid with a 2 x 2 castle and stub armies: the classification of the hits,
// the selected cell and its rebuilt lists, the tutorial signals in their order, the comparisons and
// lookups the city states use, the text form, and a real tap through the main camera and the click mask.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "city/combat/HeroRenderer.h"
#include "city/BuildingPlacer.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Environments.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/events/EventManager.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityCellModel.h"
#include "data/models/CityModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/resources/ScriptableObject.h"
#include "presentation/layers/LayerManager.h"
#include "city/RaycastHitResults.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/states/GuiState.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::GameObject;
using platform::RaycastHit;
using platform::Vector3;

namespace {

// Builds a small city by hand, feeds RaycastHitResults made-up hit lists or a screen point, and
// compares the selected cell and the lists it ends up with. The constructor works in dependency
// order: templates and database, then the grid, then the castle, which needs cells to stand on.
// Tests add armies through Army and make hits with Hit, so they control distance and order without
// casting a ray. Signals land in one shared list, which a test clears before it checks a second
// result. Global state is reset both before and after each test.
class Picking : public ::testing::Test {
 protected:
  // The resets come first because the code below fills global slots, which must not still hold
  // objects from an earlier test.
  Picking() {
    The::ResetForTesting();
    Engine::ResetSingletonSlots();
    GuiState::ResetInputControllerForTesting();
    // A cell: its pick quad is a child, as the cell template has it.
    platform::Template::Register("PickingCell", [] {
      // Hits on a cell carry the collider of the child quad, so a result has to get from that
      // child to the CityCell on its parent. _quadCollider lets the tests name the same collider
      // directly.
      GameObject* root = GameObject::Create("Cell");
      auto* cell = root->AddComponent<CityCell>();
      GameObject* quad = GameObject::Create("Quad");
      quad->transform()->SetParent(root->transform(), false);
      auto* box = quad->AddComponent<platform::BoxCollider>();
      box->size = {1.0f, 0.02f, 1.0f};
      cell->_quadCollider = box;
      return root;
    });
    database->_templateCityCell = platform::Template("PickingCell");
    // The template captures this to hand over the fixture's database, so it must not be
    // instantiated after the fixture is gone. The hub is created right below, once the cell
    // template is set in the database.
    platform::Template::Register("PickingHub", [this] {
      GameObject* object = GameObject::Create("Hub");
      object->AddComponent<AppService>()->_database = database;
      return object;
    });
    platform::Instantiate<AppService>(platform::Template("PickingHub"));

    // The building type "CASTLE" has to match in three places: this config, the asset and the
    // building model further down. The signal test expects the same word in "CASTLE.click".
    auto castle = std::make_shared<BuildingConfig>();
    castle->buildingKind = std::string("CASTLE");
    auto environment = platform::ScriptableObject::CreateInstance<SO_Environments>();
    environment->_buildings = platform::ScriptableObject::CreateInstance<SO_Buildings>();
    environment->_buildings->_resourcesPath = "No such folder";
    auto asset = platform::ScriptableObject::CreateInstance<SO_Environment_Building>();
    asset->_type = "CASTLE";
    asset->SetBuildingConfig(castle);
    environment->_buildings->_buildings.push_back(asset);
    database->_environment = environment;

    // From 12 up and 10 back, pitched 50 degrees down, the view axis meets the ground at z = -10 +
    // 12 / tan(50), about 0.07, so the camera looks almost exactly at the origin.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<platform::Camera>();
    camera->fieldOfView = 30.0f;
    cameraObject->transform()->SetPosition({0.0f, 12.0f, -10.0f});
    cameraObject->transform()->SetRotation(platform::Quaternion::Euler(50.0f, 0.0f, 0.0f));

    grid = GameObject::Create("CityGrid")->AddComponent<CityGrid>();
    combat = GameObject::Create("CityCombat")->AddComponent<CityCombat>();
    view = GameObject::Create("CityView")->AddComponent<CityView>();
    view->_cityGrid = grid;
    view->uiCombat = combat;

    auto model = std::make_shared<CityModel>();
    model->size = MapPosition::Create(6, 6);
    model->cellsMap = Wire::NewMap<std::shared_ptr<MapPosition>, std::shared_ptr<CityCellModel>>();
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        // One position object serves both as the cell's own position and as its key in the map, so
        // the two cannot disagree.
        auto cell = std::make_shared<CityCellModel>();
        cell->position = MapPosition::Create(x, y);
        cell->isAccessable = true;
        model->cellsMap->Set(cell->position, cell);
      }
    grid->Initialize(model);
    // Published after Initialize, so whoever asks for the current grid finds one that already has
    // its cells.
    ICityCellGrid::SetCurrent(grid);

    // The castle covers (2, 2) to (3, 3); its box stands over the four cells, two units high.
    GameObject* castleObject = GameObject::Create("Castle");
    building = castleObject->AddComponent<CityObjectBuilding>();
    // The model goes in before Place, and its position (2, 2) is also the first of the four cells.
    // That is the master cell expected when the building alone is hit.
    auto buildingModel = std::make_shared<CityBuildingModel>();
    buildingModel->type = std::string("CASTLE");
    buildingModel->position = MapPosition::Create(2, 2);
    buildingModel->modelId = std::make_shared<BuildingModelId>();
    building->SetOrUpdateModel(buildingModel);
    building->Place({Cell(2, 2), Cell(3, 2), Cell(2, 3), Cell(3, 3)});
    // The name is set after the model and the placement because the text form test prints it as
    // "Castle".
    castleObject->SetName("Castle");
    auto* box = castleObject->AddComponent<platform::BoxCollider>();
    box->size = {2.0f, 2.0f, 2.0f};
    // The midpoint of two opposite cells is the castle's centre in the world. Raising it by 1,
    // half the box height, puts the bottom at cell level, and subtracting the object's position
    // turns the result into the local offset a collider wants.
    box->center = (Cell(2, 2)->transform()->position() + Cell(3, 3)->transform()->position()) * 0.5f +
                  Vector3(0, 1, 0) - castleObject->transform()->position();
    buildingCollider = box;

    signals = EventManager::OnSignal().Subscribe(this, [this](const std::string& s) { seen.push_back(s); });
  }
  // Unsubscribes first, since the handler writes to seen through this, and only then drops the
  // global objects.
  ~Picking() override {
    EventManager::OnSignal().UnSubscribe(this, signals);
    GuiState::ResetInputControllerForTesting();
    Engine::ResetSingletonSlots();
    The::ResetForTesting();
  }

  CityCell* Cell(int x, int y) { return grid->GetCell(x, y); }
  platform::Collider* Quad(int x, int y) { return Cell(x, y)->_quadCollider.get(); }

  // An army view standing on the cell, registered with the combat controller and the cell, with a hero.
  AbstractCombatEntity* Army(std::int64_t id, int x, int y, AttitudeKind attitude = AttitudeKind::Owner) {
    GameObject* object = GameObject::Create("Army" + std::to_string(id));
    auto* army = object->AddComponent<CityCombatEntityArmy>();
    auto entity = std::make_shared<CombatEntityArmy>();
    auto armyId = std::make_shared<CombatEntityArmyId>();
    armyId->armyId = static_cast<std::int32_t>(id);
    entity->modelId = armyId;
    entity->position = MapPosition::Create(x, y);
    entity->attitude = attitude;
    // Both fields share one entity, so id, position and attitude read the same through either.
    army->_model = entity;
    army->_data = entity;
    object->transform()->SetPosition(Cell(x, y)->transform()->position());
    GameObject* hero = GameObject::Create("Hero");
    hero->transform()->SetParent(army->_rendererTransform, false);
    // Renderer and collider sit on the same object: HeroOf finds the renderer below the army and
    // takes the collider beside it.
    hero->AddComponent<HeroRenderer>();
    hero->AddComponent<platform::BoxCollider>();
    // Both registrations matter: a hit on the cell finds the army through the cell's own list,
    // even when no hero collider was hit.
    combat->RegisterForTesting(army);
    Cell(x, y)->AddCombatEntity(army);
    return army;
  }
  static platform::Collider* HeroOf(AbstractCombatEntity* army) {
    return army->GetComponentInChildren<HeroRenderer>()->GetComponent<platform::Collider>();
  }
  // Sets just the collider and the distance, so tests built on it can check classification but not
  // the hit point; the camera tap test covers that.
  static RaycastHit Hit(platform::Collider* collider, float distance) {
    RaycastHit hit;
    hit.collider = collider;
    hit.distance = distance;
    return hit;
  }
  template <typename T>
  static std::vector<T*> Living(const RaycastHitResults::Refs<T>& list) {
    // Keeps the list's order, so a comparison with a plain vector checks the order as well as the
    // content.
    std::vector<T*> out;
    for (const auto& r : list) out.push_back(r.get());
    return out;
  }

  testing_support::FramePump pump;
  platform::HeadlessBackend backend{platform::BackendOptions{800, 600}};
  testing_support::LogCapture log;
  std::shared_ptr<SO_Database> database = platform::ScriptableObject::CreateInstance<SO_Database>();
  platform::Camera* camera = nullptr;
  CityGrid* grid = nullptr;
  CityCombat* combat = nullptr;
  CityView* view = nullptr;
  CityObjectBuilding* building = nullptr;
  platform::Collider* buildingCollider = nullptr;
  Subscription signals;
  std::vector<std::string> seen;
};

TEST_F(Picking, SelectedCellFollowsTheRulesInOrder) {
  // The three armies stand away from the castle and from each other, so each case can tell by the
  // cell which rule decided.
  AbstractCombatEntity* farArmy = Army(1, 1, 1);
  AbstractCombatEntity* nearArmy = Army(2, 4, 0);
  AbstractCombatEntity* standing = Army(3, 0, 5);
  struct Case {
    const char* what;
    std::vector<RaycastHit> hits;
    CityCell* selected;
    std::vector<CityObjectBuilding*> buildings;
    std::vector<AbstractCombatEntity*> armies;
  };
  // In the roof case (3, 2) and (3, 3) lie equally near the empty cells (4, 2) and (4, 3), and the
  // later one wins. In the hero case the hero at 9 beats the one at 4, and the bare cell at 12
  // does not count. In the next case the same hero loses to cell (0, 5), because an army stands
  // there. The expected lists hold what stands on the selected cell, so a building or hero that
  // was hit can be absent from them.
  const Case cases[] = {
      {"a roof tap through two empty cells: the castle's cell nearest to them (the later on a tie)",
       {Hit(Quad(4, 2), 10), Hit(buildingCollider, 5), Hit(Quad(4, 3), 11)}, Cell(3, 3), {building}, {}},
      {"a hero hit: the farthest hero's army's cell",
       {Hit(HeroOf(nearArmy), 4), Hit(Quad(5, 5), 12), Hit(HeroOf(farArmy), 9)}, Cell(1, 1), {}, {farArmy}},
      {"a hero hit while a hit cell holds entities: that cell",
       {Hit(HeroOf(farArmy), 9), Hit(Quad(0, 5), 12)}, Cell(0, 5), {}, {standing}},
      {"entities on a hit cell win over a hit building",
       {Hit(buildingCollider, 5), Hit(Quad(4, 0), 7)}, Cell(4, 0), {}, {nearArmy}},
      {"a building alone: its master cell", {Hit(buildingCollider, 5)}, Cell(2, 2), {building}, {}},
      {"a bare cell", {Hit(Quad(5, 1), 6), Hit(Quad(5, 2), 7)}, Cell(5, 1), {}, {}},
  };
  for (const Case& c : cases) {
    RaycastHitResults result(c.hits);
    EXPECT_EQ(result.selectedCityCell.get(), c.selected) << c.what;
    // Several cells may have been hit, but the list is cut down to the selected one. The raw hits
    // and colliders below keep their full count.
    EXPECT_EQ(Living(result.cityCells), std::vector<CityCell*>{c.selected}) << c.what;
    EXPECT_EQ(Living(result.buildings), c.buildings) << c.what;
    EXPECT_EQ(Living(result.armies), c.armies) << c.what;
    EXPECT_EQ(result.CountRaycastHits(), static_cast<int>(c.hits.size())) << c.what;
    EXPECT_EQ(result.CountColliders(), static_cast<int>(c.hits.size())) << c.what;
    EXPECT_FALSE(result.ContainsObstacles()) << c.what;
  }
}

TEST_F(Picking, SignalsNameTheCellThenItsBuildingThenEachArmy) {
  // Both armies share the castle's master cell, so one hit on its quad yields all four signals.
  // The armies are signalled in the order they were added, whatever their attitude.
  Army(11, 2, 2);
  Army(12, 2, 2, AttitudeKind::Enemy);
  RaycastHitResults result({Hit(Quad(2, 2), 8)});
  EXPECT_EQ(seen, (std::vector<std::string>{"cityCell.2.2.click", "CASTLE.click", "combatEntity.11.click",
                                            "combatEntity.12.click"}));
  EXPECT_EQ(result.CountArmies(), 2);

  seen.clear();
  RaycastHitResults nothing(std::vector<RaycastHit>{});
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(nothing.ContainsCityCells());
  EXPECT_FALSE(nothing.ContainsBuildings());
  // With nothing hit, the lookups return null instead of failing, so callers have to test the
  // pointer.
  EXPECT_EQ(nothing.FirstArmy(), nullptr);
  EXPECT_EQ(nothing.ClosestCell(), nullptr);
  EXPECT_EQ(nothing.FarthestBuilding(), nullptr);

  // A context button and a placement ghost are kept, but no cell is selected and nothing is signalled.
  GameObject* buttonObject = GameObject::Create("Button");
  auto* button = buttonObject->AddComponent<SelectionButton>();
  buttonObject->AddComponent<platform::BoxCollider>();
  GameObject* ghostObject = GameObject::Create("Ghost");
  auto* ghost = ghostObject->AddComponent<BuildingPlacer>();
  ghostObject->AddComponent<platform::BoxCollider>();
  RaycastHitResults buttons({Hit(buttonObject->GetComponent<platform::Collider>(), 3),
                             Hit(ghostObject->GetComponent<platform::Collider>(), 4)});
  EXPECT_EQ(buttons.ClosestWorldButton(), button);
  EXPECT_EQ(buttons.buildingPlacer.get(), ghost);
  EXPECT_TRUE(buttons.ContainsBuildingPlacer());
  EXPECT_FALSE(buttons.ContainsCityCells());
  EXPECT_TRUE(seen.empty());
}

TEST_F(Picking, ComparisonsAndArmyLookups) {
  AbstractCombatEntity* mine = Army(21, 5, 4);
  AbstractCombatEntity* theirs = Army(22, 5, 4, AttitudeKind::Enemy);
  AbstractCombatEntity* mineToo = Army(23, 5, 4);
  // A single quad hit brings in all three armies of the cell, in the order they were added;
  // FirstArmy and GetArmies depend on that order.
  RaycastHitResults onArmies({Hit(Quad(5, 4), 5)});
  EXPECT_EQ(onArmies.GetArmies(AttitudeKind::Owner), (std::vector<AbstractCombatEntity*>{mine, mineToo}));
  // The second argument lists armies to leave out, so asking again without the current one gives
  // the next of the same side.
  EXPECT_EQ(onArmies.GetArmies(AttitudeKind::Owner, {mine}), std::vector<AbstractCombatEntity*>{mineToo});
  EXPECT_EQ(onArmies.GetArmies(AttitudeKind::Enemy), std::vector<AbstractCombatEntity*>{theirs});
  EXPECT_EQ(onArmies.FirstArmy(), mine);
  // ContainsSame ignores order but needs the whole set: three armies in another order match, two
  // of the three do not.
  EXPECT_TRUE(onArmies.ContainsSame(std::vector<AbstractCombatEntity*>{mineToo, theirs, mine}));
  EXPECT_FALSE(onArmies.ContainsSame(std::vector<AbstractCombatEntity*>{mine, theirs}));
  // A null entry in the list does not spoil the match, while a null on its own is not contained.
  EXPECT_TRUE(onArmies.Contains(std::vector<AbstractCombatEntity*>{mine, nullptr}));
  EXPECT_TRUE(onArmies.Contains(mine));
  EXPECT_FALSE(onArmies.Contains(static_cast<AbstractCombatEntity*>(nullptr)));

  RaycastHitResults empty1({Hit(Quad(0, 0), 5)});
  RaycastHitResults empty2({Hit(Quad(0, 0), 6)});
  EXPECT_TRUE(empty2.ContainsSame(Living(empty1.buildings)));
  EXPECT_TRUE(empty2.ContainsSame(Living(empty1.armies)));
  EXPECT_TRUE(empty2.GetArmies(AttitudeKind::Owner).empty());
  // A result without buildings answers true for whichever list this passes, here the castle, so
  // true does not prove that the building was hit.
  EXPECT_TRUE(empty2.Contains(std::vector<CityObjectBuilding*>{building})) << "no building in the result";
  EXPECT_FALSE(onArmies.ContainsSame(Living(empty1.armies)));

  // Equal distance from the camera: the entry added first.
  camera->transform()->SetPosition((Cell(1, 4)->transform()->position() + Cell(2, 4)->transform()->position()) * 0.5f +
                                   Vector3(0, 10, 0));
  for (bool leftFirst : {true, false}) {
    RaycastHitResults both(std::vector<RaycastHit>{});
    CityCell* first = leftFirst ? Cell(1, 4) : Cell(2, 4);
    both.Add(first);
    both.Add(leftFirst ? Cell(2, 4) : Cell(1, 4));
    // Adding the same cell again must neither raise the count above 2 nor change which one is
    // closest.
    both.Add(first);
    EXPECT_EQ(both.CountCityCells(), 2);
    EXPECT_EQ(both.ClosestCell(), first);
  }

  // A destroyed army reads as absent.
  platform::Object::DestroyImmediate(mine->gameObject());
  EXPECT_EQ(onArmies.CountArmies(), 2);
  EXPECT_EQ(onArmies.GetArmies(AttitudeKind::Owner), std::vector<AbstractCombatEntity*>{mineToo});
}

TEST_F(Picking, TextFormListsEachKind) {
  AbstractCombatEntity* army = Army(41, 2, 2);
  army->gameObject()->SetName("Army");
  // No hit cell holds an army, so the building decides: of its cells, (2, 2) is nearest to (0, 1),
  // and the army stands there. The text therefore shows the two raw hits by object name, but the
  // army and cell [2, 2], which were not hit themselves.
  RaycastHitResults result({Hit(buildingCollider, 5), Hit(Quad(0, 1), 9)});
  EXPECT_EQ(result.ToString("tap"),
            "tap Raycast Results\n\t•raycastsHits (2)\n\t\t-Castle\n\t\t-Quad\n\t•buildings (1)\n\t\t-Castle"
            "\n\t•armies (1)\n\t\t-Army\n\t•cityCells (1)\n\t\t-[2, 2]\n\t•worldButtons (0)");
  EXPECT_EQ(result.ToString().rfind("Raycast Results", 0), 0u);
}

TEST_F(Picking, TapThroughTheMainCameraHonoursTheClickMask) {
  Army(31, 4, 1);
  // Projecting the cell's centre to the screen and casting back through that pixel must return to
  // the same cell, within a thousandth of a unit.
  Vector3 screen = camera->WorldToScreenPoint(Cell(4, 1)->transform()->position());
  RaycastHitResults tap(platform::Vector2(screen.x, screen.y));
  EXPECT_EQ(tap.selectedCityCell.get(), Cell(4, 1));
  EXPECT_NEAR(tap.point.x, Cell(4, 1)->transform()->position().x, 1e-3f);
  EXPECT_NEAR(tap.point.y, 0.0f, 1e-3f);
  EXPECT_EQ(tap.CountArmies(), 1);

  // The cell is still on layer 0, so the same tap now passes through it and sends no signal.
  The::layerManager().SetLayerMaskForClicking(LayerManager::LayerHighlighted);
  seen.clear();
  RaycastHitResults masked(platform::Vector2(screen.x, screen.y));
  EXPECT_FALSE(masked.ContainsRaycastHits());
  EXPECT_TRUE(seen.empty());

  // A building lifted for the tutorial takes its four cells along, and comes back with them.
  auto lifted = The::layerManager().SetObjectLayerRecursive(building->gameObject(), LayerManager::LayerHighlighted);
  RaycastHitResults highlighted(platform::Vector2(screen.x, screen.y));
  EXPECT_FALSE(highlighted.ContainsCityCells()) << "(4, 1) is not one of the castle's cells";
  // The quads are checked apart from their cells because they carry the colliders: a cell moved
  // without its quad would still be missed by the masked tap.
  for (CityCell* cell : {Cell(2, 2), Cell(3, 2), Cell(2, 3), Cell(3, 3)}) {
    EXPECT_EQ(cell->gameObject()->layer(), LayerManager::LayerHighlighted);
    EXPECT_EQ(cell->_quadCollider->gameObject()->layer(), LayerManager::LayerHighlighted);
  }
  EXPECT_EQ(Cell(4, 1)->gameObject()->layer(), 0);
  lifted->RollBack();
  // Building and cells come from different layers, 9 and 0, so the roll back has to restore each
  // object's own layer, not one common value.
  EXPECT_EQ(building->gameObject()->layer(), 9);
  EXPECT_EQ(Cell(3, 3)->_quadCollider->gameObject()->layer(), 0);
  The::layerManager().UnsetLayerMaskForClicking();
}

}  // namespace
