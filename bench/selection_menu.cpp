// The selection menu's hot paths: opening an eight-button menu (five up, three down) and running one second
// of its glide at 60 frames a second; and one frame's late update of 200 per-building default buttons.
//   bench_selection_menu --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityComponents.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "city/DefaultSelectionButtons.h"
#include "presentation/selection/SelectionButtons.h"
#include "tests/presentation/SelectionTemplates.h"

namespace {

// Pointers into the scene that Build makes; they are of use only until the next Runtime::Reset.
struct Screen {
  SelectionButtons* menu = nullptr;
  UIDefaultSelectionButtons* defaults = nullptr;
};

// A city screen with a menu, the default-button layer and the button templates.
Screen Build() {
  // All state that outlives a scene is cleared first, so that the second benchmark does not meet
  // objects or singletons of the one before it.
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
  The::ResetForTesting();
  // Has to come before the menu is instantiated below, since templates are referred to by name.
  selection_test::RegisterButtonTemplates();
  auto database = platform::ScriptableObject::CreateInstance<SO_Database>();
  database->_templateSelectionButton = platform::Template("TestSelectionButton");
  platform::GameObject::Create("Hub")->AddComponent<AppService>()->_database = database;

  platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  // Ten units up and ten back with a pitch of 45 degrees, the line of sight meets the ground at
  // the origin, close to where the menu opens and the buildings stand.
  camera->transform()->SetPosition({0, 10, -10});
  camera->transform()->SetEulerAngles({45, 0, 0});
  platform::GameObject* viewObject = platform::GameObject::Create("City");
  auto* logic = viewObject->AddComponent<CityGuiLogic>();
  viewObject->AddComponent<CityView>()->uiGuiLogic = logic;
  platform::GameObject* canvasObject = platform::GameObject::Create<platform::RectTransform>("Canvas");
  canvasObject->AddComponent<platform::Canvas>()->PlaceOnScreen();
  Screen screen;
  screen.menu = platform::Instantiate<SelectionButtons>(platform::Template("TestMenu"), canvasObject->transform());
  // The timer must not click within the measured second.
  screen.menu->_autoSelector->_selectionTime = 10.0f;
  platform::RectTransform* layer = selection_test::RectChild(canvasObject->transform(), "DefaultButtons");
  screen.defaults = layer->gameObject()->AddComponent<UIDefaultSelectionButtons>();
  screen.defaults->_templateButton = platform::Template("TestDefaultButton");
  // One frame lets the new components start before a benchmark uses them.
  platform::Runtime::Step(1.0 / 60.0);
  return screen;
}

// The id doubles as a second text argument. With the prefixes used here the lists hold UP0 to UP4
// and DOWN0 to DOWN2, so no id occurs in both.
std::vector<SelectionButtonDataPtr> Items(int count, const std::string& prefix) {
  std::vector<SelectionButtonDataPtr> items;
  for (int i = 0; i < count; ++i) {
    std::string id = prefix + std::to_string(i);
    items.push_back(std::make_shared<SelectionButtonData>(false, id, nullptr, nullptr, id, false, true));
  }
  return items;
}

void BM_OpenEightButtonsAndGlideOneSecond(benchmark::State& state) {
  // Made before the scene and, being a local, destroyed only after the Runtime::Reset at the end,
  // so the backend is there for the scene's whole life.
  platform::HeadlessBackend backend{platform::BackendOptions{1920, 1080}};
  Screen screen = Build();
  std::vector<SelectionButtonDataPtr> upper = Items(5, "UP");
  std::vector<SelectionButtonDataPtr> lower = Items(3, "DOWN");
  for (auto _ : state) {
    // Nothing closes the menu between passes, so from the second pass on this opens a menu that
    // has been opened before, and the cost of replacing its buttons is part of the result.
    screen.menu->Open({1, 0, 1}, &upper, &lower);
    // Sixty frames of 1/60 second make up the one second of glide; opening and gliding are timed
    // together.
    for (int frame = 0; frame < 60; ++frame) platform::Runtime::Step(1.0 / 60.0);
  }
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
}
BENCHMARK(BM_OpenEightButtonsAndGlideOneSecond)->Unit(benchmark::kMicrosecond);

void BM_DefaultButtonsLateUpdate(benchmark::State& state) {
  platform::HeadlessBackend backend{platform::BackendOptions{1920, 1080}};
  Screen screen = Build();
  // One job object is shared by all the buildings, so they differ only in position and id.
  auto job = std::make_shared<JobButtonDetails>("HARVEST");
  for (int i = 0; i < state.range(0); ++i) {
    platform::GameObject* object = platform::GameObject::Create("Building");
    // Rows of twenty: building 0 stands at (0, 0), building 19 at (19, 0), building 20 at (0, 1)
    // and building 199 at (19, 9).
    object->transform()->SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
    auto* building = object->AddComponent<CityObjectBuilding>();
    building->_model = std::make_shared<CityBuildingModel>();
    auto id = std::make_shared<BuildingModelId>();
    // Ids start at 1 and are all different, so that each call below adds another building and does
    // not refresh an earlier one.
    id->buildingId = i + 1;
    building->_model->modelId = id;
    screen.defaults->AddOrRefreshBuilding(building, job);
  }
  // The first frame after the buttons are added runs outside the loop, so that any work done once
  // for new buttons is not counted.
  platform::Runtime::Step(1.0 / 60.0);
  // One frame of the whole loop; the buttons' placement is its only per-frame work.
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  // The rate is per button, not per frame: one frame with 200 buildings counts as 200 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  platform::Runtime::Reset();
  Engine::ResetSingletonSlots();
}
BENCHMARK(BM_DefaultButtonsLateUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

