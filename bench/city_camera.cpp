// The city camera and picking: one frame of a one-finger pan, a pinch and the zoom step over a flat city
// ground; and one tap's pick on a 64 x 64 city with 200 buildings.
//   bench_city_camera --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <cmath>

#include "city/combat/CityCombat.h"
#include "city/CityCell.h"
#include "city/CityComponents.h"
#include "city/CityGrid.h"
#include "city/CityGuiLogic.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityCellModel.h"
#include "data/models/CityModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/resources/ScriptableObject.h"
#include "city/RaycastHitResults.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "city/MoveCamOverMap.h"

namespace {

// Measures the two things a finger does to the city view: moving the camera and picking what lies
// under a tap. CameraScene gives the pan and zoom benchmark a bare city with a camera, its mover
// and the view that joins them, and each iteration feeds in drags and runs one step. The pick
// benchmark builds its own larger scene with real cells and colliders, aims the camera once, then
// repeats the same pick without running frames. Both use a headless screen of 1080 x 1920, so
// screen points such as (540, 960) are its centre.
struct CameraScene {
  CameraScene() {
    platform::Runtime::Reset();
    The::ResetForTesting();
    platform::GameObject* root = platform::GameObject::Create("City");
    auto* logic = root->AddComponent<CityGuiLogic>();
    // A straight line from 20 at input 0 to 60 at input 30, so an input of 15 gives 40. The pan
    // curve below runs from 0 to 15 over inputs 0 to 1.
    logic->borderRad = platform::AnimationCurve::Linear(0.0f, 20.0f, 30.0f, 60.0f);
    logic->cameraPan = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 15.0f);
    platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<platform::Camera>();
    camera->fieldOfView = 20.0f;
    cameraObject->transform()->SetRotation(platform::Quaternion::Euler(50.0f, 0.0f, 0.0f));
    // At a height of 20 and a pitch of 50 degrees the view centre meets the ground 20 / tan 50 =
    // 16.8 ahead, so this position looks straight at the world origin.
    cameraObject->transform()->SetPosition({0.0f, 20.0f, -16.8f});
    mover = root->AddComponent<MoveCamOverMap>();
    mover->mainCamera = camera;
    mover->cameras = {camera};
    mover->zoomTarget = 20.0f;
    auto* view = root->AddComponent<CityView>();
    view->_cityGrid = platform::GameObject::Create("CityGrid")->AddComponent<CityGrid>();
    view->uiGuiLogic = logic;
    view->uiMoveCamOverMap = mover;
    // One frame runs here so that the components have started before the first timed drag.
    platform::Runtime::Step(1.0 / 60.0);
  }
  ~CameraScene() {
    platform::Runtime::Reset();
    The::ResetForTesting();
  }
  // As a member it is built before the constructor body and destroyed after the destructor body,
  // so both resets run while the backend exists.
  platform::HeadlessBackend backend{platform::BackendOptions{1080, 1920}};
  platform::Camera* camera = nullptr;
  MoveCamOverMap* mover = nullptr;
};

void BM_PanAndZoomFrame(benchmark::State& state) {
  CameraScene scene;
  int frame = 0;
  for (auto _ : state) {
    // One full swing takes 2 * pi / 0.05, about 126 frames, so the sideways pan goes back and
    // forth instead of drifting one way.
    float wave = std::sin(static_cast<float>(frame++) * 0.05f);
    scene.mover->Drag({540.0f, 960.0f}, {wave * 12.0f, 6.0f});
    // Two fingers 200 pixels apart move in opposite directions. At wave = 1 their distance changes
    // by 8 pixels in the frame, and when wave turns negative the pinch reverses.
    scene.mover->Drag({440.0f, 960.0f}, {-wave * 4.0f, 0.0f}, {640.0f, 960.0f}, {wave * 4.0f, 0.0f});
    // Set anew in each iteration, so the zoom is asked for every frame whatever the last step left
    // in the flag.
    scene.mover->zoomToTarget = true;
    platform::Runtime::Step(1.0 / 60.0);
  }
}
BENCHMARK(BM_PanAndZoomFrame);

// A 64 x 64 city of cells with their pick quads and 200 buildings of 2 x 2, seen by a camera pitched 50
// degrees; the tap is on a building's roof.
void BM_TapPickOnLargeCity(benchmark::State& state) {
  platform::Runtime::Reset();
  The::ResetForTesting();
  Engine::ResetSingletonSlots();
  {
    // The backend lives in an inner block, so it and the local handles are gone before the resets
    // at the end of the function.
    platform::HeadlessBackend backend{platform::BackendOptions{1080, 1920}};
    auto database = platform::ScriptableObject::CreateInstance<SO_Database>();
    platform::Template::Register("BenchCell", [] {
      platform::GameObject* root = platform::GameObject::Create("Cell");
      auto* cell = root->AddComponent<CityCell>();
      platform::GameObject* quad = platform::GameObject::Create("Quad");
      quad->transform()->SetParent(root->transform(), false);
      auto* box = quad->AddComponent<platform::BoxCollider>();
      // A flat plate the size of one cell, only 0.02 thick, which gives the pick ray something to
      // hit at ground level.
      box->size = {1.0f, 0.02f, 1.0f};
      cell->_quadCollider = box;
      return root;
    });
    database->_templateCityCell = platform::Template("BenchCell");
    platform::Template::Register("BenchHub", [database] {
      platform::GameObject* object = platform::GameObject::Create("Hub");
      object->AddComponent<AppService>()->_database = database;
      return object;
    });
    // The hub is made before the grid is initialized, so the cell template can be reached through
    // the database by then.
    platform::Instantiate<AppService>(platform::Template("BenchHub"));

    platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->fieldOfView = 20.0f;
    cameraObject->transform()->SetRotation(platform::Quaternion::Euler(50.0f, 0.0f, 0.0f));
    // The same aim as in CameraScene: 30 / tan 50 = 25.17, so the view centre starts on the
    // origin.
    cameraObject->transform()->SetPosition({0.0f, 30.0f, -25.17f});

    auto* grid = platform::GameObject::Create("CityGrid")->AddComponent<CityGrid>();
    auto* combat = platform::GameObject::Create("CityCombat")->AddComponent<CityCombat>();
    auto* view = platform::GameObject::Create("CityView")->AddComponent<CityView>();
    view->_cityGrid = grid;
    view->uiCombat = combat;
    constexpr int kSide = 64;
    auto model = std::make_shared<CityModel>();
    model->size = MapPosition::Create(kSide, kSide);
    // Every one of the 64 * 64 = 4096 positions gets a cell, so the lookups by coordinates below
    // find one anywhere in the square.
    model->cellsMap = Wire::NewMap<std::shared_ptr<MapPosition>, std::shared_ptr<CityCellModel>>();
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        auto cell = std::make_shared<CityCellModel>();
        cell->position = MapPosition::Create(x, y);
        cell->isAccessable = true;
        model->cellsMap->Set(cell->position, cell);
      }
    // Must come before the buildings, which take their cells from GetCell.
    grid->Initialize(model);
    ICityCellGrid::SetCurrent(grid);
    // 200 buildings on a lattice of 3 x 3 lots, each covering the lot's lower 2 x 2.
    int made = 0;
    // Testing lx + 1 and ly + 1 keeps the whole 2 x 2 footprint on the grid. lx runs 0, 3, ... 60,
    // which is 21 lots a row, so 200 buildings fill nine rows and 11 lots of the tenth, the last
    // at (30, 27).
    for (int ly = 0; ly + 1 < kSide && made < 200; ly += 3)
      for (int lx = 0; lx + 1 < kSide && made < 200; lx += 3, ++made) {
        platform::GameObject* object = platform::GameObject::Create("Building");
        auto* building = object->AddComponent<CityObjectBuilding>();
        auto buildingModel = std::make_shared<CityBuildingModel>();
        buildingModel->type = std::string("HOUSE");
        buildingModel->position = MapPosition::Create(lx, ly);
        building->SetOrUpdateModel(buildingModel);
        building->Place({grid->GetCell(lx, ly), grid->GetCell(lx + 1, ly), grid->GetCell(lx, ly + 1),
                         grid->GetCell(lx + 1, ly + 1)});
        auto* box = object->AddComponent<platform::BoxCollider>();
        // With its centre at (0.5, 1, 0.5) the box reaches from -0.5 to 1.5 in x and z around the
        // object's origin and from 0 to 2 in height: two cells each way, standing on the ground.
        box->size = {2.0f, 2.0f, 2.0f};
        box->center = {0.5f, 1.0f, 0.5f};
      }
    platform::Runtime::Step(1.0 / 60.0);
    // A roof near the middle of the city, brought under the screen centre.
    CityCell* target = grid->GetCell(30, 30);
    platform::Vector3 roof = target->transform()->position() + platform::Vector3(0.0f, 2.0f, 0.0f);
    platform::Vector3 screen = camera->WorldToScreenPoint(roof);
    // Shifts the camera by the gap between the chosen point and the world point now under the
    // screen centre at the same depth. Using screen.z for that depth makes a pure move enough, so
    // the pitch stays at 50 degrees.
    cameraObject->transform()->SetPosition(cameraObject->transform()->position() + roof -
                                           camera->ScreenToWorldPoint({540.0f, 960.0f, screen.z}));
    // The camera has moved, so the earlier screen point no longer holds and is worked out again.
    screen = camera->WorldToScreenPoint(roof);
    int selected = 0;
    for (auto _ : state) {
      // A new result is built each time, so every iteration pays for a full pick and reuses
      // nothing from the last one.
      RaycastHitResults hit(platform::Vector2(screen.x, screen.y));
      selected += hit.ContainsCityCells() ? 1 : 0;
      benchmark::DoNotOptimize(hit.selectedCityCell);
    }
    // The share of picks that found city cells: 1 means all of them did, and a lower value means
    // the time covers picks that found none.
    state.counters["selected"] = static_cast<double>(selected) / static_cast<double>(state.iterations());
  }
  platform::Runtime::Reset();
  The::ResetForTesting();
  Engine::ResetSingletonSlots();
}
BENCHMARK(BM_TapPickOnLargeCity);

}  // namespace

