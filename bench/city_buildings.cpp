// One frame of a city of 200 buildings, each upgrading with its bar under the building canvas and three
// craft orders counting: the buildings' per-frame craft orders, the bars' own timers and the late placement
// of every bar at its building's canvas point.
//   bench_city_buildings --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/resources/ScriptableObject.h"
#include "platform/ui/UiFactory.h"
#include "presentation/widgets/UI_Progress.h"
#include "presentation/widgets/UI_timer.h"

namespace {

// Builds a small city by hand, without assets, and times whole runtime steps while every building
// has something counting. BuildCity first clears the global state, then registers templates for
// the progress bar and the service hub, sets up the camera, canvas and view, and only then adds
// the buildings. That order matters, because buildings are handed the view and the bar template is
// reached through the hub's database. The benchmark runs one untimed step to start the components,
// and all timers are long enough to keep the load the same.
constexpr int kBuildings = 200;

void BuildCity() {
  platform::Runtime::Reset();
  The::ResetForTesting();
  Engine::ResetSingletonSlots();
  auto database = platform::ScriptableObject::CreateInstance<SO_Database>();
  // The factory puts the renderer, its timer and its progress on one object and links them by
  // hand, as a prepared asset would otherwise do.
  platform::Template::Register("BenchBar", [] {
    platform::RectTransform* rect = platform::ui::CreateRect("Bar", nullptr, {96.0f, 14.0f});
    auto* bar = rect->gameObject()->AddComponent<ProgressRenderer>();
    bar->_timer = rect->gameObject()->AddComponent<UI_timer>();
    bar->_progress = rect->gameObject()->AddComponent<UI_Progress>();
    return rect->gameObject();
  });
  database->_templateProgress = platform::Template("BenchBar");
  // The lambda holds its own copy of the database handle, because it can run after BuildCity's
  // local one is gone.
  platform::Template::Register("BenchHub", [database] {
    platform::GameObject* object = platform::GameObject::Create("BenchHub");
    object->AddComponent<AppService>()->_database = database;
    return object;
  });
  platform::Instantiate<AppService>(platform::Template("BenchHub"));

  platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  // From a height of 14 with a pitch of 50 degrees, the view centre meets the ground 14 / tan 50 =
  // 11.7 further on, at about z = 5.7. That is near the middle of the block of buildings, which
  // spans z = 0 to 12.
  cameraObject->transform()->SetPosition(platform::Vector3(8.0f, 14.0f, -6.0f));
  cameraObject->transform()->SetEulerAngles(platform::Vector3(50.0f, 0.0f, 0.0f));
  cameraObject->AddComponent<platform::Camera>()->fieldOfView = 60.0f;

  platform::Canvas* canvas = platform::ui::CreateCanvas("Canvas", {1280.0f, 720.0f});
  platform::RectTransform* buildingCanvas = platform::ui::CreateRect("BuildingCanvas", canvas->transform());
  platform::ui::Stretch(buildingCanvas);
  platform::GameObject* viewObject = platform::GameObject::Create("CityView");
  auto* logic = viewObject->AddComponent<CityGuiLogic>();
  auto* view = viewObject->AddComponent<CityView>();
  view->uiGuiLogic = logic;
  view->uiBuildingCanvas = buildingCanvas;

  for (int i = 0; i < kBuildings; ++i) {
    auto* building = platform::GameObject::Create("Building")->AddComponent<CityObjectBuilding>();
    // Sixteen to a row: building 199 stands at x = 7, z = 12, so the last row holds only eight.
    building->transform()->SetPosition(platform::Vector3(static_cast<float>(i % 16), 0.0f, static_cast<float>(i / 16)));
    building->SetCity(view);
    auto model = std::make_shared<CityBuildingModel>();
    model->type = "barracks";
    model->level = 1;
    model->state = BuildingState::BUILDING;
    // A million seconds are left. At 1/60 s a frame that is 60 million frames, so no upgrade ends
    // during a run and changes the work per frame.
    model->seconds = 1000000;
    model->secondsMax = 2000000;
    model->modelId = std::make_shared<BuildingModelId>(i + 1, 1);
    model->craftOrders = Wire::NewList<std::shared_ptr<CraftOrderModel>>();
    for (int k = 0; k < 3; ++k) {
      auto order = std::make_shared<CraftOrderModel>();
      order->amount = 1 + k;
      // Long enough that no order completes while the benchmark runs.
      order->timeMax = 1.0e9f;
      model->craftOrders->push_back(order);
    }
    // Comes last, after the state, times and craft orders are filled, so the building sees a
    // complete model at once.
    building->SetOrUpdateModel(model);
  }
}

void BM_CityFrameOf200ChangingBuildings(benchmark::State& state) {
  // Keeps log output to the terminal from being timed as part of the frame.
  platform::Log::SetEchoToStderr(false);
  BuildCity();
  platform::Runtime::Step(1.0 / 60.0);  // starts everything
  for (auto _ : state) platform::Runtime::Step(1.0 / 60.0);
  // Counts buildings, not frames, so the reported rate is buildings handled per second.
  state.SetItemsProcessed(state.iterations() * kBuildings);
  platform::Runtime::Reset();
  The::ResetForTesting();
}
BENCHMARK(BM_CityFrameOf200ChangingBuildings)->Unit(benchmark::kMicrosecond);

}  // namespace

